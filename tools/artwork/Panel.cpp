/*
 * Paints two static backgrounds: the full window, with its header gradient, body and footer, and
 * the controls layer, which holds section frames and titles on a transparent surface. Each section
 * painter uses window coordinates. PaintControlsBackground clips to its own size and shifts
 * everything up by the header height, so the frames land in place on an image that starts below
 * the header.
 */
#include "tools/artwork/Panel.h"

#include "tools/artwork/Palette.h"

#include <cmath>
#include <string>

namespace Morvane::Artwork {
namespace {

// Matches the 43-pixel header height used by PaintWindowBackground.
constexpr double kControlsTop = 43;

TextStyle TitleStyle(Align align = Align::Left)
{
    return {Face::SansBold, 11, Palette::kTitle, align, 1.2};
}

TextStyle SubtitleStyle(Align align = Align::Left)
{
    return {Face::SansBold, 9, Palette::kTextDim, align, 1.0};
}

void PaintSectionFrame(cairo_t* cr, Box b)
{
    // Four layers: a 45%-black shadow one pixel lower, the edge colour, the gradient inset by one
    // pixel, then the plain tone over everything below the top rows. A radius of 5 inside the
    // edge's 6 keeps the one-pixel rim even at the corners.
    FillRounded(cr, {b.x, b.y + 1, b.w, b.h}, 6, Rgb(0x000000, 0.45));
    FillRounded(cr, b, 6, Palette::kSectionEdge);
    VerticalGradient(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 5, Palette::kSectionShine, Palette::kSection);
    // The gradient stays in the top rows; below them the panel is one plain tone.
    cairo_save(cr);
    // The clip starts 16 rows below the frame top and stops one row above its bottom, so the
    // bottom rim survives. For b.y = 76 the gradient shows on rows 77 to 91.
    cairo_rectangle(cr, b.x + 1, b.y + 16, b.w - 2, b.h - 17);
    cairo_clip(cr);
    FillRounded(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 5, Palette::kSection);
    cairo_restore(cr);
}

void Title(cairo_t* cr, const std::string& text, Box b, Align align = Align::Left)
{
    DrawText(cr, text, b, TitleStyle(align));
}

void Subtitle(cairo_t* cr, const std::string& text, Box b, Align align = Align::Left)
{
    DrawText(cr, text, b, SubtitleStyle(align));
}

void VerticalDivider(cairo_t* cr, double x, double y0, double y1)
{
    // A light column with a 35%-black column to its right reads as an engraved line.
    cairo_rectangle(cr, x, y0, 1, y1 - y0);
    SetColour(cr, Palette::kDivider);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1, y0, 1, y1 - y0);
    SetColour(cr, Rgb(0x000000, 0.35));
    cairo_fill(cr);
}

void RotatedTitle(cairo_t* cr, const std::string& text, double x, double yBottom, double length)
{
    cairo_save(cr);
    cairo_translate(cr, x, yBottom);
    // After rotating by −π/2 the text box's width runs upward from yBottom and its 12-pixel height
    // extends to the right of x. The "3-BAND EQ" title therefore covers y 440 to 500 and x 537 to
    // 549.
    cairo_rotate(cr, -M_PI / 2);
    DrawText(cr, text, {0, 0, length, 12}, TitleStyle(Align::Centre));
    cairo_restore(cr);
}

// Sections in window coordinates; each frame holds its controls with a few
// pixels to spare.
void PaintFilterSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {32, 76, 256, 146});
    Title(cr, "FILTER FX", {72, 84, 140, 14});
}

void PaintModulationSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {292, 76, 258, 146});
    Title(cr, "MODULATION FX", {328, 84, 140, 14});
    // The right-aligned box ends at 544, 6 pixels inside the frame's right edge at 550.
    Subtitle(cr, "PHASER", {480, 84, 64, 14}, Align::Right);
    // Splits the modulation frame into two columns, from y 104 to 214 within the frame's 76 to
    // 222.
    VerticalDivider(cr, 419, 104, 214);
}

void PaintDistortionSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {28, 224, 458, 207});
    Title(cr, "DISTORTION", {72, 231, 130, 14});
    Subtitle(cr, "DYN. SHAPER", {392, 231, 88, 14}, Align::Right);
    Subtitle(cr, "CRUSH", {38, 354, 80, 12});
}

