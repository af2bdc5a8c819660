/*
 * Tests the scope tab built on its own by BuildScopeSection, against a FakeScope controller and a
 * ScopeRing that the tests write directly. FakeScope records freeze and zoom calls as strings and
 * keeps the draw mode and trace switches in plain fields, so a test can check what a button sent
 * and set what the drawer reads. Tests fill the ring with ScopePoints, redraw, and then look in
 * one column of the draw rectangle for pixels of a trace colour to find where lines, bars and gaps
 * land. The fixture sets the styles and the ring size before building the section, then unhides
 * the tab's controls, which a build leaves hidden.
 */
#include "CustomControlsFixture.h"

#include "editor/SectionBuilders.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "editor/scope/ScopeControls.h"
#include "editor/scope/ScopeRing.h"

#include <cmath>
#include <limits>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

class FakeScope : public IScopeController {
public:
    void SetFrozen(bool f) override { calls.push_back(f ? "freeze" : "unfreeze"); }
    void Zoom(bool zoomIn, double amount) override
    {
        // The amount is truncated to an int, so a right click on plus records "in 4".
        calls.push_back((zoomIn ? "in " : "out ") + std::to_string(static_cast<int>(amount)));
    }
    int DrawMode() const override { return mode; }
    void SetDrawMode(int m) override { mode = m; }
    // Only exactly 1.0 counts as on; any other value counts as off.
    bool ShowsInput() const override { return input == 1.0; }
    bool ShowsOutput() const override { return output == 1.0; }
    void SetShowInput(double on) override { input = on; }
    void SetShowOutput(double on) override { output = on; }

    std::vector<std::string> calls;
    // These defaults are what the first test reads back: input switch 1, output switch 0, and draw
    // mode 1 shown as 0.5.
    int mode = 1;
    double input = 1.0;
    double output = 0.0;
};

class ScopeTabTest : public CustomControlsFixture {
protected:
    ScopeTabTest()
    {
        styles.SetEditorStyles();
        // Sized to one point per column of the trace.
        ring.Reset(ScopeRing::kPoints);
        plugin.scope = &scope;
        plugin.scopeRing = &ring;
        BuildScopeSection(SectionBuild{graphics, plugin, styles, controls, tab});
        // Controls are built hidden, as the second build in the first test checks, so they are
        // shown here before anything is clicked or drawn.
        for (int index : tab.Indexes()) graphics.GetControl(index)->SetHidden(false);
    }
    // k is the position in the tab's list, not the layout index; the first test gives the order,
    // from 0 for the zoom display to 8 for draw mode.
    IControl* Control(int k) const { return graphics.GetControl(tab.Indexes()[static_cast<std::size_t>(k)]); }
    void Click(int k, const IMouseMod& mod = IMouseMod::Left())
    {
        const IRect& r = Control(k)->Rect();
        driver.Click(r.L + 3, r.T + 3, mod);
    }
    // Fills the ring with one point repeated, the newest last.
    void FillRing(const ScopePoint& point)
    {
        // Writing kPoints points replaces every slot of a ring of that size.
        for (int i = 0; i < ScopeRing::kPoints; ++i) ring.Write(point);
    }
    void Draw()
    {
        controls.ScopeWaveDrawer->MarkDirty(false);
        graphics.Redraw();
    }
    // Rows of column x of the draw rectangle whose pixel has this colour (opaque grey levels).
    std::vector<int> RowsOf(int x, std::uint32_t rgb)
    {
        std::vector<int> rows;
        const IRect& r = controls.ScopeWaveDrawer->DrawRect();
        for (int y = r.T; y < r.B; ++y)
            if ((graphics.PixelAt(x, y) & 0xFFFFFFu) == rgb) rows.push_back(y);
        return rows;
    }

    FakeScope scope;
    ScopeRing ring;
    EditorPlugin plugin;
    TextStyles styles;
    EditorControls controls;
    TabList tab;
};

