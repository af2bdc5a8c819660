/*
 * Tests the editor that a freshly constructed instance builds, driving it with synthetic clicks
 * and with program files written into a temporary folder. The fixture owns the instance, binds a
 * reference to its editor graphics and puts a test driver on those graphics. ShownTab and LitTab
 * reduce the three tabs to one index, or -1 when the state is ambiguous. The tests read the tab
 * lists, the controls and the stored configuration. A parameterized table feeds stored tab and
 * draw-mode texts, including out-of-range and non-numeric ones, through a program file and a
 * reopened window.
 */
#include "GraphicsTestDriver.h"
#include "TestFiles.h"
#include "editor/IMvTabButton.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "editor/scope/ScopeControls.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace Morvane::Testing {
namespace {

// The deleter for the instance, so Instance owns it through a unique_ptr.
struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

// The members initialize in declaration order. The instance comes first, so its editor graphics
// exist before the reference and the driver bind to them, and it is destroyed last, after the
// driver and the folder.
class EditorOfAnInstance : public ::testing::Test {
protected:
    EditorOfAnInstance()
        : fx(new SkarnFx(IPlugInstanceInfo{})), graphics(*fx->EditorGraphics()), driver(graphics),
          folder("editor-shell")
    {
    }

    const EditorControls& Controls() const { return fx->Editor().Controls(); }
    const EditorTabs& Tabs() const { return fx->Editor().Tabs(); }

    // The tab whose controls show; -1 when none or more than one does.
    int ShownTab() const
    {
        // A tab counts as shown when none of the controls in its index list is hidden, so an empty
        // list would count as shown. For example, if the plug-in and About lists are both fully
        // visible, the result is -1.
        const TabList* lists[] = {&Tabs().plugin, &Tabs().scope, &Tabs().about};
        int shown = -1;
        for (int tab = 0; tab < 3; ++tab) {
            bool all = true;
            for (int index : lists[tab]->Indexes()) all = all && !graphics.GetControl(index)->IsHidden();
            if (!all) continue;
            if (shown >= 0) return -1;
            shown = tab;
        }
        return shown;
    }

    // The tab whose button is lit; -1 when none or more than one is.
    int LitTab() const
    {
        const IControl* buttons[] = {Controls().PluginTabButton, Controls().ScopeTabButton, Controls().AboutTabButton};
        int lit = -1;
        for (int tab = 0; tab < 3; ++tab) {
            // Any value other than exactly 0.0 counts as lit, so a half-lit 0.5 would also count.
            if (buttons[tab]->Value() == 0.0) continue;
            if (lit >= 0) return -1;
            lit = tab;
        }
        return lit;
    }

    void Click(const IControl* control)
    {
        // Unlike the host test's Click, this does not tick the driver afterwards.
        const IRect& r = control->Rect();
        driver.Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    }

    // Loads a program file whose configuration holds the tab and draw mode.
    void LoadConfiguration(const std::string& tab, const std::string& drawMode)
    {
        const std::string path = folder.PathOf("config.mv");
        // The tab and mode texts go in verbatim, which lets the table feed values such as nan,
        // -0.5 or 1e300 to the file parser.
        SkarnTest::WriteFileText(path, "Name = Config;\n[Velmaro_Config]\nUiConfig.VisibleTab = " + tab +
                                           ";\nUiConfig.ScopeDrawMode = " + drawMode + ";\n");
        // A fatal assertion in a helper returns only from the helper, and the calling test carries
        // on with its own checks.
        ASSERT_TRUE(fx->LoadProgramFile(path.c_str()));
    }

