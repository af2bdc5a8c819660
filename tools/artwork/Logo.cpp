/*
 * Paints artwork with cairo: the product logo, a credits block, a round web button and text
 * badges. The logo is built in stages. PaintMask paints a polygon plate with a rim, a brow band, a
 * crease and a clipped wave. PaintProductLogo then switches to the CLEAR operator to punch the two
 * eye triangles out of what is already on the surface, and strokes their edges, so anything
 * composited beneath the image shows through the holes. All drawing goes through the shared Paint
 * helpers and Palette colours. PaintProductLogo saves and restores cr; the other painters leave
 * the source and line width they set.
 */
#include "tools/artwork/Logo.h"

#include "tools/artwork/Palette.h"

#include <cmath>
#include <vector>

namespace Morvane::Artwork {
namespace {

struct Point {
    double x, y;
};

// Adds a closed outline as a new sub-path without painting it, so callers can add several shapes
// and cover them with one fill or stroke. new_sub_path keeps the first vertex from joining a point
// left by an earlier path.
void Polygon(cairo_t* cr, const std::vector<Point>& points)
{
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
    // Closing the path adds the edge back to the first vertex, so a stroke gets a proper join
    // there instead of two butt ends.
    cairo_close_path(cr);
}

// Eye rectangles in logo coordinates (the logo stands at 5, 50 in the window;
// the eyes at 188, 186 - 260, 220 and 320, 186 - 392, 220).
constexpr double kEyeTop = 136;
constexpr double kEyeBottom = 170;
// Each bound is the window coordinate minus the logo origin: 188 - 5 = 183 and 260 - 5 = 255 for
// the left eye, and 186 - 50 = 136 and 220 - 50 = 170 for the top and bottom.
constexpr double kLeftEyeL = 183;
constexpr double kLeftEyeR = 255;
constexpr double kRightEyeL = 315;
constexpr double kRightEyeR = 387;

// Only adds the two triangles to the path. PaintProductLogo calls it twice because cairo_fill
// consumes the path before the edges are stroked. The left slit spans x 186 to 248 and y 142 to
// 167, with its right angle at the lower left.
void EyeSlits(cairo_t* cr)
{
    // Each slit lies inside the triangle that its eye fills.
    Polygon(cr, {{kLeftEyeL + 3, kEyeTop + 6}, {kLeftEyeR - 7, kEyeBottom - 3}, {kLeftEyeL + 3, kEyeBottom - 3}});
    // Mirrors the left slit, with the right angle at the lower right: x runs from 315 + 7 = 322 to
    // 387 - 3 = 384.
    Polygon(cr, {{kRightEyeR - 3, kEyeTop + 6}, {kRightEyeR - 3, kEyeBottom - 3}, {kRightEyeL + 7, kEyeBottom - 3}});
}

// The ten corners are mirrored about x = 285; for example, 175 and 395 each lie 110 from it. The
// brow band and crease use the same axis. The outline runs from y 62 to 292, the span the plate
// gradient covers.
std::vector<Point> MaskOutline()
{
    return {{175, 62},  {395, 62},  {455, 100}, {445, 190}, {400, 258},
            {330, 292}, {240, 292}, {170, 258}, {125, 190}, {115, 100}};
}

void PaintMask(cairo_t* cr)
{
    const auto outline = MaskOutline();
    // Rim, then the plate lit from above.
    Polygon(cr, outline);
    // The rim is stroked before the fill, and stroke_preserve keeps the path for that fill. The
    // fill then covers the inner half of the 6-pixel line, so about 3 pixels of rim show outside
    // the plate.
    SetColour(cr, Rgb(0x08090a));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient spans the outline's full height, so the 0.45 stop falls at 62 + 0.45 × 230 ≈
    // 165.
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 62, 0, 292);
    cairo_pattern_add_color_stop_rgb(plate, 0, 0x55 / 255.0, 0x5c / 255.0, 0x65 / 255.0);
    cairo_pattern_add_color_stop_rgb(plate, 0.45, 0x2c / 255.0, 0x31 / 255.0, 0x37 / 255.0);
    cairo_pattern_add_color_stop_rgb(plate, 1, 0x17 / 255.0, 0x19 / 255.0, 0x1c / 255.0);
    cairo_set_source(cr, plate);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so destroying it after the fill
    // only drops this function's reference.
    cairo_pattern_destroy(plate);

