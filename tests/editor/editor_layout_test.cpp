/*
 * Checks the assembled editor of a running instance against the layout table kEditorLayout, row by
 * row by control index: class, rectangle, bound parameter, tab, bitmap and frames, text style,
 * text and tooltip. Further tests check the starting hidden and greyed states and the info line.
 * Others drive the mouse through the fixture's graphics to show that each interactive control
 * takes a press at its centre and that artwork drawn over a control leaves presses to it. Every
 * test relies on control index matching table row, which the first test asserts by count.
 */
#include "ControlText.h"
#include "EditorLayout.h"
#include "InstanceFixture.h"

#include "editor/controls/IMvHostInfoText.h"
#include "editor/controls/IMvMaxLevelText.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Morvane::Testing {
namespace {

// The control's class without its namespace.
std::string ClassOf(const IControl& control)
{
    // __cxa_demangle allocates its result with malloc and sets status to 0 only on success, so the
    // unique_ptr frees the buffer with std::free.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status), &std::free);
    // On failure the pointer is null, so the mangled name is used rather than building a string
    // from null.
    std::string cls = status == 0 ? name.get() : typeid(control).name();
    const std::string prefix = "Morvane::";
    // rfind from position 0 matches only at the start, so only a leading namespace is cut:
    // "Morvane::IMvModeSwitch" gives "IMvModeSwitch", and a name without the prefix comes back
    // whole.
    return cls.rfind(prefix, 0) == 0 ? cls.substr(prefix.size()) : cls;
}

// Tries plugin, scope and about in that order and returns the first tab that holds the index; an
// index in none of them gives kNoTab.
int TabOf(const EditorTabs& tabs, int index)
{
    if (tabs.plugin.Contains(index)) return kPluginTab;
    if (tabs.scope.Contains(index)) return kScopeTab;
    if (tabs.about.Contains(index)) return kAboutTab;
    return kNoTab;
}

class EditorLayoutTest : public InstanceFixture {
protected:
    // Normalized, so before-and-after comparisons do not depend on the parameter's display range.
    double Param(int id) const { return fx->GetParam(id)->GetNormalized(); }
    void Click(const IControl& control) { driver.Click(CentreX(control), CentreY(control)); }
};

TEST_F(EditorLayoutTest, EveryControlStandsWhereTheLayoutPutsIt)
{
    // Asserted first so the loop below never indexes past the end of the table.
    ASSERT_EQ(graphics.NControls(), static_cast<int>(kEditorLayout.size()));
    const TextStyles& styles = fx->Editor().Styles();
    for (int i = 0; i < graphics.NControls(); ++i) {
        const ControlRow& row = kEditorLayout[static_cast<std::size_t>(i)];
        const IControl& control = *graphics.GetControl(i);
        SCOPED_TRACE("control " + std::to_string(i) + " " + row.cls);
        EXPECT_EQ(ClassOf(control), row.cls);
        EXPECT_EQ(control.Rect(), row.rect);
        EXPECT_EQ(control.ParamIdx(), row.param);
        EXPECT_EQ(TabOf(fx->Editor().Tabs(), i), row.tab);
        // Bitmaps are compared only when the row names one; a bitmap control whose row has none
        // skips this check.
        if (const auto* bitmapControl = dynamic_cast<const IBitmapControl*>(&control); bitmapControl && row.bitmap) {
            EXPECT_EQ(bitmapControl->Bitmap().id, row.bitmap);
            EXPECT_EQ(bitmapControl->Bitmap().N, row.frames);
        }
        // Unlike the check above, a fader's handle is compared even when the row's bitmap is zero.
        if (const auto* fader = dynamic_cast<const IFaderControl*>(&control)) {
            EXPECT_EQ(fader->Handle().id, row.bitmap);
            EXPECT_EQ(fader->Handle().N, row.frames);
        }
        if (row.style) {
            // row.style is a pointer to a TextStyles member that picks which of the editor's
            // styles the control must carry; a null pointer skips the style check.
            const IText& expected = styles.*row.style;
            EXPECT_STREQ(control.TextStyle().font, expected.font);
            EXPECT_EQ(control.TextStyle().size, expected.size);
            EXPECT_EQ(control.TextStyle().color, expected.color);
            EXPECT_EQ(control.TextStyle().align, expected.align);
        }
        if (row.text) {
            const auto* text = dynamic_cast<const ITextControl*>(&control);
            // ASSERT leaves the whole test on failure, so later controls go unchecked once a text
            // row lands on a non-text control.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(TextOf(*text), row.text);
        }
    }
}

// Bound controls name their parameter (the channel mode switch its mode);
// the others keep what their builder set, or nothing.
TEST_F(EditorLayoutTest, TooltipsNameTheBoundParameterOrTheControl)
{
    for (int i = 0; i < graphics.NControls(); ++i) {
        const ControlRow& row = kEditorLayout[static_cast<std::size_t>(i)];
        const IControl& control = *graphics.GetControl(i);
        SCOPED_TRACE("control " + std::to_string(i) + " " + row.cls);
        // A tooltip in the row wins even on a bound control; unbound rows without one expect an
        // empty tooltip.
        if (control.ParamIdx() >= 0 && !row.tooltip)
            EXPECT_EQ(TooltipOf(control), FindParameterInfo(control.ParamIdx())->displayName);
        else
            EXPECT_EQ(TooltipOf(control), row.tooltip ? row.tooltip : "");
    }
}

TEST_F(EditorLayoutTest, OnlyThePluginTabShowsAndOnlyOversamplingIsGreyed)
{
    for (int i = 0; i < graphics.NControls(); ++i) {
        const ControlRow& row = kEditorLayout[static_cast<std::size_t>(i)];
        const IControl& control = *graphics.GetControl(i);
        SCOPED_TRACE("control " + std::to_string(i) + " " + row.cls);
        // Rows with kNoTab or kPluginTab start visible; only scope and about rows start hidden.
        EXPECT_EQ(control.IsHidden(), row.tab == kScopeTab || row.tab == kAboutTab);
        // Greying follows the bound parameter, not the row, so every control bound to oversampling
        // must be greyed and no other.
        EXPECT_EQ(control.IsGrayed(), control.ParamIdx() == Param::kOversampling);
    }
}

TEST_F(EditorLayoutTest, TheInfoDisplayStartsWithTheDefaultRateAndNoTempo)
{
    // The rate has two decimals, and the tempo is padded to seven characters with three decimals
    // before any host reports one.
    EXPECT_EQ(TextOf(*Controls().HostInfoTextControl), "SAMPLE RATE: 44100.00 Hz    TEMPO:   0.000 BPM");
    EXPECT_EQ(TextOf(*Controls().MaxLevelTextControl), "MAX LEVEL: -oo dB");
}

// Every control that takes the mouse gets a press at its centre: labels,
// captions and artwork drawn over or beside it never take it away.
TEST_F(EditorLayoutTest, APressAtTheCentreOfEveryInteractiveControlReachesThatControl)
{
    int pressed = 0;
    for (int tab : {kPluginTab, kScopeTab, kAboutTab}) {
        for (int i = 0; i < graphics.NControls(); ++i) {
            // The tab is shown again before every control because the previous press may have
            // switched it, as a tab button does.
            switch (tab) {
            case kPluginTab: fx->ShowPluginTab(); break;
            case kScopeTab: fx->ShowScopeTab(); break;
            default: fx->ShowAboutTab(); break;
            }
            const IControl& control = *graphics.GetControl(i);
            // Skipped controls are not counted, and with the tab check after this one, each
            // interactive control is pressed once, on its own tab.
            if (control.IsHidden() || control.IsGrayed() || !control.TakesMouse()) continue;
            if (kEditorLayout[static_cast<std::size_t>(i)].tab != tab) continue;
            SCOPED_TRACE("control " + std::to_string(i) + " " + kEditorLayout[static_cast<std::size_t>(i)].cls);
            // Moving first gives hover handling the same point that the press then uses.
            driver.MoveTo(CentreX(control), CentreY(control));
            driver.Press(CentreX(control), CentreY(control));
            EXPECT_EQ(graphics.CapturedControl(), &control);
            driver.Release(CentreX(control), CentreY(control));
            // Closes any menu, text entry or dialog the press opened, so it cannot catch the next
            // control's press.
            graphics.CancelModal();
            ++pressed;
        }
    }
    // Keeps the filters above from skipping nearly everything and letting the test pass on a
    // handful of presses.
    EXPECT_GT(pressed, 80);
}

struct Overlap {
    const char* what;
    int x, y;    // a point where artwork or a label lies over the control
    int control; // index of the control that must take the press
};

// Plain bitmaps and texts drawn over a control take no mouse events.
TEST_F(EditorLayoutTest, ArtworkAndLabelsOverAControlLeaveItsClicksToIt)
{
    for (const Overlap& o : {Overlap{"info display over the channel-mode switch", 85, 632, 14},
                             Overlap{"shaper mode text over the draw area", 300, 398, 85},
                             Overlap{"left Amount label over the draw area", 230, 362, 85},
                             Overlap{"right Amount label over the draw area", 363, 362, 85}}) {
        SCOPED_TRACE(o.what);
        driver.MoveTo(o.x, o.y);
        driver.Press(o.x, o.y);
        // The press must reach the control underneath, not the bitmap or text drawn over it.
        EXPECT_EQ(graphics.CapturedControl(), graphics.GetControl(o.control));
        driver.Release(o.x, o.y);
        graphics.CancelModal();
    }
}

TEST_F(EditorLayoutTest, GreyedOversamplingIgnoresTheMouse)
{
    // Index 32 is asserted to be oversampling before use, so a layout change fails here instead of
    // clicking the wrong control.
    const IControl& oversampling = *graphics.GetControl(32);
    ASSERT_EQ(oversampling.ParamIdx(), Param::kOversampling);
    const double before = Param(Param::kOversampling);
    Click(oversampling);
    EXPECT_EQ(Param(Param::kOversampling), before);
    // A greyed control is left out of hit testing, so its centre resolves to some other index or
    // none.
    EXPECT_NE(graphics.ControlIndexAt(CentreX(oversampling), CentreY(oversampling)), 32);
}

} // namespace
} // namespace Morvane::Testing
