/*
 * Runs the plug-in's editor through its VST3 controller in the X11 test host, once for each of
 * four host setups: plain or XEmbed, with or without focus on press. Each test attaches the editor
 * view to the host's container, drives input through the host and waits on the poll run loop until
 * a condition holds. It then checks parameters, menus, the rename field and file dialogs. SetUp
 * builds the fake program folder and the host before the controller. TearDown undoes this in
 * reverse order, detaching the view before terminating the controller, then checks for loop
 * violations and host faults.
 */
#include "EditRecorder.h"
#include "SkarnFxVst3.h"
#include "TestFiles.h"
#include "X11HostFixture.h"

#include "editor/EditorControls.h"
#include "editor/controls/IMvFileSelector.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "editor/menus/IMvPresetMenu.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace SkarnTest;
using namespace Morvane;

namespace {

// How the host around the editor behaves.
struct HostSetup {
    // Used as the suffix of each instantiated test's name by the generator at the end of the file.
    const char* name;
    bool focusOnPress; // the top-level takes the focus on each press, as under a window manager
    // XEmbed makes Attach also wait for the embedding, and only XEmbed setups run the
    // protocols-atom test.
    X11TestHost::Mode mode;
};

// The plug-in's own editor in the X11 test host, in each of the host's modes,
// with a fake dialog program first on PATH and real input through XTEST.
class HostModesTest : public WithX11Host<::testing::TestWithParam<HostSetup>> {
protected:
    // The fake folder is put first on PATH before the host starts, so every dialog the editor
    // spawns finds the fake zenity.
    void SetUp() override
    {
        programs.emplace("skarn-x11-modes", FakeProgramFolder::OnPath::First);
        dir = programs->Path();
        ASSERT_FALSE(dir.empty());

        WithX11Host::SetUp();
        // After a fatal failure in the base SetUp, vst stays null, and TearDown checks for that
        // before terminating it.
        if (HasFatalFailure()) return;
        host->ServeOn(loop);
        vst = NewSkarnFxVst3();
        fx = &CoreOf(*vst);
        // The edit recorder becomes the component handler, so the filter test can compare the
        // begin, perform and end calls it records.
        vst->initialize(nullptr);
        vst->setComponentHandler(&edits);
    }
    std::unique_ptr<X11TestHost> MakeHost() override
    {
        // Builds the host from the test parameter, so one fixture covers every setup in kSetups.
        return std::make_unique<X11TestHost>(GetParam().mode, GetParam().focusOnPress);
    }
    void TearDown() override
    {
        // The view is removed while the controller, loop and host it uses still exist.
        Detach();
        if (vst) {
            vst->terminate();
            static_cast<Steinberg::Vst::IEditController*>(vst)->release();
        }
        EXPECT_TRUE(loop.Violations().empty());
        if (host) {
            EXPECT_TRUE(host->Faults().empty());
            host->StopServing();
        }
        WithX11Host::TearDown();
        programs.reset();
    }

    // Conditions are waited for with a deadline only a hung run misses.
    bool Until(const std::function<bool()>& done) { return loop.RunUntil(done, 60000); }

    // Creates the editor view, gives it the test frame and attaches it to the host's container. It
    // then waits until the window has presented at least once and, under XEmbed, until the host
    // reports the embedding or a fault.
    void Attach()
    {
        view = static_cast<IPlugVST3View*>(vst->createView(Steinberg::Vst::ViewType::kEditor));
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        // The container's window id travels to attached() as a pointer-sized value, as
        // kPlatformTypeX11EmbedWindowID expects.
        const auto parent = static_cast<std::uintptr_t>(host->Container());
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        X11Window* window = view->EditorWindow().Window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Until([&] { return window->PresentCount() > 0; }));
        if (GetParam().mode == X11TestHost::Mode::XEmbed) {
            ASSERT_TRUE(Until([&] { return host->Embedded() || !host->Faults().empty(); }));
        }
        // The message operand is evaluated only when the assertion fails, so front() is read only
        // when Faults() is not empty.
        ASSERT_TRUE(host->Faults().empty()) << host->Faults().front();
    }
    void Detach()
    {
        // Does nothing when no view is attached, so TearDown may call it after a test has already
        // detached.
        if (!view) return;
        view->removed();
        view->release();
        view = nullptr;
    }