    // Brow ridge and a centre crease.
    Polygon(cr, {{150, 112}, {285, 128}, {420, 112}, {412, 124}, {285, 140}, {158, 124}});
    // At 85% opacity the brow band darkens the plate but lets its shading through.
    SetColour(cr, Rgb(0x101214, 0.85));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Rgb(0x6a727c, 0.6));
    // The crease runs on the symmetry axis, from just below the outline's top edge at 62 down to
    // 122.
    cairo_move_to(cr, 285, 70);
    cairo_line_to(cr, 285, 122);
    cairo_stroke(cr);

    // A clipped wave across the jaw: the product in one line.
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Palette::kAccent);
    // 201 samples from t = 0 to 1 step x from 185 to 385 one pixel at a time, and t × 4π gives two
    // full sine periods.
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const double x = 185 + t * 200;
        double y = std::sin(t * 4 * M_PI) * 1.8;
        // Scaling by 1.8 and clamping to ±1 flattens each crest into a plateau, because the sine
        // passes 1 / 1.8 ≈ 0.56 well before its peak.
        y = std::max(-1.0, std::min(1.0, y));
        // 222 - y × 14 keeps the wave between y 208 and 236, with positive values drawn upward.
        if (i == 0)
            cairo_move_to(cr, x, 222 - y * 14);
        else
            cairo_line_to(cr, x, 222 - y * 14);
    }
    cairo_stroke(cr);
}

} // namespace

// The save and the final restore undo the clip, operator, source and line width. The mask must be
// painted before the CLEAR pass, since CLEAR only empties pixels that are already drawn. On a
// surface with an alpha channel the slits become fully transparent.
void PaintProductLogo(cairo_t* cr, int width, int height)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    PaintMask(cr);
    // Cut the slits so the eyes beneath show through.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    EyeSlits(cr);
    cairo_fill(cr);
    // Switching back to OVER before the edge stroke makes the black 1.5-pixel line paint normally.
    // Half of it lies inside the cleared slit.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Rgb(0x000000));
    EyeSlits(cr);
    cairo_stroke(cr);

    // Both text rows sit below the mask, which ends at y 292, and are centred across the full
    // width.
    DrawText(cr, "SKARN::FX", {0, 300, static_cast<double>(width), 48},
             {Face::SansBold, 50, Palette::kText, Align::Centre, 3.0});
    DrawText(cr, "M O R V A N E", {0, 350, static_cast<double>(width), 20},
             {Face::SansBold, 13, Palette::kTitle, Align::Centre, 1.0});
    cairo_restore(cr);
}

// Lays out centred lines at fixed offsets from the top, so the block occupies y 6 to 132 whatever
// height is passed.
void PaintCredits(cairo_t* cr, int width, int /*height*/)
{
    const double w = width;
    const TextStyle head{Face::SansBold, 14, Palette::kText, Align::Centre, 1.0};
    const TextStyle line{Face::Sans, 12, Palette::kTextDim, Align::Centre};
    DrawText(cr, "SKARN::FX 1.7.1.4152 FREE", {0, 6, w, 20}, head);
    // A 120-pixel rule centred on the width: it starts at w / 2 - 60.
    cairo_rectangle(cr, w / 2 - 60, 34, 120, 1);
    SetColour(cr, Palette::kAccentDeep);
    cairo_fill(cr);
    DrawText(cr, "Multi-stage distortion for VST 3 and VST 2 hosts", {0, 46, w, 18}, line);
    DrawText(cr, "Sound, code and artwork by Morvane", {0, 68, w, 18}, line);
    DrawText(cr, "Free/Limited Version", {0, 90, w, 18}, line);
    DrawText(cr, "GNU General Public License, version 3 or later", {0, 116, w, 16},
             {Face::Sans, 10, Rgb(0x6c747d), Align::Centre});
}

