/*
 * Tests the redraw cycle of the graphics layer through the fixture's `graphics` and `driver`.
 * `driver.Tick` reports whether a pass was drawn, and `PixelAt` reads the resulting surface. The
 * tests cover when a tick draws, how `AddControl` indexes controls, stacking order, hiding, and
 * text and tooltips written from another thread. A final scene built from bitmaps, text and direct
 * drawing calls is compared with a golden image.
 */
#include "GraphicsFixture.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace Morvane::Testing;

namespace {

class RedrawTest : public GraphicsFixture {
protected:
    // Adds a control showing the five-frame strip loaded from resource 1 at (x, y), with the value
    // that picks its frame, and returns it so the test can dirty, hide or check it.
    IBitmapControl* Strip(int x, int y, double value = 0.0)
    {
        auto* c = new IBitmapControl(x, y, graphics.LoadResourceBitmap(1, "strip5.png", 5));
        c->SetValue(value);
        graphics.AddControl(c);
        return c;
    }
};

TEST_F(RedrawTest, ATickRedrawsOnlyWhenAVisibleControlIsDirty)
{
    IBitmapControl* a = Strip(0, 0);
    IBitmapControl* b = Strip(40, 0);
    // A tick reports one pass however many controls are dirty: the two new controls make a single
    // redraw, and the next tick finds nothing left to draw.
    EXPECT_EQ(driver.Tick(), 1);
    EXPECT_EQ(driver.Tick(), 0);
    a->MarkDirty(false);
    EXPECT_EQ(driver.Tick(), 1);
    b->SetHidden(true); // the place it leaves must be redrawn
    EXPECT_EQ(driver.Tick(), 1);
    b->MarkDirty(false); // hidden: nothing to show
    EXPECT_EQ(driver.Tick(), 0);
    b->SetHidden(false);
    // Showing the control again is a change in its own right, and the tick that draws it also
    // clears its dirty flag.
    EXPECT_EQ(driver.Tick(), 1);
    EXPECT_FALSE(b->IsDirty());
}

TEST_F(RedrawTest, AddControlReturnsTheIndexAndRefusesAControlTwice)
{
    auto* a = new IControl(IRect(0, 0, 10, 10));
    // Indices follow insertion order starting at 0. Adding the same pointer again or a null one
    // returns -1 and leaves the count at two.
    EXPECT_EQ(graphics.AddControl(a), 0);
    EXPECT_EQ(graphics.AddControl(new IControl(IRect(0, 0, 10, 10))), 1);
    EXPECT_EQ(graphics.AddControl(a), -1);
    EXPECT_EQ(graphics.AddControl(nullptr), -1);
    EXPECT_EQ(graphics.NControls(), 2);
    EXPECT_EQ(graphics.GetControl(0), a);
    EXPECT_EQ(graphics.GetControl(2), nullptr);
    // Adding a control also points it back at the graphics context that holds it.
    EXPECT_EQ(a->Graphics(), &graphics);
}

TEST_F(RedrawTest, ControlsAreDrawnInListOrderAndHiddenOnesLeaveNoTrace)
{
    Strip(0, 0, 0.0);
    IBitmapControl* top = Strip(10, 5, 1.0);
    driver.Tick();
    // The point (15, 7) lies under both strips, so it shows whichever was added later. The point
    // (5, 7) lies under the first strip only.
    EXPECT_EQ(Red(graphics.PixelAt(15, 7)), 14); // the later control's last frame
    EXPECT_EQ(Red(graphics.PixelAt(5, 7)), 10);
    top->SetHidden(true);
    driver.Tick();
    // After the top strip is hidden, its area is redrawn from the first strip alone. A point under
    // no remaining control goes back to opaque black.
    EXPECT_EQ(Red(graphics.PixelAt(15, 7)), 10);
    EXPECT_EQ(graphics.PixelAt(25, 7), 0xFF000000u);
}

TEST_F(RedrawTest, TextsAndTooltipsSetFromAnotherThreadAreNeverTorn)
{
    auto* text = new ITextControl(IRect(0, 0, 580, 16), IText(), "");
    auto* knob = new IKnobMultiControl(0, 40, 1, graphics.LoadResourceBitmap(2, "knob.png", 128));
    graphics.AddControl(text);
    graphics.AddControl(knob);
    // Both strings, with their terminator, fit in the 300-byte buffer below, so a read of either
    // must come back whole. Any other content means a write and a read interleaved.
    const std::string longA(200, 'A'), shortB(100, 'B');
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop.load(); ++i) {
            text->SetText(i % 2 ? longA.c_str() : shortB.c_str());
            knob->SetTooltipText(i % 2 ? shortB.c_str() : longA.c_str());
            // Parameter 1 is the knob's, so the writer also changes its value while the main
            // thread reads and ticks.
            graphics.ApplyParameterToControls(1, (i % 100) / 100.0, true);
        }
    });
    char buf[300];
    for (int i = 0; i < 2000; ++i) {
        text->GetText(buf, sizeof buf);
        const std::string seen(buf);
        // An empty text is allowed because the control starts with "" until the writer's first
        // call.
        EXPECT_TRUE(seen.empty() || seen == longA || seen == shortB);
        knob->GetTooltipText(buf, sizeof buf);
        EXPECT_TRUE(buf[0] == '\0' || buf == longA || buf == shortB);
        // Every 200 reads a tick draws on this thread while the writer keeps changing the same
        // controls.
        if (i % 200 == 0) graphics.OnTick();
    }
    stop = true;
    writer.join();
}