    // The closing test still reads G() after Detach, so this reference must stay usable once the
    // view is gone.
    IGraphics& G() const { return *fx->EditorGraphics(); }
    const EditorControls& Controls() const { return fx->Editor().Controls(); }
    template <typename T>
    T* Find(const std::function<bool(T*)>& which = nullptr) const
    {
        // Returns the first control of type T that which accepts; an empty which accepts the first
        // control of that type, and nullptr means no control matched.
        for (int i = 0; i < G().NControls(); ++i)
            if (auto* c = dynamic_cast<T*>(G().GetControl(i)); c && (!which || which(c))) return c;
        return nullptr;
    }

    // Integer midpoint of a rectangle, e.g. L = 10 and R = 21 give 15.
    static int CX(const IRect& r) { return (r.L + r.R) / 2; }
    static int CY(const IRect& r) { return (r.T + r.B) / 2; }

    std::vector<double> Params() const
    {
        std::vector<double> values;
        // Normalized values indexed by parameter id. Comparing whole vectors shows that no
        // parameter besides the expected one moved.
        for (int id = 0; id < kParameterCount; ++id) values.push_back(fx->GetParam(id)->GetNormalized());
        return values;
    }

    void OpenMenuOf(IControl* control, int button = 1)
    {
        ASSERT_NE(control, nullptr);
        host->Click(CX(control->Rect()), CY(control->Rect()), button);
        // Button 1 is the default; callers pass 3 for the right button.
        ASSERT_TRUE(Until([&] { return G().ModalActive(); })) << "the menu did not open";
    }

    // An item of the open menu's level that menu shows, chosen by want, whose
    // middle lies over a control that takes the mouse; -1 when none.
    int ItemOverAControl(int level, const IPopupMenu& menu, const std::function<bool(int)>& want) const
    {
        for (int i = 0; i < menu.NItems(); ++i) {
            IRect r;
            // Items whose rectangle the graphics cannot report, for example on a level that is not
            // open, are skipped.
            if (!want(i) || !G().PopupItemRect(level, i, r)) continue;
            IControl* under = G().GetControl(G().ControlIndexAt(CX(r), CY(r)));
            // A chosen item's click would reach this control if the menu let the press through, so
            // a test using it can show the press was consumed.
            if (under && under->HandlesMouse()) return i;
        }
        return -1;
    }

    // Clicks the item as the user does; the menu closes.
    void ClickItem(int level, int index)
    {
        IRect r;
        ASSERT_TRUE(G().PopupItemRect(level, index, r));
        host->Click(CX(r), CY(r));
        ASSERT_TRUE(Until([&] { return !G().ModalActive(); })) << "the click did not close the menu";
    }

    // A fake zenity that records its process id and then runs body.
    void FakeDialog(const std::string& body)
    {
        programs->WriteProgram("zenity", "echo $$ > '" + dir + "/pid'\n" + body);
        // The previous pid file is removed, so waiting for a non-empty pid shows that this run of
        // the dialog has started.
        unlink((dir + "/pid").c_str());
    }
    IMvFileSelector* FileButton(EFileAction action) const
    {
        // Picks the file button by its action; nullptr when no such button exists.
        return Find<IMvFileSelector>([action](IMvFileSelector* b) { return b->Action() == action; });
    }

    std::optional<FakeProgramFolder> programs;
    std::string dir;
    // Declared before frame, which is built with its address and, as a later member, is destroyed
    // first.
    PollRunLoop loop;
    TestPlugFrame frame{&loop};
    Morvane::Testing::EditRecorder edits;
    IPlugVST3* vst = nullptr;
    // Points into vst through CoreOf and is not released separately.
    SkarnFx* fx = nullptr;
    IPlugVST3View* view = nullptr;
};

