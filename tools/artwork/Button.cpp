/*
 * Paints the button, switch, LED and tab images used by the artwork painters, each into a box on a
 * cairo context. Most button painters start from PaintButtonFace, a rounded edge colour with a
 * one-pixel inset gradient, and then draw a caption, LED, symbol or pips on top. Captions go
 * through FitCaption, so long words shrink or switch to a condensed face. ForEachFrame drives
 * multi-frame images by giving each frame its own clipped and translated coordinate space, so the
 * painters always draw from a box at origin zero.
 */
#include "tools/artwork/Button.h"

#include "tools/artwork/Palette.h"

#include <algorithm>
#include <cmath>

namespace Morvane::Artwork {
namespace {

// Corner radius of the button face; the inner gradient uses one pixel less so it follows the edge
// one pixel inside.
constexpr double kRadius = 3.0;

TextStyle CaptionStyle(Colour colour, double size = 9.0)
{
    // Bold sans, centred, with 0.4 tracking; the size defaults to 9.
    return {Face::SansBold, size, colour, Align::Centre, 0.4};
}

// Shrinks a caption to fit; long captions switch to the condensed face before
// they would become too small to read.
TextStyle FitCaption(cairo_t* cr, const std::string& caption, TextStyle style, double width)
{
    const double wanted = style.size;
    style.size = FitSize(cr, caption, style, width);
    // Keeps the regular face when the fitted size is still 8.5 or more, or when nothing had to
    // shrink. With a wanted size of 9, a fit of 8.7 stays, while a fit of 7 falls through to the
    // condensed face.
    if (style.size >= 8.5 || style.size >= wanted) return style;
    style.face = Face::DejaVuCondensedBold;
    style.tracking = 0;
    // The condensed face is fitted again from the wanted size with tracking zero, not from the
    // shrunk size, so it can come out larger than the regular face's result.
    style.size = FitSize(cr, caption, {style.face, wanted, style.colour, style.align, 0}, width);
    return style;
}

} // namespace

void ForEachFrame(cairo_t* cr, int width, int frameHeight, int frames,
                  const std::function<void(cairo_t*, Box, int)>& paint)
{
    // Frame f covers rows f * frameHeight up to (f + 1) * frameHeight; frame 2 with a height of 20
    // starts at y 40.
    for (int f = 0; f < frames; ++f) {
        // Saving before clipping and translating lets the restore below drop both. Without it,
        // clips would intersect and offsets would pile up across frames.
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * frameHeight, width, frameHeight);
        // The clip keeps strokes and glows from spilling into neighbouring frames.
        cairo_clip(cr);
        cairo_translate(cr, 0, f * frameHeight);
        paint(cr, {0, 0, static_cast<double>(width), static_cast<double>(frameHeight)}, f);
        cairo_restore(cr);
    }
}

void PaintButtonFace(cairo_t* cr, Box b, bool pressed)
{
    FillRounded(cr, b, kRadius, Palette::kButtonEdge);
    // The inner box is one pixel in on every side, which leaves a one-pixel edge ring around the
    // gradient.
    const Box inner{b.x + 1, b.y + 1, b.w - 2, b.h - 2};
    if (pressed) {
        // The pressed face uses its own gradient and returns before the highlight, so a held
        // button gets none.
        VerticalGradient(cr, inner, kRadius - 1, Palette::kButtonPressedTop, Palette::kButtonPressedBottom);
        return;
    }
    VerticalGradient(cr, inner, kRadius - 1, Palette::kButtonTop, Palette::kButtonBottom);
    // A one-pixel highlight along the top edge makes the face stand up.
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb(0xffffff, 0.14));
    // A y of half a pixel centres the one-pixel line on the first inner row instead of smearing it
    // over two rows.
    cairo_move_to(cr, inner.x + 2, inner.y + 0.5);
    cairo_line_to(cr, inner.x + inner.w - 2, inner.y + 0.5);
    cairo_stroke(cr);
}