// The program bar and the equalizer stand only four pixels apart, so they share
// one panel with a divider between them.
void PaintPresetAndEqualizerSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {34, 434, 517, 92});
    Subtitle(cr, "PROGRAM", {141, 466, 76, 14}, Align::Centre);
    VerticalDivider(cr, 304, 440, 520);
    // Placed against the frame's right edge at 551 and centred on rows 440 to 500.
    RotatedTitle(cr, "3-BAND EQ", 537, 500, 60);
}

void PaintInputSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {44, 529, 192, 109});
    // Titles in the lower frames sit at their bottom, from y 619 to 633 inside 529 to 638.
    Title(cr, "INPUT", {118, 619, 106, 14}, Align::Right);
}

void PaintOutputSection(cairo_t* cr)
{
    PaintSectionFrame(cr, {248, 529, 286, 109});
    Title(cr, "OUTPUT", {260, 619, 140, 14});
}

} // namespace

void PaintWindowBackground(cairo_t* cr, int width, int height)
{
    const double w = width;
    const double h = height;
    // Layers are painted top to bottom: a flat fill, then the body gradient between header and
    // footer, the header gradient, the accent rule, the titles, and the footer. In a
    // 750-pixel-high window the body covers y 43 to 695 and the footer 695 to 750.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Palette::kWindow);
    cairo_fill(cr);

    // Body: a slow fall-off towards the bottom, no texture under any text.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 43, 0, h - 55);
    cairo_pattern_add_color_stop_rgb(body, 0, 0x20 / 255.0, 0x23 / 255.0, 0x28 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0x18 / 255.0, 0x1a / 255.0, 0x1e / 255.0);
    cairo_rectangle(cr, 0, 43, w, h - 43 - 55);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Header.
    cairo_pattern_t* header = cairo_pattern_create_linear(0, 0, 0, 43);
    cairo_pattern_add_color_stop_rgb(header, 0, 0x2a / 255.0, 0x2e / 255.0, 0x34 / 255.0);
    cairo_pattern_add_color_stop_rgb(header, 1, 0x14 / 255.0, 0x16 / 255.0, 0x19 / 255.0);
    cairo_rectangle(cr, 0, 0, w, 43);
    cairo_set_source(cr, header);
    cairo_fill(cr);
    cairo_pattern_destroy(header);
    // The accent rule overwrites the header's last row.
    cairo_rectangle(cr, 0, 42, w, 1);
    SetColour(cr, Palette::kAccentDeep);
    cairo_fill(cr);

    DrawText(cr, "SKARN::FX", {20, 8, 200, 26}, {Face::SansBold, 22, Palette::kText, Align::Left, 1.5});
    DrawText(cr, "MULTI-STAGE DISTORTION", {182, 12, 220, 20}, {Face::SansBold, 9, Palette::kTitle, Align::Left, 1.6});
    DrawText(cr, "MORVANE", {w - 160, 10, 140, 22}, {Face::SansBold, 13, Palette::kTextDim, Align::Right, 3.0});

    // Footer under the tab buttons.
    cairo_rectangle(cr, 0, h - 55, w, 55);
    SetColour(cr, Palette::kWindowLow);
    cairo_fill(cr);
    // A one-pixel rule marks the footer's top edge.
    cairo_rectangle(cr, 0, h - 55, w, 1);
    SetColour(cr, Rgb(0x30353b));
    cairo_fill(cr);
    DrawText(cr, "FREE EDITION", {w - 160, h - 45, 140, 30}, {Face::SansBold, 9, Palette::kTextDim, Align::Right, 1.4});
}

void PaintControlsBackground(cairo_t* cr, int width, int height)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    // The clip is set before the translate, so it stays in image coordinates. The filter frame's y
    // of 76 then lands at 33.
    cairo_clip(cr);
    cairo_translate(cr, 0, -kControlsTop);
    PaintFilterSection(cr);
    PaintModulationSection(cr);
    PaintDistortionSection(cr);
    PaintPresetAndEqualizerSection(cr);
    PaintInputSection(cr);
    PaintOutputSection(cr);
    cairo_restore(cr);
}

} // namespace Morvane::Artwork