TEST_P(HostModesTest, AClickOnAProgramItemChoosesItAndNothingUnderneathChanges)
{
    Attach();
    auto* menu = Find<IMvPresetMenu>();
    OpenMenuOf(menu);
    const IPopupMenu& items = menu->Menu();
    const int item = ItemOverAControl(0, items, [&](int i) {
        const IPopupMenu::Item* it = items.GetItem(i);
        // Only plain, enabled entries count. The program comes from the item text's leading number
        // minus one, e.g. text "3" gives program 2, and entries numbered 1 are skipped.
        return it && !it->Submenu() && !it->IsSeparator() && it->Enabled() && std::atoi(items.ItemText(i)) - 1 != 0;
    });
    ASSERT_GE(item, 0) << "no program item lies over a control";
    const int program = std::atoi(items.ItemText(item)) - 1;
    ClickItem(0, item);
    ASSERT_TRUE(Until([&] { return fx->GetCurrentPresetIndex() == program; }));

    // Every parameter holds the program's value: the press reached no control.
    IPlugVST3* reference = NewSkarnFxVst3();
    reference->initialize(nullptr);
    CoreOf(*reference).RecallPreset(program);
    for (int id = 0; id < kParameterCount; ++id)
        EXPECT_EQ(fx->GetParam(id)->GetNormalized(), CoreOf(*reference).GetParam(id)->GetNormalized()) << id;
    reference->terminate();
    static_cast<Steinberg::Vst::IEditController*>(reference)->release();
}

TEST_P(HostModesTest, AClickOnADistortionTypeInASubmenuChoosesIt)
{
    Attach();
    auto* menu = Controls().DistortionTypeMenuControl;
    OpenMenuOf(menu);
    const IPopupMenu& items = menu->Menu();
    int category = -1;
    for (int i = 0; i < items.NItems() && category < 0; ++i)
        if (items.GetItem(i)->Submenu()) category = i;
    ASSERT_GE(category, 0);
    IRect r;
    ASSERT_TRUE(G().PopupItemRect(0, category, r));
    host->Click(CX(r), CY(r)); // opens the submenu
    // Level 1's rectangle exists only once the submenu is open.
    ASSERT_TRUE(Until([&] { return G().PopupLevelRect(1, r); }));
    const IPopupMenu& sub = *items.GetItem(category)->Submenu();
    const int current = static_cast<int>(fx->GetParam(Param::kDistortionType)->Value());
    int item = ItemOverAControl(1, sub, [&](int i) { return std::atoi(sub.ItemText(i)) - 1 != current; });
    if (item < 0) item = sub.NItems() - 1;
    const int type = std::atoi(sub.ItemText(item)) - 1;
    std::vector<double> expected = Params();
    // The normalized value is type / 41.0, e.g. type 6 gives 6 / 41.0, computed the same way as
    // the wait below so exact equality holds.
    expected[Param::kDistortionType] = type / 41.0;
    ClickItem(1, item);
    ASSERT_TRUE(Until([&] { return fx->GetParam(Param::kDistortionType)->GetNormalized() == type / 41.0; }));
    // One more loop turn lets any late change show up before the comparison.
    TurnOnce(loop);
    EXPECT_EQ(Params(), expected);
}

TEST_P(HostModesTest, AClickOnAFilterTypeChoosesItAndNothingUnderneathChanges)
{
    Attach();
    for (IMvFilterUnitMenu* menu : {Controls().Filter1TypeMenu, Controls().Filter2TypeMenu}) {
        const int param = menu == Controls().Filter1TypeMenu ? Param::kFilterMode1 : Param::kFilterMode2;
        OpenMenuOf(menu);
        const int current = static_cast<int>(fx->GetParam(param)->Value());
        int item = ItemOverAControl(0, menu->Menu(), [&](int i) { return i != current; });
        // The fallback still differs from the current mode: 1 when the current mode is 0,
        // otherwise 0.
        if (item < 0) item = current == 0 ? 1 : 0;
        std::vector<double> expected = Params();
        // The normalized value is item / 9.0, e.g. item 3 gives 3 / 9.0.
        expected[static_cast<std::size_t>(param)] = item / 9.0;
        // Cleared so that only this click's edits are compared against exactly one begin, perform
        // and end for this parameter id.
        edits.calls.clear();
        ClickItem(0, item);
        ASSERT_TRUE(Until([&] { return fx->GetParam(param)->GetNormalized() == item / 9.0; }));
        EXPECT_EQ(Params(), expected);
        const std::string id = std::to_string(param);
        EXPECT_EQ(edits.calls, (std::vector<std::string>{"begin " + id, "perform " + id, "end " + id}));
    }
}