TEST_F(ScopeTabTest, NineControlsAtTheirPlacesWithTheStoredSettings)
{
    ASSERT_EQ(tab.Size(), 9);
    const IRect expected[] = {
        IRect(411, 297, 521, 327), // zoom display
        IRect(25, 85, 556, 295),   // scope display
        IRect(35, 295, 119, 330),  // freeze
        IRect(391, 300, 416, 325), // minus
        IRect(516, 300, 541, 325), // plus
        IRect(417, 306, 517, 322), // zoom text
        IRect(183, 300, 247, 325), // input trace switch
        IRect(247, 300, 311, 325), // output trace switch
        IRect(119, 300, 183, 325), // draw mode
    };
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Control(k)->Rect(), expected[k]) << k;
    // The draw rectangle is 200 pixels high, and a lane half-height of 50 makes two lanes of 100
    // with centres at 140 and 240.
    EXPECT_EQ(controls.ScopeWaveDrawer->DrawRect(), IRect(30, 90, 551, 290));
    EXPECT_DOUBLE_EQ(controls.ScopeWaveDrawer->LaneHalfHeight(), 50.0);
    EXPECT_DOUBLE_EQ(controls.ScopeInputSwitch->Value(), 1.0);
    EXPECT_DOUBLE_EQ(controls.ScopeOutputSwitch->Value(), 0.0);
    // Draw mode 1 of the three modes shows as 1 / 2 = 0.5.
    EXPECT_DOUBLE_EQ(controls.ScopeDrawModeButton->Value(), 0.5);
    EXPECT_EQ(controls.ScopeInputSwitch->Target(), 1);
    EXPECT_EQ(controls.ScopeOutputSwitch->Target(), 2);
    char text[16];
    controls.ZoomText->GetText(text, sizeof text);
    EXPECT_STREQ(text, "100 %");

    // A second build into fresh lists shows that a build leaves its controls hidden.
    TabList hidden;
    EditorControls more;
    BuildScopeSection(SectionBuild{graphics, plugin, styles, more, hidden});
    for (int index : hidden.Indexes()) EXPECT_TRUE(graphics.GetControl(index)->IsHidden());
}

TEST_F(ScopeTabTest, ZoomButtonsAndWheelsStepTheZoom)
{
    Click(4);                     // plus
    // The right button zooms by four steps and the wheel by its own amount; a negative wheel zooms
    // out.
    Click(4, IMouseMod::Right()); // plus, four steps
    Click(3);                     // minus
    driver.Wheel(200, 150, -3.0); // over the display
    driver.Wheel(450, 310, 2.0);  // over the zoom text
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"in 1", "in 4", "out 1", "out 3", "in 2"}));
    const IRect& plus = Control(4)->Rect();
    // The plus button shows 1 only while it is held and goes back to 0 on release.
    driver.Press(plus.L + 2, plus.T + 2);
    EXPECT_DOUBLE_EQ(Control(4)->Value(), 1.0);
    driver.Release(plus.L + 2, plus.T + 2);
    EXPECT_DOUBLE_EQ(Control(4)->Value(), 0.0);
}

TEST_F(ScopeTabTest, ZoomTextIsRightAlignedInThreeCharactersAndBounded)
{
    const std::pair<double, const char*> cases[] = {
        {100.0, "100 %"}, {90.0, " 90 %"}, {140.0, "140 %"}, {10.0, " 10 %"}, {500.0, "500 %"},
    };
    for (const auto& [zoom, text] : cases) {
        controls.ZoomText->ShowZoom(zoom);
        EXPECT_TRUE(controls.ZoomText->TextEquals(text)) << zoom;
    }
    // Even a huge zoom yields fewer than 32 characters.
    controls.ZoomText->ShowZoom(1e300);
    char text[ITextControl::kTextSize];
    EXPECT_LT(controls.ZoomText->GetText(text, sizeof text), 32u);
    graphics.Redraw();
    controls.ZoomText->ShowZoom(500.0);
    // TakeDirty clears the flag, so a second ShowZoom with the same value must not set it again.
    controls.ZoomText->TakeDirty();
    controls.ZoomText->ShowZoom(500.0);
    EXPECT_FALSE(controls.ZoomText->IsDirty()) << "an unchanged text is not redrawn";
}

TEST_F(ScopeTabTest, FreezeDrawModeAndTraceButtons)
{
    Click(2);
    EXPECT_DOUBLE_EQ(Control(2)->Value(), 1.0);
    Click(2);
    EXPECT_DOUBLE_EQ(Control(2)->Value(), 0.0);
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"freeze", "unfreeze"}));

    // From mode 1 each click advances the mode and wraps after 2: 2, 0, 1, 2, and the button shows
    // mode / 2.
    const std::pair<int, double> modes[] = {{2, 1.0}, {0, 0.0}, {1, 0.5}, {2, 1.0}};
    for (const auto& [mode, value] : modes) {
        Click(8);
        EXPECT_EQ(scope.mode, mode);
        EXPECT_DOUBLE_EQ(Control(8)->Value(), value);
    }

    // The input switch toggles from 1 to 0 and back; the output switch starts at 0, so one click
    // turns it on.
    Click(6);
    EXPECT_DOUBLE_EQ(scope.input, 0.0);
    Click(6);
    EXPECT_DOUBLE_EQ(scope.input, 1.0);
    Click(7);
    EXPECT_DOUBLE_EQ(scope.output, 1.0);
}