    Instance fx;
    IGraphics& graphics;
    GraphicsTestDriver driver;
    SkarnTest::TempFolder folder;
};

TEST_F(EditorOfAnInstance, ShowsThePluginTabAfterConstruction)
{
    EXPECT_EQ(ShownTab(), 0);
    EXPECT_EQ(Controls().PluginTabButton->Value(), 1.0);
    EXPECT_EQ(Controls().ScopeTabButton->Value(), 0.0);
    EXPECT_EQ(Controls().AboutTabButton->Value(), 0.0);
    EXPECT_EQ(fx->Configuration().VisibleTab(), 0.0);
    EXPECT_EQ(graphics.Width(), 580);
    EXPECT_EQ(graphics.Height(), 750);
    // A new instance's window is 580 by 700 plus 50 pixels high, shows tab 0 and holds no surface
    // yet.
    EXPECT_FALSE(graphics.HasSurface()) << "pixels only once a window opens or something draws";
}

TEST_F(EditorOfAnInstance, TooltipsOfParameterControlsAreTheParameterNamesAndOnlyOversamplingIsGrey)
{
    int bound = 0;
    for (int i = 0; i < graphics.NControls(); ++i) {
        const IControl* control = graphics.GetControl(i);
        // Each control is grey exactly when it is bound to parameter index 44. Unbound controls,
        // whose index is negative, get only this check.
        EXPECT_EQ(control->IsGrayed(), control->ParamIdx() == 44) << i;
        if (control->ParamIdx() < 0) continue;
        ++bound;
        char tip[IControl::kTooltipSize];
        control->GetTooltipText(tip, sizeof tip);
        // The channel mode switch names the running program's mode instead.
        if (control == Controls().InputModeSwitch)
            EXPECT_STREQ(tip, "Input Channel Mode: Stereo");
        else
            EXPECT_STREQ(tip, fx->GetParam(control->ParamIdx())->GetNameForHost()) << i;
    }
    // This guards against the loop passing with no bound control at all.
    EXPECT_GT(bound, 0);
}

TEST_F(EditorOfAnInstance, BuildingTheEditorChangesNoParameterDeclaration)
{
    for (int id = 0; id < kParameterCount; ++id) {
        SCOPED_TRACE(id);
        const ParameterInfo* row = FindParameterInfo(id);
        const IParam* param = fx->GetParam(id);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(param->GetNameForHost(), row->displayName);
        // Program parameters default to the running program's values, and every other parameter
        // defaults to 0.
        EXPECT_EQ(param->GetDefault(), id < kProgramParameterCount ? fx->RunningValues().Value(id) : 0.0);
        EXPECT_EQ(param->GetStep(), row->step);
    }
}

TEST_F(EditorOfAnInstance, TabButtonsSwitchTabsAndTheScopeTabClearsTheRing)
{
    Click(Controls().ScopeTabButton);
    EXPECT_EQ(ShownTab(), 1);
    EXPECT_EQ(fx->Configuration().VisibleTab(), 1.0);
    const ScopeRing& ring = fx->Scope();
    // Every point of the scope ring must be a gap once the scope tab is opened.
    for (int i = 0; i < ring.PointCount(); ++i) EXPECT_TRUE(ring.Point(i).gap) << i;

    Click(Controls().AboutTabButton);
    EXPECT_EQ(ShownTab(), 2);
    EXPECT_EQ(fx->Configuration().VisibleTab(), 2.0);
    EXPECT_EQ(Controls().ScopeTabButton->Value(), 0.0);

    Click(Controls().PluginTabButton);
    EXPECT_EQ(ShownTab(), 0);
    EXPECT_EQ(Controls().PluginTabButton->Value(), 1.0);
    EXPECT_EQ(Controls().AboutTabButton->Value(), 0.0);
}

// One row of the stored-state table. modeButton maps "1" to 0.5, "2" and above to 1.0, and "0",
// negatives and nan to 0.0.
struct StoredCase {
    const char* tab;
    const char* drawMode;
    int shownTab;      // after starting on the scope tab; 1 also when no tab is named
    double modeButton; // the draw-mode button's value
    int reopenedTab;   // when the window opens on the plug-in tab
};

class StoredEditorState : public EditorOfAnInstance, public ::testing::WithParamInterface<StoredCase> {};

// The test starts on the scope tab, so a stored tab value that the file load leaves unapplied
// shows up as 1. The test then returns to the plug-in tab and stores std::stod of the same text,
// which turns "nan" into NaN. Finally it reopens the editor. For example, "3" keeps the scope tab
// after the load but reopens on tab 0, while "2.7" shows tab 2 both times.
TEST_P(StoredEditorState, ComesBackWithTheProgramFileAndTheWindow)
{
    const StoredCase& c = GetParam();
    fx->ShowScopeTab();
    EXPECT_EQ(LitTab(), 1);
    LoadConfiguration(c.tab, c.drawMode);
    EXPECT_EQ(ShownTab(), c.shownTab);
    EXPECT_EQ(LitTab(), c.shownTab);
    EXPECT_EQ(Controls().ScopeDrawModeButton->Value(), c.modeButton);

    fx->ShowPluginTab();
    fx->Configuration().SetVisibleTab(std::stod(c.tab));
    fx->EditorOpened();
    EXPECT_EQ(ShownTab(), c.reopenedTab);
    EXPECT_EQ(LitTab(), c.reopenedTab);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredEditorState,
                         ::testing::Values(StoredCase{"0", "0", 0, 0.0, 0}, StoredCase{"1", "1", 1, 0.5, 1},
                                           StoredCase{"2", "2", 2, 1.0, 2}, StoredCase{"2.7", "2.7", 2, 1.0, 2},
                                           StoredCase{"-0.5", "-0.5", 0, 0.0, 0}, StoredCase{"3", "3", 1, 1.0, 0},
                                           StoredCase{"-1", "-1", 1, 0.0, 0}, StoredCase{"nan", "nan", 0, 0.0, 0},
                                           StoredCase{"1e300", "1e300", 1, 1.0, 0}, StoredCase{"7", "7", 1, 1.0, 0}));

TEST_F(EditorOfAnInstance, ScopeTraceSwitchesFollowTheStoredSettings)
{
    const std::string path = folder.PathOf("traces.mv");
    // The file has no configuration section header, only the two trace lines.
    SkarnTest::WriteFileText(path, "Name = T;\nUiConfig.ScopeDrawInput = 0;\nUiConfig.ScopeDrawOutput = 1;\n");
    ASSERT_TRUE(fx->LoadProgramFile(path.c_str()));
    EXPECT_EQ(Controls().ScopeInputSwitch->Value(), 0.0);
    EXPECT_EQ(Controls().ScopeOutputSwitch->Value(), 1.0);
}

TEST_F(EditorOfAnInstance, ARecalledProgramShowsTheCurveAndRedrawsTheTypeMenu)
{
    // The trace mode is set to 1 and the menu's dirty flag is taken, so the recall alone must
    // reset the mode to 0 and mark the menu dirty.
    Controls().CurveDrawArea->SetTraceMode(1);
    Controls().DistortionTypeMenuControl->TakeDirty();
    ASSERT_TRUE(fx->RecallPreset(3));
    EXPECT_EQ(Controls().CurveDrawArea->TraceMode(), 0);
    EXPECT_TRUE(Controls().DistortionTypeMenuControl->IsDirty());
}

TEST_F(EditorOfAnInstance, FxpFilesDoNothingInThisModule)
{
    // With a default-constructed instance info, saving and loading an .fxp file both fail, no file
    // name is remembered and the file stays empty.
    const std::string path = folder.PathOf("program.fxp");
    EXPECT_FALSE(fx->SaveFxpFile(path));
    EXPECT_FALSE(fx->LoadFxpFile(path));
    EXPECT_EQ(fx->LastProgramFileName(), "");
    EXPECT_EQ(SkarnTest::ReadFileText(path), "");
}

// Under the VST2 format, an .fxp file round-trips parameter 5 and a preset name cut to its first
// 27 characters. A failed load keeps the last remembered name, and an empty path cannot be saved.
TEST(EditorOfAVst2Instance, SavesAndLoadsFxpFilesAndRemembersTheFile)
{
    IPlugInstanceInfo info;
    info.format = EPlugFormat::VST2;
    Instance fx(new SkarnFx(info));
    SkarnTest::TempFolder folder("editor-fxp");
    const std::string path = folder.PathOf("program.fxp");
    ASSERT_TRUE(fx->RecallPreset(7));
    const double drive = fx->GetParam(5)->Value();
    const std::string name = fx->GetPresetName(7);
    ASSERT_TRUE(fx->SaveFxpFile(path));
    EXPECT_EQ(fx->LastProgramFileName(), path);

    Instance other(new SkarnFx(info));
    ASSERT_TRUE(other->LoadFxpFile(path));
    EXPECT_EQ(other->GetParam(5)->Value(), drive);
    EXPECT_EQ(std::string(other->GetPresetName(other->GetCurrentPresetIndex())), name.substr(0, 27));
    EXPECT_EQ(other->LastProgramFileName(), path);
    EXPECT_FALSE(other->LoadFxpFile(folder.PathOf("missing.fxp")));
    EXPECT_EQ(other->LastProgramFileName(), path);
    EXPECT_FALSE(other->SaveFxpFile(""));
}

TEST_F(EditorOfAnInstance, ProgramDisplayNameNumbersTheCurrentProgram)
{
    // The prefix is the 1-based program number in two digits, so preset 9 reads "10: ".
    EXPECT_EQ(fx->CurrentPresetDisplayName(), std::string("01: ") + fx->GetPresetName(0));
    ASSERT_TRUE(fx->RecallPreset(9));
    EXPECT_EQ(fx->CurrentPresetDisplayName().substr(0, 4), "10: ");
}

// Before any parameter is set the filters already run the first factory
// program's types, which leaves both at type 0.
TEST_F(EditorOfAnInstance, FilterTypesBeforeAnyParameterAreTheRunningProgramsOwn)
{
    EXPECT_EQ(fx->Filter2TypeIndex(), 0);
    EXPECT_EQ(fx->Filter2TypeShortName(), FilterUnit::TypeShortName(0));
    EXPECT_EQ(fx->Filter1TypeName(), FilterUnit::TypeName(0));
}

} // namespace
} // namespace Morvane::Testing