TEST_P(HostModesTest, KeysChooseEscapeAndAClickOutsideCloseWithoutAChoice)
{
    Attach();
    IMvFilterUnitMenu* menu = Controls().Filter1TypeMenu;
    const double before = fx->GetParam(Param::kFilterMode1)->GetNormalized();

    OpenMenuOf(menu);
    host->Tap(XKB_KEY_Escape);
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));

    OpenMenuOf(menu);
    IRect level;
    ASSERT_TRUE(G().PopupLevelRect(0, level));
    const std::vector<double> params = Params();
    const IRect& other = Controls().Filter2TypeMenu->Rect(); // outside the open menu
    // The other filter menu's middle must lie outside the open menu, or the click would land on an
    // item.
    ASSERT_FALSE(level.Contains(CX(other), CY(other)));
    host->Click(CX(other), CY(other));
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));
    // One more turn gives a press that leaked through the chance to change a parameter before the
    // comparison.
    TurnOnce(loop);
    EXPECT_EQ(Params(), params) << "the click outside only closed the menu";

    OpenMenuOf(menu);
    // Three Downs and Return must land on the item whose normalized value is 2 / 9.0, as checked
    // below.
    for (int i = 0; i < 3; ++i) host->Tap(XKB_KEY_Down);
    host->Tap(XKB_KEY_Return);
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));
    ASSERT_TRUE(Until([&] { return fx->GetParam(Param::kFilterMode1)->GetNormalized() != before; }));
    EXPECT_EQ(fx->GetParam(Param::kFilterMode1)->GetNormalized(), 2.0 / 9.0);
}

TEST_P(HostModesTest, TheMenuStaysWhileTheHostHasTheFocusAndClosesWhenTheUserLeaves)
{
    Attach();
    IMvFilterUnitMenu* menu = Controls().Filter1TypeMenu;
    const double before = fx->GetParam(Param::kFilterMode1)->GetNormalized();
    OpenMenuOf(menu);
    // The host's top-level takes the focus; then the pointer crosses an item,
    // so the window has seen the focus move before it redraws the hover.
    host->FocusHost();
    IRect r;
    ASSERT_TRUE(G().PopupItemRect(0, 4, r));
    host->MoveTo(CX(r), CY(r));
    // Waits for the menu to close or for the pixel just inside the item's corner to show 0x3264BE,
    // ignoring the top byte. The check on the next line then fails, rather than hangs, if the menu
    // closed first.
    ASSERT_TRUE(Until([&] { return !G().ModalActive() || (G().PixelAt(r.L + 2, r.T + 2) & 0xFFFFFFu) == 0x3264BEu; }));
    EXPECT_TRUE(G().ModalActive());
    ClickItem(0, 4);
    ASSERT_TRUE(Until([&] { return fx->GetParam(Param::kFilterMode1)->GetNormalized() == 4.0 / 9.0; }));

    OpenMenuOf(menu);
    // Focus going to another application must close the menu without choosing; the value stays at
    // 4 / 9.0.
    host->FocusOtherApplication();
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));
    EXPECT_EQ(fx->GetParam(Param::kFilterMode1)->GetNormalized(), 4.0 / 9.0);
    // This shows that the earlier choice was a real change from the starting value.
    EXPECT_NE(before, 4.0 / 9.0);
}

TEST_P(HostModesTest, CurveMenuActionsRunByMouseAndByKeyboard)
{
    Attach();
    IMvDistortionCurveEditor* curve = Controls().CurveDrawArea;
    ASSERT_NE(curve, nullptr);
    auto columns = [&] {
        // The buffer is sized by ColumnCount and filled by CopyColumns, so each call gives a fresh
        // snapshot of the curve.
        std::vector<double> out(static_cast<std::size_t>(curve->ColumnCount()));
        curve->CopyColumns(out.data(), static_cast<int>(out.size()));
        return out;
    };
    const std::vector<double> start = columns();
    const IRect& area = curve->InnerRect();

    // By mouse: "Add Noise".
    host->Click(CX(area), CY(area), 3);
    ASSERT_TRUE(Until([&] { return G().ModalActive(); }));
    ClickItem(0, 4);
    ASSERT_TRUE(Until([&] { return columns() != start; }));

    // By keyboard: the fifth item again, so the curve changes once more.
    const std::vector<double> noisy = columns();
    host->Click(CX(area), CY(area), 3);
    ASSERT_TRUE(Until([&] { return G().ModalActive(); }));
    for (int i = 0; i < 5; ++i) host->Tap(XKB_KEY_Down);
    host->Tap(XKB_KEY_Return);
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));
    ASSERT_TRUE(Until([&] { return columns() != noisy; }));
}