// A picture of most drawing paths, compared with the committed golden image.
TEST_F(RedrawTest, SceneMatchesTheGoldenPicture)
{
    // The image is encoded once per process. Its grey rises by one step every 40 pixels of x + y,
    // with blue 8 above. At the far corner (579, 749), for example, g = 30 + 1328 / 40 = 63.
    static const auto backgroundPng = EncodePng(580, 750, [](int x, int y) {
        const std::uint32_t g = static_cast<std::uint32_t>(30 + (x + y) / 40);
        return 0xFF000000u | (g << 16) | (g << 8) | (g + 8);
    });
    // Eight 40 by 40 frames stacked vertically. Pixels outside a radius of 18 are transparent. The
    // pointer is a 5-pixel bar rising from the centre whose length is below 4 + 2 × frame, so
    // frame 0 shows at most 3 rows and frame 7 at most 17.
    static const auto knobPng = EncodePng(40, 40 * 8, [](int x, int y) {
        const int frame = y / 40, fy = y % 40;
        const int dx = x - 20, dy = fy - 20;
        if (dx * dx + dy * dy > 18 * 18) return 0x00000000u;
        const bool pointer = dx >= -2 && dx <= 2 && dy < 0 && -dy < 4 + frame * 2;
        return pointer ? 0xFFF0F0F0u : 0xFF505A6Au;
    });
    images.Add(20, "bg.png", backgroundPng);
    images.Add(21, "knob.png", knobPng);
    images.Install();
    graphics.InsertBackground(graphics.LoadResourceBitmap(20, "bg.png"));
    const IBitmap knob = graphics.LoadResourceBitmap(21, "knob.png", 8);
    // Four knobs on parameters 0 to 3 with values 0, 1/3, 2/3 and 1, placed 60 pixels apart, show
    // different frames of the same strip.
    for (int i = 0; i < 4; ++i) {
        auto* k = new IKnobMultiControl(40 + 60 * i, 60, i, knob);
        k->SetValue(i / 3.0);
        graphics.AddControl(k);
    }
    auto* greyed = new IKnobMultiControl(280, 60, 5, knob);
    greyed->SetValue(1.0);
    greyed->SetGrayed(true);
    graphics.AddControl(greyed);
    const IText label(13, IColor(255, 255, 255, 255), "Arial", IText::Style::Normal, IText::Align::Center, 0,
                      IText::Quality::NonAntiAliased);
    IText left = label, right = label, cyan = label, large = label;
    left.align = IText::Align::Left;
    right.align = IText::Align::Right;
    cyan.color = IColor(255, 127, 255, 255);
    large.size = 15;
    large.SetFont("Verdana");
    graphics.AddControl(new ITextControl(IRect(30, 110, 130, 126), label, "In-Vol"));
    graphics.AddControl(new ITextControl(IRect(30, 130, 230, 146), left, "SAMPLE RATE: 44100.00 Hz"));
    graphics.AddControl(new ITextControl(IRect(30, 150, 230, 166), right, "shaper mode"));
    graphics.AddControl(new ITextControl(IRect(30, 170, 230, 186), cyan, "MAX LEVEL: -oo dB"));
    graphics.AddControl(new ITextControl(IRect(30, 190, 230, 206), large, "Verdana 15"));
    // The direct drawing calls that follow come after this redraw, so they are painted over the
    // controls' picture.
    graphics.Redraw();
    graphics.DrawLine(IColor(127, 255, 255, 255), 30, 250, 550, 250, nullptr);
    for (int x = 30; x < 550; ++x)
        graphics.DrawLine(IColor(255, 255, 250, 250), x, 300, x, 300 - 40 * std::sin(x / 20.0));
    graphics.FillTriangle(IColor(255, 200, 0, 0), 188, 360, 188, 394, 260, 394);
    graphics.FillRect(IColor(100, 175, 175, 175), IRect(300, 360, 440, 400), nullptr);
    // Outlines the area of the translucent fill above with an opaque grey.
    graphics.DrawRect(IColor(255, 125, 125, 125), IRect(300, 360, 439, 399));
    const auto result = driver.CompareWithGolden(SKARN_IGRAPHICS_GOLDEN_DIR "/scene.png", 8, 0, "scene");
    EXPECT_TRUE(result.matches) << result.message;
}

} // namespace
