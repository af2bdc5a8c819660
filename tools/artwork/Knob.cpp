/*
 * Paints knob film strips: one square frame per position, stacked top to bottom, with the knob
 * turned to that frame's position. PaintKnobStrip clips and translates to each frame and calls
 * PaintFrame, which derives a Geometry from the size and picks one of two looks. A continuous knob
 * gets a track, a value arc from the start or the top, the cap and a long pointer. A knob whose
 * look has labels or glyphs is stepped: it gets one dot per frame around the rim, a larger cap
 * with a short pointer, and the frame's glyph or label inside the cap.
 */
#include "tools/artwork/Knob.h"

#include "tools/artwork/Palette.h"

#include <algorithm>
#include <cmath>

namespace Morvane::Artwork {
namespace {

constexpr double kSweepDegrees = 300.0;

// Angle in cairo's frame (0 = right, clockwise) for a knob position 0..1.
double AngleFor(double position)
{
    // Position 0 sits 150 degrees left of the top and position 1 sits 150 degrees right;
    // subtracting 90 turns top into cairo's angle. Position 0 gives -240 degrees, 0.5 gives -90
    // (straight up) and 1 gives 60.
    const double fromTop = -kSweepDegrees / 2 + kSweepDegrees * position;
    return (fromTop - 90.0) * M_PI / 180.0;
}

struct Geometry {
    double c;     // centre
    double arcR;  // radius of the track and value arc
    double arcW;  // width of the track
    double bodyR; // radius of the knob cap
    double lineW; // pointer width
};

Geometry GeometryFor(int size, bool stepped)
{
    Geometry g;
    g.c = size / 2.0;
    // Track and pointer widths scale with size but never drop below 2 pixels. For size 40, arcW is
    // 3 and lineW is 2.4, and the continuous look then gets arcR 18 and bodyR 14.5.
    g.arcW = std::max(2.0, size * 0.075);
    g.lineW = std::max(2.0, size * 0.06);
    if (stepped) {
        // No track: the step dots sit at the rim and the cap grows to hold the
        // step's name.
        g.arcR = size / 2.0 - g.arcW * 0.75 - 0.3;
        // For size 40 the stepped look gets arcR 17.45 and bodyR 14.6, a cap slightly larger than
        // the continuous 14.5.
        g.bodyR = size / 2.0 - g.arcW * 1.6 - 0.6;
        return g;
    }
    g.arcR = size / 2.0 - g.arcW / 2 - 0.5;
    // The cap leaves a gap inside the track of 5% of the size, at least 1.5 pixels.
    g.bodyR = g.arcR - g.arcW / 2 - std::max(1.5, size * 0.05);
    return g;
}

void PaintTrack(cairo_t* cr, const Geometry& g)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, g.arcW);
    SetColour(cr, Palette::kKnobTrack);
    cairo_arc(cr, g.c, g.c, g.arcR, AngleFor(0), AngleFor(1));
    cairo_stroke(cr);
}

void PaintValueArc(cairo_t* cr, const Geometry& g, double position, bool centred, Colour colour)
{
    const double from = centred ? 0.5 : 0.0;
    // No arc is drawn when the knob rests at its start, which also skips a zero-length arc; the
    // tolerance absorbs rounding in frame / (frames - 1).
    if (std::abs(position - from) < 1e-9) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, g.arcW);
    SetColour(cr, colour);
    // On a centred knob, positions below the centre draw counter-clockwise from the top, so
    // position 0.25 draws from the top back toward the lower left.
    if (position > from)
        cairo_arc(cr, g.c, g.c, g.arcR, AngleFor(from), AngleFor(position));
    else
        cairo_arc_negative(cr, g.c, g.c, g.arcR, AngleFor(from), AngleFor(position));
    cairo_stroke(cr);
}

void PaintCentreMark(cairo_t* cr, const Geometry& g)
{
    // A notch in the track at the top shows where a centred knob is neutral.
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Palette::kTextDim);
    // The notch spans the track's full width at the top.
    cairo_move_to(cr, g.c, g.c - g.arcR - g.arcW / 2);
    cairo_line_to(cr, g.c, g.c - g.arcR + g.arcW / 2);
    cairo_stroke(cr);
}

void PaintBody(cairo_t* cr, const Geometry& g)
{
    // Drop shadow, then the cap lit from the upper left.
    cairo_arc(cr, g.c, g.c + 0.8, g.bodyR + 0.6, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x000000, 0.55));
    cairo_fill(cr);

    cairo_pattern_t* p =
        cairo_pattern_create_radial(g.c - g.bodyR * 0.45, g.c - g.bodyR * 0.55, 0, g.c, g.c, g.bodyR * 1.05);
    const Colour hi = Palette::kKnobLight;
    const Colour lo = Palette::kKnobDark;
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, g.c, g.c, g.bodyR, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    cairo_set_line_width(cr, 1.0);
    // The dark rim line is inset half a pixel so the one-pixel stroke stays inside the cap.
    cairo_arc(cr, g.c, g.c, g.bodyR - 0.5, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x0a0b0c, 0.9));
    cairo_stroke(cr);
}