void PaintWebButton(cairo_t* cr, int width, int height)
{
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    // The 6-pixel margin leaves room for the shadow. For a 60 × 60 button r = 24, and the shadow
    // (radius 26, centre lowered by 1.5) reaches y 57.5.
    const double r = std::min(width, height) / 2.0 - 6;
    // Three discs are painted back to front: a half-transparent shadow, the edge ring one pixel
    // wider than the face, then the gradient face.
    cairo_arc(cr, cx, cy + 1.5, r + 2, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x000000, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
    SetColour(cr, Palette::kButtonEdge);
    cairo_fill(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(face, 0, 0x4a / 255.0, 0x51 / 255.0, 0x59 / 255.0);
    cairo_pattern_add_color_stop_rgb(face, 1, 0x24 / 255.0, 0x28 / 255.0, 0x2d / 255.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);

    // A globe of meridians and parallels.
    const double g = r * 0.52;
    // The globe is 0.52 r across and raised by 0.16 r, which leaves room for the label. With r =
    // 24 the globe ends near cy + 8.6, and the label box starts at cy + 10.8.
    const double gy = cy - r * 0.16;
    cairo_set_line_width(cr, 2);
    SetColour(cr, Palette::kAccent);
    cairo_arc(cr, cx, gy, g, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.4);
    // The scale squeezes only the ellipse path into a meridian 0.45 as wide. The restore brings
    // back the matrix before the stroke, so the pen stays round; the path is not part of the saved
    // state and survives the restore.
    cairo_save(cr);
    cairo_translate(cr, cx, gy);
    cairo_scale(cr, 0.45, 1.0);
    cairo_arc(cr, 0, 0, g, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, gy - g);
    cairo_line_to(cr, cx, gy + g);
    cairo_move_to(cr, cx - g, gy);
    cairo_line_to(cr, cx + g, gy);
    for (double k : {-0.55, 0.55}) {
        const double y = gy + g * k;
        // The half-width g × √(1 − k²) puts each parallel's ends on the circle; for k = 0.55 it is
        // about 0.835 g.
        const double half = g * std::sqrt(1 - k * k);
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
    }
    cairo_stroke(cr);
    DrawText(cr, "WEB", {cx - r, cy + r * 0.45, 2 * r, 14}, {Face::SansBold, 11, Palette::kText, Align::Centre, 2.0});
}

// The badge is inset 2 pixels inside b. With a caption, the main text takes the top 68% of the
// inner height. Its size starts at 62% of that area and FitSize shrinks it to the width minus 10.
// For b.h = 40, inner.h is 36, textH is 24.48 and the starting size is about 15.2.
void PaintBadge(cairo_t* cr, Box b, const std::string& text, const std::string& caption)
{
    const Box inner{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
    FillRounded(cr, inner, 5, Rgb(0x101214, 0.85));
    StrokeRounded(cr, inner, 5, 1.5, Palette::kTextDim);
    const double textH = caption.empty() ? inner.h : inner.h * 0.68;
    TextStyle big{Face::SansBold, textH * 0.62, Palette::kText, Align::Centre, 1.0};
    big.size = FitSize(cr, text, big, inner.w - 10);
    DrawText(cr, text, {inner.x, inner.y, inner.w, textH}, big);
    if (!caption.empty()) {
        TextStyle small{Face::SansBold, 8, Palette::kTitle, Align::Centre, 1.2};
        small.size = FitSize(cr, caption, small, inner.w - 8);
        // The caption box starts 3 pixels above the bottom of the text area so the two lines sit
        // close together.
        DrawText(cr, caption, {inner.x, inner.y + textH - 3, inner.w, inner.h - textH}, small);
    }
}

} // namespace Morvane::Artwork