void PaintLed(cairo_t* cr, double cx, double cy, double radius, bool lit, Colour colour)
{
    if (lit) {
        // The glow reaches 2.2 times the LED radius and fades from 0.55 alpha to transparent; it
        // is painted only when lit.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius * 2.2);
        cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0.0);
        cairo_arc(cr, cx, cy, radius * 2.2, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    // A rim one pixel wider than the LED is filled first, so the lens sits in a dark ring.
    cairo_arc(cr, cx, cy, radius + 1, 0, 2 * M_PI);
    SetColour(cr, Palette::kLedOffRim);
    cairo_fill(cr);
    const Colour core = lit ? Mix(colour, Rgb(0xffffff), 0.55) : Mix(Palette::kLedOff, Rgb(0x000000), 0.2);
    const Colour edge = lit ? colour : Palette::kLedOff;
    // The gradient's inner circle is offset up and left by 0.3 radius, which puts the bright core
    // toward the upper left.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, core.r, core.g, core.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintCaptionButton(cairo_t* cr, Box b, const std::string& caption, bool pressed)
{
    PaintButtonFace(cr, b, pressed);
    const Colour colour = pressed ? Palette::kAccent : Palette::kCaption;
    // The caption is fitted to the width less 3 pixels a side. When pressed it turns to the accent
    // colour and drops one pixel with the face.
    const TextStyle style = FitCaption(cr, caption, CaptionStyle(colour), b.w - 6);
    DrawText(cr, caption, {b.x, b.y + (pressed ? 1 : 0), b.w, b.h}, style);
}

void PaintLedButton(cairo_t* cr, Box b, const std::string& caption, bool lit, Colour led)
{
    PaintButtonFace(cr, b, lit);
    // LED radius is 16% of the height clamped to 2.5..4: a 20 high button gives 3.2 and a 30 high
    // one gives 4.
    const double radius = std::max(2.5, std::min(4.0, b.h * 0.16));
    const double ledX = b.x + 5 + radius;
    PaintLed(cr, ledX, b.y + b.h / 2, radius, lit, led);
    // The caption starts 2 pixels past the LED and is fitted to the room left before a 3 pixel
    // right margin. Buttons 30 or more high start from size 11.
    const double textX = ledX + radius + 2;
    const TextStyle style =
        FitCaption(cr, caption, CaptionStyle(lit ? Palette::kText : Palette::kTextDim, b.h >= 30 ? 11.0 : 9.0),
                   b.x + b.w - textX - 3);
    DrawText(cr, caption, {textX, b.y, b.x + b.w - textX - 1, b.h}, style);
}

void PaintStateButton(cairo_t* cr, Box b, const std::string& caption, int state, int states)
{
    PaintButtonFace(cr, b, false);
    const TextStyle style = FitCaption(cr, caption, CaptionStyle(Palette::kAccent), b.w - 6);
    // The caption is lifted 1.5 pixels to clear the pip row along the bottom.
    DrawText(cr, caption, {b.x, b.y - 1.5, b.w, b.h}, style);
    const double pip = 3.0;
    const double gap = 2.0;
    // Pips are 3 wide with 2 pixel gaps and are centred: 5 states span 5 * 3 + 4 * 2 = 23 pixels,
    // starting (w - 23) / 2 in.
    const double total = states * pip + (states - 1) * gap;
    double x = b.x + (b.w - total) / 2;
    for (int i = 0; i < states; ++i, x += pip + gap) {
        // Rounding x keeps each pip on whole pixels; the pip for the current state is filled with
        // the accent.
        cairo_rectangle(cr, std::round(x), b.y + b.h - 4, pip, 1.5);
        SetColour(cr, i == state ? Palette::kAccent : Palette::kKnobLight);
        cairo_fill(cr);
    }
}

void PaintDrawModeButton(cairo_t* cr, Box b, int mode)
{
    static const char* const kNames[] = {"LINE", "FILLED", "BARS"};
    PaintButtonFace(cr, b, false);
    const double x0 = b.x + 6;
    const double w = 16;
    const double cy = b.y + b.h / 2 - 1;
    const double amp = 5;
    // One sine cycle over 16 pixels with amplitude 5, centred one pixel above the middle. Because
    // y grows downward, a positive sine goes up.
    auto wave = [&](double t) { return cy - amp * std::sin(t * 2 * M_PI); };
    cairo_set_line_width(cr, 1.2);
    // Mode 2 draws bars. Modes 0 and 1 trace the curve, and mode 1 also fills it.
    if (mode == 2) {
        SetColour(cr, Palette::kAccent);
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            // Each of the nine bars reaches as far above the centre as below it. Its height is
            // twice the wave's distance from the centre, at least one pixel, so the zero crossings
            // at t = 0, 0.5 and 1 still show.
            const double h = std::abs(wave(t) - cy);
            cairo_rectangle(cr, std::round(x0 + t * w), std::round(cy - h), 1, std::max(1.0, std::round(2 * h)));
        }
        // All bars form one path, filled once.
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, x0, wave(0));
        for (int i = 1; i <= 32; ++i) cairo_line_to(cr, x0 + w * i / 32.0, wave(i / 32.0));
        if (mode == 1) {
            // Closing the path along the centre line fills the area between curve and axis.
            // fill_preserve keeps the path so the same curve is then stroked on top.
            cairo_line_to(cr, x0 + w, cy);
            cairo_line_to(cr, x0, cy);
            cairo_close_path(cr);
            SetColour(cr, WithAlpha(Palette::kAccent, 0.45));
            cairo_fill_preserve(cr);
        }
        SetColour(cr, Palette::kAccent);
        cairo_stroke(cr);
    }
    const double textX = x0 + w + 3;
    const TextStyle style = FitCaption(cr, kNames[mode], CaptionStyle(Palette::kCaption), b.x + b.w - textX - 3);
    DrawText(cr, kNames[mode], {textX, b.y - 1, b.x + b.w - textX - 2, b.h}, style);
    // Three 3 pixel pips at 5 pixel spacing, placed around the middle of the space right of the
    // picture.
    const double pipsX = textX + (b.x + b.w - textX) / 2 - 7.5;
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, std::round(pipsX + i * 5), b.y + b.h - 4, 3, 1.5);
        SetColour(cr, i == mode ? Palette::kAccent : Palette::kKnobLight);
        cairo_fill(cr);
    }
}

