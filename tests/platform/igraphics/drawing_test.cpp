/*
 * Tests the software drawing surface by drawing onto a black canvas and reading back pixels
 * through PixelAt. The Ink helper reduces an area to the bounding box of its non-black pixels. The
 * cases cover line end points and clipping, colour alpha and blend weight, where rectangle and
 * triangle edges fall, and text alignment, cell height, anti-aliasing, overflow and font names.
 */
#include "GraphicsFixture.h"

#include <set>

using namespace Morvane::Testing;

namespace {

// Each test starts from a fully black surface, so any pixel that is not black was drawn by the
// test itself.
class DrawingTest : public GraphicsFixture {
protected:
    void SetUp() override { graphics.Redraw(); } // opaque black

    // Keeps red, green and blue and drops alpha, so colours compare as 0xRRGGBB.
    std::uint32_t Px(int x, int y) { return graphics.PixelAt(x, y) & 0xFFFFFFu; }

    // Bounding box of the pixels that are not black inside area.
    IRect Ink(const IRect& area)
    {
        // The box starts inverted, so an area without ink comes back with L equal to the area's R.
        // Later tests use that to check that nothing was drawn.
        IRect box(area.R, area.B, area.L - 1, area.T - 1);
        for (int y = area.T; y < area.B; ++y)
            for (int x = area.L; x < area.R; ++x)
                if (Px(x, y) != 0) {
                    box.L = std::min(box.L, x);
                    box.T = std::min(box.T, y);
                    box.R = std::max(box.R, x);
                    box.B = std::max(box.B, y);
                }
        return box; // R and B inclusive here
    }

    // White and not anti-aliased, so every drawn pixel is either fully white or untouched.
    static IText Style(IText::Align align, const char* font = "Arial", int size = 13)
    {
        return IText(size, IColor(255, 255, 255, 255), font, IText::Style::Normal, align, 0,
                     IText::Quality::NonAntiAliased);
    }