void PaintPointer(cairo_t* cr, const Geometry& g, double position, double from, double to)
{
    const double a = AngleFor(position);
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A dark outline keeps the pointer visible on the lit side of the cap.
    cairo_set_line_width(cr, g.lineW + 1.5);
    SetColour(cr, Rgb(0x000000, 0.6));
    // from and to are fractions of the cap radius. The dark outline is 1.5 wider and drawn first,
    // so the pointer colour covers its middle.
    cairo_move_to(cr, g.c + ca * g.bodyR * from, g.c + sa * g.bodyR * from);
    cairo_line_to(cr, g.c + ca * g.bodyR * to, g.c + sa * g.bodyR * to);
    cairo_stroke(cr);
    cairo_set_line_width(cr, g.lineW);
    SetColour(cr, Palette::kPointer);
    cairo_move_to(cr, g.c + ca * g.bodyR * from, g.c + sa * g.bodyR * from);
    cairo_line_to(cr, g.c + ca * g.bodyR * to, g.c + sa * g.bodyR * to);
    cairo_stroke(cr);
}

void PaintStepDots(cairo_t* cr, const Geometry& g, int steps, int active)
{
    for (int i = 0; i < steps; ++i) {
        // Dots are spread evenly over the sweep, and a single step sits at the start. The active
        // dot is larger and drawn in the accent.
        const double a = AngleFor(steps > 1 ? static_cast<double>(i) / (steps - 1) : 0.0);
        const double r = i == active ? g.arcW * 0.75 : g.arcW * 0.45;
        cairo_arc(cr, g.c + std::cos(a) * g.arcR, g.c + std::sin(a) * g.arcR, r, 0, 2 * M_PI);
        SetColour(cr, i == active ? Palette::kAccent : Palette::kKnobLight);
        cairo_fill(cr);
    }
}

void PaintGlyph(cairo_t* cr, const Geometry& g, const StepGlyph& glyph)
{
    // The glyph box is 1.25 cap radii wide and 0.8 high, centred on the cap. y0 is its bottom
    // edge, and glyph values are subtracted because cairo's y grows downward.
    const double w = g.bodyR * 1.25;
    const double h = g.bodyR * 0.8;
    const double x0 = g.c - w / 2;
    const double y0 = g.c + h / 2;
    cairo_set_line_width(cr, std::max(1.2, g.bodyR * 0.13));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Palette::kAccent);
    // 49 samples, with t from 0 to 1 inclusive, drawn as one stroked path.
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double x = x0 + t * w;
        const double y = y0 - glyph(t) * h;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void PaintLabel(cairo_t* cr, const Geometry& g, const std::string& label)
{
    TextStyle style{Face::DejaVuCondensedBold, g.bodyR * 0.8, Palette::kText, Align::Centre};
    // The label starts at 0.8 cap radius, is fitted to 1.9 radii of width, and is centred in a box
    // one radius high around the centre.
    style.size = FitSize(cr, label, style, g.bodyR * 1.9);
    DrawText(cr, label, {g.c - g.bodyR, g.c - g.bodyR * 0.5, g.bodyR * 2, g.bodyR}, style);
}

void PaintFrame(cairo_t* cr, int size, int frame, int frames, const KnobLook& look)
{
    const bool stepped = !look.stepLabels.empty() || !look.stepGlyphs.empty();
    const Geometry g = GeometryFor(size, stepped);
    // Frame f of n maps to f / (n - 1), so frames 0..4 give 0, 0.25, 0.5, 0.75 and 1; a single
    // frame stays at 0.
    const double position = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    if (stepped) {
        // Dots are painted before the cap, and each frame's own index marks the active dot.
        PaintStepDots(cr, g, frames, frame);
        PaintBody(cr, g);
        // The pointer becomes a notch at the rim so the step's name fits inside.
        PaintPointer(cr, g, position, 0.72, 0.98);
        // Glyphs take precedence over labels; a frame beyond both lists gets only the dots, the
        // cap and the notch.
        if (frame < static_cast<int>(look.stepGlyphs.size()))
            PaintGlyph(cr, g, look.stepGlyphs[static_cast<std::size_t>(frame)]);
        else if (frame < static_cast<int>(look.stepLabels.size()))
            PaintLabel(cr, g, look.stepLabels[static_cast<std::size_t>(frame)]);
        return;
    }
    PaintTrack(cr, g);
    PaintValueArc(cr, g, position, look.centred, look.arc);
    // The centre notch is drawn after the value arc so it stays visible over it, and before the
    // cap.
    if (look.centred) PaintCentreMark(cr, g);
    PaintBody(cr, g);
    PaintPointer(cr, g, position, 0.22, 0.96);
}

} // namespace

void PaintKnobStrip(cairo_t* cr, int size, int frames, const KnobLook& look)
{
    // Each frame is size by size at y = f * size. Save, clip and translate confine drawing to that
    // frame, and restore resets the context for the next one.
    for (int f = 0; f < frames; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, f * size, size, size);
        cairo_clip(cr);
        cairo_translate(cr, 0, f * size);
        PaintFrame(cr, size, f, frames, look);
        cairo_restore(cr);
    }
}

} // namespace Morvane::Artwork