void PaintArrowButton(cairo_t* cr, Box b, bool pointsRight, bool pressed)
{
    PaintButtonFace(cr, b, pressed);
    const double cx = b.x + b.w / 2 + (pressed ? 0 : 0);
    const double cy = b.y + b.h / 2 + (pressed ? 1 : 0);
    // Triangle size scales with the smaller side. A 20 by 20 button gives s = 4.4, a tip 4.84
    // pixels from the centre and a base 10.56 high.
    const double s = std::min(b.w, b.h) * 0.22;
    // dir mirrors the triangle horizontally, so the same three points serve both directions.
    const double dir = pointsRight ? 1.0 : -1.0;
    cairo_move_to(cr, cx + dir * s * 1.1, cy);
    cairo_line_to(cr, cx - dir * s * 0.8, cy - s * 1.2);
    cairo_line_to(cr, cx - dir * s * 0.8, cy + s * 1.2);
    cairo_close_path(cr);
    SetColour(cr, pressed ? Palette::kAccent : Palette::kCaption);
    cairo_fill(cr);
}

void PaintPlusMinusButton(cairo_t* cr, Box b, bool plus, bool pressed)
{
    PaintButtonFace(cr, b, pressed);
    const double cx = b.x + b.w / 2;
    const double cy = b.y + b.h / 2 + (pressed ? 1 : 0);
    // The arm is rounded to whole pixels: a 20 wide button gives 5, so a 10 by 2 bar.
    const double arm = std::round(b.w * 0.26);
    const double t = 2.0;
    SetColour(cr, pressed ? Palette::kAccent : Palette::kCaption);
    cairo_rectangle(cr, std::round(cx - arm), std::round(cy - t / 2), 2 * arm, t);
    // The vertical bar joins the same path only for plus, and one fill paints both bars.
    if (plus) cairo_rectangle(cr, std::round(cx - t / 2), std::round(cy - arm), t, 2 * arm);
    cairo_fill(cr);
}

void PaintTabButton(cairo_t* cr, Box b, const std::string& caption, bool active)
{
    // Tabs skip PaintButtonFace and use radius 4. The active tab gets a lighter gradient and a 2
    // pixel accent underline inset 6 pixels from each side.
    FillRounded(cr, b, 4, Palette::kButtonEdge);
    const Box inner{b.x + 1, b.y + 1, b.w - 2, b.h - 2};
    if (active) {
        VerticalGradient(cr, inner, 3, Rgb(0x3d434a), Rgb(0x2b3035));
        cairo_rectangle(cr, inner.x + 6, inner.y + inner.h - 3, inner.w - 12, 2);
        SetColour(cr, Palette::kAccent);
        cairo_fill(cr);
    } else {
        VerticalGradient(cr, inner, 3, Rgb(0x23272b), Rgb(0x1a1d20));
    }
    TextStyle style = CaptionStyle(active ? Palette::kText : Palette::kTextDim, 10.0);
    // Tab captions use wider tracking than other captions and are not fitted to the width.
    style.tracking = 1.0;
    DrawText(cr, caption, {b.x, b.y - 1, b.w, b.h}, style);
}

void PaintPowerLed(cairo_t* cr, Box b, bool lit)
{
    const double cx = b.x + b.w / 2;
    const double cy = b.y + b.h / 2;
    // A dark bezel ring so the off state still reads as a switch.
    cairo_arc(cr, cx, cy, b.w / 2 - 0.5, 0, 2 * M_PI);
    SetColour(cr, Palette::kButtonEdge);
    cairo_fill(cr);
    // The bezel is two discs, half a pixel and one and a half pixels inside half the box width.
    // The LED radius is 0.27 of the width, so 5.4 for a 20 wide box.
    cairo_arc(cr, cx, cy, b.w / 2 - 1.5, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x3a4047));
    cairo_fill(cr);
    PaintLed(cr, cx, cy, b.w * 0.27, lit, Palette::kAccent);
}

} // namespace Morvane::Artwork
