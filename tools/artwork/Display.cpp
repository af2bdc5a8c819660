/*
 * Paints the inset screens, menu faces, scope and curve backgrounds, slider parts and the fallback
 * id image, each into a given box. Grid and rule lines go through HLine and VLine, which fill
 * one-pixel rectangles, so with rounded coordinates each line lands on a whole pixel row or
 * column. Most screens start from PaintInset and add grid lines that stay clear of the areas where
 * other code writes text.
 */
#include "tools/artwork/Display.h"

#include "tools/artwork/Palette.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Morvane::Artwork {
namespace {

void HLine(cairo_t* cr, double x0, double x1, double y, Colour c)
{
    // A filled rectangle 1 pixel tall rather than a stroke, so an integer y covers exactly one
    // pixel row.
    cairo_rectangle(cr, x0, y, x1 - x0, 1);
    SetColour(cr, c);
    cairo_fill(cr);
}

void VLine(cairo_t* cr, double x, double y0, double y1, Colour c)
{
    cairo_rectangle(cr, x, y0, 1, y1 - y0);
    SetColour(cr, c);
    cairo_fill(cr);
}

} // namespace

void PaintInset(cairo_t* cr, Box b, double radius)
{
    FillRounded(cr, b, radius, Palette::kDisplayEdge);
    // The inner radius is one less, clamped at zero so a radius under one never turns negative.
    FillRounded(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, std::max(0.0, radius - 1), Palette::kDisplay);
    // The inner shadow along the top sells the inset without touching the text area.
    HLine(cr, b.x + 2, b.x + b.w - 2, b.y + 1, Rgb(0x000000, 0.8));
}

void PaintMenuFace(cairo_t* cr, Box b, bool withArrow)
{
    PaintInset(cr, b, 3);
    if (!withArrow) return;
    // A small down-pointing triangle, 6 wide and 3.5 tall, centred 7.5 pixels from the right edge.
    const double cx = b.x + b.w - 7.5;
    const double cy = b.y + b.h / 2 + 1;
    cairo_move_to(cr, cx - 3, cy - 2);
    cairo_line_to(cr, cx + 3, cy - 2);
    cairo_line_to(cr, cx, cy + 1.5);
    cairo_close_path(cr);
    SetColour(cr, Palette::kTextDim);
    cairo_fill(cr);
}

void PaintCurveDisplay(cairo_t* cr, Box b)
{
    PaintInset(cr, b, 3);
    // The bottom rows stay plain: the shaper mode text is written there.
    const double plainFrom = b.y + b.h - 19;
    const int cells = 4;
    // A 4 by 4 grid with lines at the quarters and the middle pair drawn stronger. For a 100 high
    // box the rows sit at 25, 50 and 75, and the verticals stop at y 81.
    for (int i = 1; i < cells; ++i) {
        const double x = std::round(b.x + b.w * i / cells);
        const double y = std::round(b.y + b.h * i / cells);
        const Colour c = i == 2 ? Palette::kGridStrong : Palette::kGrid;
        VLine(cr, x, b.y + 2, plainFrom, c);
        HLine(cr, b.x + 2, b.x + b.w - 2, y, c);
    }
}

void PaintSignalPreview(cairo_t* cr, Box b)
{
    PaintInset(cr, b, 3);
    // A strong zero line runs across the middle, with three verticals at the quarters over the
    // full height.
    HLine(cr, b.x + 2, b.x + b.w - 2, std::round(b.y + b.h / 2), Palette::kGridStrong);
    for (int i = 1; i < 4; ++i) VLine(cr, std::round(b.x + b.w * i / 4), b.y + 2, b.y + b.h - 2, Palette::kGrid);
}

void PaintInfoDisplay(cairo_t* cr, Box b)
{
    // The top rows stay clear: the switches above reach down into them.
    const Box panel{b.x, b.y + 14, b.w, b.h - 16};
    // This leaves 14 rows above and 2 below transparent; the radius of 5 is larger than the menu
    // faces use.
    PaintInset(cr, panel, 5);
}