constexpr std::uint32_t kInputTrace = 0x7F7F7F;
constexpr std::uint32_t kOutputTrace = 0xFFFAFA;

TEST_F(ScopeTabTest, BarsSpanTheValueAboveAndBelowTheLaneCentre)
{
    scope.mode = 2;
    FillRing(ScopePoint{0.5, -0.3, 0.0, 0.0, false});
    Draw();
    // Column 100 of the draw rectangle, which starts at x = 30.
    const int x = 30 + 100;
    const std::vector<int> rows = RowsOf(x, kInputTrace);
    ASSERT_FALSE(rows.empty());
    // Left lane centre 140, right lane centre 240; q = 50.
    EXPECT_EQ(rows.front(), 140 - 25);
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 140 + 25) != rows.end());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 240 - 15) != rows.end());
    EXPECT_EQ(rows.back(), 240 + 15);
}

TEST_F(ScopeTabTest, OnlyTheSwitchedOnTracesAreDrawn)
{
    scope.mode = 0;
    FillRing(ScopePoint{0.5, 0.5, -0.5, -0.5, false});
    struct Case {
        double input, output;
        bool inputDrawn, outputDrawn;
    };
    for (const Case& c :
         {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{0, 0, false, false}, Case{1, 1, true, true}}) {
        scope.input = c.input;
        scope.output = c.output;
        Draw();
        // Column 200 lies inside the draw rectangle.
        EXPECT_EQ(!RowsOf(200, kInputTrace).empty(), c.inputDrawn) << c.input << c.output;
        EXPECT_EQ(!RowsOf(200, kOutputTrace).empty(), c.outputDrawn) << c.input << c.output;
    }
}

TEST_F(ScopeTabTest, ValuesBeyondTheLaneAndNonFiniteValuesStayInside)
{
    // This is the control's whole rectangle, not the draw rectangle; around collects the pixels in
    // a 20-pixel margin outside it.
    const IRect& r = controls.ScopeWaveDrawer->Rect();
    auto around = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = r.T - 20; y < r.B + 20; ++y)
            for (int x = r.L - 20; x < r.R + 20; ++x)
                if (!r.Contains(x, y)) pixels.push_back(graphics.PixelAt(x, y));
        return pixels;
    };
    Draw();
    const std::vector<std::uint32_t> before = around();
    const double inf = std::numeric_limits<double>::infinity();
    // Five values cycled, with the two lanes one step apart, so each lane meets every value in
    // each mode.
    const double values[] = {7.0, -1e300, inf, std::nan(""), -inf};
    for (int mode = 0; mode < 3; ++mode) {
        scope.mode = mode;
        for (int i = 0; i < ScopeRing::kPoints; ++i)
            ring.Write(ScopePoint{values[i % 5], values[(i + 1) % 5], 0.0, 0.0, false});
        Draw();
        // No mode may draw anything outside the control.
        EXPECT_EQ(around(), before) << "mode " << mode;
    }
    // Mode 2, bars: a value beyond +-1 reaches the lane's edges, NaN draws as 0.
    const IRect& d = controls.ScopeWaveDrawer->DrawRect();
    // 1e300 is clamped to the left lane's top edge, d.T, and its bottom, d.T + 100, while NaN in
    // the right lane draws only a dot at d.T + 150.
    for (int i = 0; i < ScopeRing::kPoints; ++i) ring.Write(ScopePoint{1e300, std::nan(""), 0.0, 0.0, false});
    Draw();
    const std::vector<int> rows = RowsOf(d.L + 200, kInputTrace);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), d.T);
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), d.T + 100) != rows.end());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), d.T + 150) != rows.end()) << "a dot at the right lane's centre";
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), d.T + 151) == rows.end());
}

TEST_F(ScopeTabTest, GapPointsDrawInTheGapColourInModesZeroAndTwo)
{
    for (int mode : {0, 2}) {
        scope.mode = mode;
        // The ring is refilled in each mode, so the previous mode's gaps are overwritten.
        FillRing(ScopePoint{0.4, 0.4, 0.0, 0.0, false});
        for (int i = 0; i < 20; ++i) ring.WriteGap();
        Draw();
        // The 20 gaps are the newest points: the last 20 columns.
        const int gapColumn = 30 + ScopeRing::kPoints - 5;
        EXPECT_TRUE(RowsOf(gapColumn, kInputTrace).empty()) << mode;
        EXPECT_FALSE(RowsOf(30 + 100, kInputTrace).empty()) << mode;
    }
}

} // namespace