    const IColor white{255, 255, 255, 255};
};

TEST_F(DrawingTest, LinesIncludeBothEndsWithoutAntiAliasing)
{
    graphics.DrawLine(white, 10, 10, 20, 10);
    // Both end points, x = 10 and x = 20, are drawn, while x = 9 and x = 21 stay black.
    for (int x = 9; x <= 21; ++x) EXPECT_EQ(Px(x, 10), x >= 10 && x <= 20 ? 0xFFFFFFu : 0u) << x;
    graphics.DrawLine(white, 30.9, 40.7, 30.2, 50.99); // truncated to (30, 40) - (30, 50)
    EXPECT_EQ(Ink(IRect(25, 35, 36, 56)), IRect(30, 40, 30, 50));
    // A shallow slope sets one pixel per column, each fully.
    graphics.DrawLine(white, 100, 100, 200, 130);
    std::set<std::uint32_t> values;
    for (int x = 100; x <= 200; ++x) {
        int count = 0;
        for (int y = 95; y <= 135; ++y) {
            if (Px(x, y) != 0) ++count;
            values.insert(Px(x, y));
        }
        EXPECT_EQ(count, 1) << x;
    }
    // Only black and full white appear, so the line has no partly covered pixels.
    EXPECT_EQ(values, (std::set<std::uint32_t>{0u, 0xFFFFFFu}));
}

TEST_F(DrawingTest, LinesAreClippedToTheSurface)
{
    graphics.DrawLine(white, -100, -100, 1000, 1000);
    EXPECT_EQ(Px(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Px(579, 579), 0xFFFFFFu);
    graphics.DrawLine(white, -1e12, 5, 1e12, 5); // finishes at once
    EXPECT_EQ(Px(0, 5), 0xFFFFFFu);
    EXPECT_EQ(Px(579, 5), 0xFFFFFFu);
    graphics.DrawLine(white, -50, 700, -10, 800); // wholly outside: nothing
    // No pixel in the area is set, so Ink keeps its starting L of 20.
    EXPECT_EQ(Ink(IRect(0, 690, 20, 750)).L, 20);
}

TEST_F(DrawingTest, ColourAlphaAndBlendWeightScaleTheColour)
{
    const IBlend half = IBlend::Weight(0.5);
    graphics.DrawLine(IColor(127, 255, 255, 255), 0, 0, 10, 0);
    graphics.DrawLine(white, 0, 1, 10, 1, &half);
    graphics.FillRect(IColor(100, 175, 175, 175), IRect(0, 2, 10, 3), &half);
    graphics.DrawLine(IColor(0, 255, 0, 0), 0, 3, 10, 3);
    // Alpha 127 on red 255 gives about 127, and weight 0.5 on white gives 255 * 0.5, about 128.
    // The fill combines both: 175 * 100/255 * 0.5, about 34. Alpha 0 leaves the pixel black.
    EXPECT_NEAR(Red(graphics.PixelAt(5, 0)), 127, 1);
    EXPECT_NEAR(Red(graphics.PixelAt(5, 1)), 128, 1);
    EXPECT_NEAR(Red(graphics.PixelAt(5, 2)), 175 * 100 / 255.0 * 0.5, 1);
    EXPECT_EQ(Px(5, 3), 0u);
}

TEST_F(DrawingTest, FilledRectanglesExcludeRightAndBottomOutlinesIncludeThem)
{
    graphics.FillRect(white, IRect(10, 10, 20, 15));
    // The fill covers x 10 to 19 and y 10 to 14, while the outline reaches its right and bottom
    // edges at 60 and 55 and leaves the inside at (55, 52) empty.
    EXPECT_EQ(Ink(IRect(0, 0, 40, 40)), IRect(10, 10, 19, 14));
    graphics.DrawRect(IColor(255, 0, 255, 0), IRect(50, 50, 60, 55));
    EXPECT_EQ(Ink(IRect(40, 40, 80, 80)), IRect(50, 50, 60, 55));
    EXPECT_EQ(Px(55, 52), 0u);
    EXPECT_EQ(Px(60, 52), 0x00FF00u);
}

TEST_F(DrawingTest, TrianglesFillTheirHalfOfTheRectangle)
{
    // The left eye's triangle: (L, T), (L, B), (R, B).
    graphics.FillTriangle(IColor(255, 255, 0, 0), 188, 186, 188, 220, 260, 220);
    // The lower-left corner fills, while the point near the upper-right corner, past the diagonal,
    // stays black.
    EXPECT_EQ(Px(190, 218), 0xFF0000u);
    EXPECT_EQ(Px(258, 188), 0u);
    EXPECT_EQ(Ink(IRect(180, 180, 270, 230)).L, 188);
    EXPECT_LE(Ink(IRect(180, 180, 270, 230)).B, 220);
}

TEST_F(DrawingTest, TextIsAlignedInsideItsRectangleAndTopAligned)
{
    const IRect rect(100, 100, 200, 116);
    graphics.DrawText(Style(IText::Align::Left), "Level", rect);
    const IRect left = Ink(IRect(90, 90, 210, 130));
    graphics.Redraw();
    graphics.DrawText(Style(IText::Align::Right), "Level", rect);
    const IRect right = Ink(IRect(90, 90, 210, 130));
    graphics.Redraw();
    graphics.DrawText(Style(IText::Align::Center), "Level", rect);
    const IRect centre = Ink(IRect(90, 90, 210, 130));

    EXPECT_GE(left.L, 100);
    EXPECT_LE(left.L, 102);
    EXPECT_LE(right.R, 199);
    EXPECT_GE(right.R, 196);
    EXPECT_NEAR((centre.L + centre.R) / 2.0, 150.0, 2.0);
    // Alignment only moves the text, so left- and right-aligned ink must have the same width.
    EXPECT_EQ(left.R - left.L, right.R - right.L);
    // The cell's top is the rectangle's top: capitals start a little below it.
    for (const IRect& ink : {left, right, centre}) {
        EXPECT_GE(ink.T, 101);
        EXPECT_LE(ink.T, 104);
    }
}

TEST_F(DrawingTest, SizeIsTheCellHeight)
{
    // Capital H in a 13-pixel cell of the Arial metrics: cap height 0.716 em, em 13 * 2048 / 2288.
    graphics.DrawText(Style(IText::Align::Left), "H", IRect(10, 10, 100, 30));
    const IRect ink = Ink(IRect(0, 0, 100, 40));
    // 13 * 2048 / 2288 * 0.716 is about 8.3 pixels, and the measured cap height must be within one
    // pixel of it.
    EXPECT_NEAR(ink.B - ink.T + 1, 13 * 2048.0 / 2288.0 * 0.716, 1.0);
}

TEST_F(DrawingTest, TextIsNotAntiAliasedNorClipped)
{
    graphics.DrawText(Style(IText::Align::Left), "A long caption that overflows", IRect(10, 10, 40, 26));
    std::set<std::uint32_t> values;
    for (int y = 5; y < 35; ++y)
        for (int x = 0; x < 300; ++x) values.insert(Px(x, y));
    EXPECT_EQ(values, (std::set<std::uint32_t>{0u, 0xFFFFFFu}));
    // The ink runs past x = 100, well beyond the rectangle's right edge at 40, so text is not
    // clipped to its rectangle.
    EXPECT_GT(Ink(IRect(0, 0, 300, 40)).R, 100);
}

TEST_F(DrawingTest, EmptyTextDrawsNothing)
{
    // An empty string and a null pointer both return false. Ink's L of 100 shows that nothing was
    // drawn.
    EXPECT_FALSE(graphics.DrawText(Style(IText::Align::Center), "", IRect(0, 0, 100, 20)));
    EXPECT_FALSE(graphics.DrawText(Style(IText::Align::Center), nullptr, IRect(0, 0, 100, 20)));
    EXPECT_EQ(Ink(IRect(0, 0, 100, 20)).L, 100);
}

TEST_F(DrawingTest, VerdanaAndArialAreDifferentTypefacesAndNamesIgnoreCase)
{
    auto picture = [&](const char* font) {
        graphics.Redraw();
        graphics.DrawText(Style(IText::Align::Left, font), "Sample Rate 44100 Hz", IRect(0, 0, 200, 16));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(Px(x, y));
        return pixels;
    };
    const auto arial = picture("Arial");
    EXPECT_NE(picture("Verdana"), arial);
    // A change in letter case must give the same pixels, while a different family must give
    // different ones.
    EXPECT_EQ(picture("arial"), arial);
    EXPECT_EQ(picture("VERDANA"), picture("Verdana"));
    EXPECT_GT(graphics.MeasureText(Style(IText::Align::Left), "Sample Rate"), 50);
}

} // namespace