void PaintScopeDisplay(cairo_t* cr, Box b)
{
    FillRounded(cr, b, 5, Palette::kButtonEdge);
    VerticalGradient(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 4, Rgb(0x363b42), Rgb(0x24282d));
    const Box screen{b.x + 5, b.y + 5, b.w - 10, b.h - 10};
    cairo_rectangle(cr, screen.x, screen.y, screen.w, screen.h);
    SetColour(cr, Palette::kDisplay);
    cairo_fill(cr);
    // q is a quarter of the screen height, floored: a 101 high screen gives 25. The top half holds
    // the L lane and the bottom half the R lane, split by the line at 2q. The other horizontal
    // lines sit in the middle of each quarter.
    const double q = std::floor(screen.h / 4);
    for (int i = 1; i < 8; ++i) {
        const double x = std::round(screen.x + screen.w * i / 8);
        VLine(cr, x, screen.y, screen.y + screen.h, Palette::kGrid);
    }
    for (double y : {screen.y + q * 0.5, screen.y + q * 1.5, screen.y + q * 2.5, screen.y + q * 3.5})
        HLine(cr, screen.x, screen.x + screen.w, std::round(y), Palette::kGrid);
    HLine(cr, screen.x, screen.x + screen.w, screen.y + 2 * q, Palette::kDisplayEdge);
    TextStyle lane{Face::SansBold, 9, Palette::kTextDim, Align::Right};
    // Lane letters are right-aligned in a 10 pixel box that ends 4 pixels from the screen's right
    // edge, 3 pixels below each lane's top.
    DrawText(cr, "L", {screen.x + screen.w - 14, screen.y + 3, 10, 10}, lane);
    DrawText(cr, "R", {screen.x + screen.w - 14, screen.y + 2 * q + 3, 10, 10}, lane);
}

void PaintSliderTrack(cairo_t* cr, Box b)
{
    const double cy = b.y + b.h / 2;
    // The groove is an edge-coloured pill 5 high with a display-coloured core 3 high, both centred
    // vertically and inset 3 and 4 pixels.
    FillRounded(cr, {b.x + 3, cy - 2.5, b.w - 6, 5}, 2.5, Palette::kButtonEdge);
    FillRounded(cr, {b.x + 4, cy - 1.5, b.w - 8, 3}, 1.5, Palette::kDisplay);
    // Ticks at the left edge, the centre and the right edge run the full height.
    for (double x : {b.x + 1.0, b.x + b.w / 2 - 0.5, b.x + b.w - 2.0})
        VLine(cr, std::round(x), b.y, b.y + b.h, Palette::kTextDim);
}

void PaintSliderHandle(cairo_t* cr, Box b)
{
    FillRounded(cr, b, 2.5, Palette::kButtonEdge);
    VerticalGradient(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 2, Rgb(0x8a929b), Rgb(0x4a5159));
    // An accent grip 2 wide runs down the middle, 2 pixels from top and bottom.
    cairo_rectangle(cr, std::round(b.x + b.w / 2) - 1, b.y + 2, 2, b.h - 4);
    SetColour(cr, Palette::kAccent);
    cairo_fill(cr);
}

void PaintPlaceholder(cairo_t* cr, Box b, int id)
{
    FillRounded(cr, b, 2, Rgb(0x2a2f35));
    StrokeRounded(cr, b, 2, 1, Rgb(0x4a525b));
    const std::string text = std::to_string(id);
    TextStyle style{Face::Sans, 10, Palette::kTextDim, Align::Centre};
    // The id number is fitted to the width less 2 pixels a side and written within the top 40 rows
    // at most, so tall images keep the text near the top.
    style.size = FitSize(cr, text, style, b.w - 4);
    const double rows = std::min(b.h, 40.0);
    DrawText(cr, text, {b.x, b.y, b.w, rows}, style);
}

} // namespace Morvane::Artwork