TEST_P(HostModesTest, TheRenameFieldTakesKeysAndClicks)
{
    Attach();
    auto* menu = Find<IMvPresetMenu>();
    ASSERT_NE(menu, nullptr);
    const int program = fx->GetCurrentPresetIndex();
    const std::string name = fx->GetPresetName(program);

    // Opened by the right button; typed into; a click inside keeps it and the
    // keys that follow still arrive; Enter keeps the name.
    host->Click(CX(menu->Rect()), CY(menu->Rect()), 3);
    ASSERT_TRUE(Until([&] { return G().TextEntryActive(); }));
    // End puts the caret after the current name, so typed letters append to it.
    host->Tap(XKB_KEY_End);
    host->Type("ab");
    ASSERT_TRUE(Until([&] { return G().TextEntryText() == name + "ab"; }));
    // 20 pixels right of the middle is still inside the field, so the field stays open.
    host->Click(CX(menu->Rect()) + 20, CY(menu->Rect()));
    host->Type("c");
    ASSERT_TRUE(Until([&] { return G().TextEntryText() == name + "abc"; }));
    host->Tap(XKB_KEY_Return);
    ASSERT_TRUE(Until([&] { return std::string(fx->GetPresetName(program)) == name + "abc"; }));
    EXPECT_FALSE(G().TextEntryActive());

    // A click elsewhere drops what was typed.
    host->Click(CX(menu->Rect()), CY(menu->Rect()), 3);
    ASSERT_TRUE(Until([&] { return G().TextEntryActive(); }));
    host->Type("zz");
    ASSERT_TRUE(Until([&] { return G().TextEntryText() == name + "abczz"; }));
    const IRect& away = Controls().Filter2TypeMenu->Rect();
    // A press and release away from the field. The field must drop "zz" and keep the name stored
    // by Enter.
    host->MoveTo(CX(away), CY(away));
    host->Press(1);
    host->Release(1);
    ASSERT_TRUE(Until([&] { return !G().TextEntryActive(); }));
    EXPECT_EQ(std::string(fx->GetPresetName(program)), name + "abc");
    if (G().ModalActive()) host->Tap(XKB_KEY_Escape); // the press opened that menu
}

TEST_P(HostModesTest, SaveAndLoadThroughADialogThatAnswersOrIsCancelled)
{
    Attach();
    IMvFileSelector* save = FileButton(EFileAction::Save);
    IMvFileSelector* load = FileButton(EFileAction::Open);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(load, nullptr);
    const std::string file = dir + "/saved.mv";
    const double mode = fx->GetParam(Param::kFilterMode1)->GetNormalized();

    // The fake dialog answers with a path in the fake folder, and saving writes the preset there.
    FakeDialog("printf '%s\\n' '" + file + "'");
    host->Click(CX(save->Rect()), CY(save->Rect()));
    ASSERT_TRUE(Until([&] { return !ReadFileText(file).empty() && !G().FileDialogOpen(); }));

    // Flips the filter mode to the other end, so a load that works shows as a return to mode.
    vst->setParamNormalized(Param::kFilterMode1, mode == 1.0 ? 0.0 : 1.0);
    FakeDialog("exit 1"); // cancelled
    host->Click(CX(load->Rect()), CY(load->Rect()));
    // Waiting for the pid shows that the cancelled dialog really ran before the unchanged value is
    // checked.
    ASSERT_TRUE(Until([&] { return !ReadFileText(dir + "/pid").empty(); }));
    ASSERT_TRUE(Until([&] { return !G().FileDialogOpen(); }));
    EXPECT_NE(fx->GetParam(Param::kFilterMode1)->GetNormalized(), mode);

    FakeDialog("printf '%s\\n' '" + file + "'");
    host->Click(CX(load->Rect()), CY(load->Rect()));
    ASSERT_TRUE(Until([&] { return fx->GetParam(Param::kFilterMode1)->GetNormalized() == mode; }));
    ASSERT_TRUE(Until([&] { return !G().FileDialogOpen(); }));

    // A curve export takes the same way.
    const std::string csv = dir + "/curve.csv";
    FakeDialog("printf '%s\\n' '" + csv + "'");
    const IRect& area = Controls().CurveDrawArea->InnerRect();
    host->Click(CX(area), CY(area), 3);
    ASSERT_TRUE(Until([&] { return G().ModalActive(); }));
    ClickItem(0, 10);
    // Export is the item at index 10 of the curve's context menu; a non-empty file and a closed
    // dialog show that it finished.
    ASSERT_TRUE(Until([&] { return !ReadFileText(csv).empty() && !G().FileDialogOpen(); }));

    // And the host goes on.
    ASSERT_TRUE(Until([&] { return loop.EventHandlerCount() == 1; }));
    EXPECT_TRUE(loop.Violations().empty());
}

TEST_P(HostModesTest, ClosingWithAMenuTheRenameFieldOrADialogOpenIsClean)
{
    enum What { Menu, Field, Dialog };
    // Each round attaches a fresh view, leaves one thing open and detaches.
    for (What what : {Menu, Field, Dialog}) {
        // Failures are labelled with the round's enum value.
        SCOPED_TRACE(what);
        Attach();
        auto* menu = Find<IMvPresetMenu>();
        pid_t dialog = 0;
        if (what == Menu) {
            OpenMenuOf(menu);
        } else if (what == Field) {
            host->Click(CX(menu->Rect()), CY(menu->Rect()), 3);
            ASSERT_TRUE(Until([&] { return G().TextEntryActive(); }));
        } else {
            FakeDialog("exec /bin/sleep 600");
            IMvFileSelector* load = FileButton(EFileAction::Open);
            host->Click(CX(load->Rect()), CY(load->Rect()));
            // Both the pid and a second loop handler must exist, so the dialog is running and its
            // answer is awaited when the view goes.
            ASSERT_TRUE(Until([&] { return !ReadFileText(dir + "/pid").empty() && loop.EventHandlerCount() == 2; }));
            dialog = std::atoi(ReadFileText(dir + "/pid").c_str());
            ASSERT_GT(dialog, 0);
        }
        const std::vector<double> params = Params();
        const std::string name = fx->GetPresetName(fx->GetCurrentPresetIndex());
        Detach();
        // After Detach, nothing is left modal, in text entry or in a dialog, and the loop holds no
        // handlers or timers.
        EXPECT_FALSE(G().ModalActive());
        EXPECT_FALSE(G().TextEntryActive());
        EXPECT_FALSE(G().FileDialogOpen());
        EXPECT_EQ(loop.EventHandlerCount(), 0);
        EXPECT_EQ(loop.TimerCount(), 0);
        // Closing must neither apply the menu, the field's text nor a load.
        EXPECT_EQ(Params(), params);
        EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), name);
        if (dialog > 0) {
            EXPECT_EQ(kill(dialog, 0), -1); // ended and collected
            EXPECT_EQ(errno, ESRCH);
        }
        loop.CallEveryHandlerLate();
    }
}

TEST_P(HostModesTest, TheEmbedderFindsTheProtocolsAtomOnAServerWhereNobodyMadeIt)
{
    // Plain setups have no embedder, so the test is skipped there.
    if (GetParam().mode != X11TestHost::Mode::XEmbed) GTEST_SKIP() << "no embedder";
    Attach();
    EXPECT_TRUE(host->Faults().empty());
    // And it asks for the keys rather than taking them.
    IMvFilterUnitMenu* menu = Controls().Filter1TypeMenu;
    OpenMenuOf(menu);
    // Under XEmbed, the menu's keys are asked for through the embedder, so the X focus stays off
    // the editor's window, yet Escape still closes the menu.
    ASSERT_TRUE(Until([&] { return host->EmbeddedHasFocus(); }));
    EXPECT_NE(host->Focus(), view->EditorWindow().Window()->WindowId());
    host->Tap(XKB_KEY_Escape);
    ASSERT_TRUE(Until([&] { return !G().ModalActive(); }));
}

// Every combination of focus on press and host mode; the names become the test suffixes.
const HostSetup kSetups[] = {
    {"NoWindowManager", false, X11TestHost::Mode::Plain},
    {"FocusOnPress", true, X11TestHost::Mode::Plain},
    {"XEmbedEmbedder", false, X11TestHost::Mode::XEmbed},
    {"XEmbedEmbedderFocusOnPress", true, X11TestHost::Mode::XEmbed},
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostModesTest, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<HostSetup>& info) { return std::string(info.param.name); });

} // namespace
