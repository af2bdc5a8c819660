/*
 * Maps each catalogue image id to a painter and renders that image into a new cairo surface.
 * Painters are closures built by small factories that capture captions, colours or waveform
 * functions by value. When called, a painter receives the context and the catalogue row with its
 * width, height and frame count. Multi-frame buttons split the image into equal frames stacked top
 * to bottom and paint each one through ForEachFrame, while knobs hand the whole strip to
 * PaintKnobStrip. PaintImage builds the lookup table on first use, picks the painter by id and
 * falls back to PaintPlaceholder for ids not in the table.
 */
#include "tools/artwork/Artwork.h"

#include "tools/artwork/Button.h"
#include "tools/artwork/Display.h"
#include "tools/artwork/Knob.h"
#include "tools/artwork/Logo.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Panel.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Morvane::Artwork {
namespace {

using Painter = std::function<void(cairo_t*, const Resources::ImageSpec&)>;

// Height of one frame in a vertical strip, found by integer division: a 60 pixel image with 3
// frames gives 20. A frame count of zero or less returns the whole height instead of dividing by
// it.
int FrameHeight(const Resources::ImageSpec& s)
{
    return s.frames > 0 ? s.height / s.frames : s.height;
}

Painter Knob(KnobLook look = {})
{
    // Knob strips are painted as frames of width by width, so the row's height is not read here. A
    // 40 wide row with 11 frames fills 440 rows, and any frame past the surface's height falls
    // outside it.
    return [look](cairo_t* cr, const Resources::ImageSpec& s) { PaintKnobStrip(cr, s.width, s.frames, look); };
}

Painter CentredKnob(Colour arc = Palette::kAccent)
{
    KnobLook look;
    look.centred = true;
    look.arc = arc;
    // A centred knob's value arc grows from the top in either direction instead of from the lower
    // left.
    return Knob(look);
}

Painter LabelledKnob(std::vector<std::string> labels)
{
    KnobLook look;
    look.stepLabels = std::move(labels);
    return Knob(look);
}

Painter GlyphKnob(std::vector<StepGlyph> glyphs)
{
    KnobLook look;
    look.stepGlyphs = std::move(glyphs);
    return Knob(look);
}

Painter PushButton(std::string caption)
{
    return [caption](cairo_t* cr, const Resources::ImageSpec& s) {
        // Frame 1 is drawn pressed; frame 0 and any frame other than 1 are drawn up.
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                     [&](cairo_t* c, Box b, int f) { PaintCaptionButton(c, b, caption, f == 1); });
    };
}

Painter LedSwitch(std::string caption, Colour led = Palette::kAccent)
{
    return [caption, led](cairo_t* cr, const Resources::ImageSpec& s) {
        // Frame 1 is the lit state; the LED colour defaults to the accent.
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                     [&](cairo_t* c, Box b, int f) { PaintLedButton(c, b, caption, f == 1, led); });
    };
}

Painter StateSwitch(std::vector<std::string> captions)
{
    return [captions](cairo_t* cr, const Resources::ImageSpec& s) {
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames, [&](cairo_t* c, Box b, int f) {
            // Captions are picked by frame index, and the same index marks the active pip, so the
            // list needs an entry for every frame of the row.
            PaintStateButton(c, b, captions[static_cast<std::size_t>(f)], f, s.frames);
        });
    };
}

Painter Arrow(bool right)
{
    return [right](cairo_t* cr, const Resources::ImageSpec& s) {
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                     [&](cairo_t* c, Box b, int f) { PaintArrowButton(c, b, right, f == 1); });
    };
}

Painter PlusMinus(bool plus)
{
    return [plus](cairo_t* cr, const Resources::ImageSpec& s) {
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                     [&](cairo_t* c, Box b, int f) { PaintPlusMinusButton(c, b, plus, f == 1); });
    };
}

Painter Tab(std::string caption)
{
    return [caption](cairo_t* cr, const Resources::ImageSpec& s) {
        ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                     [&](cairo_t* c, Box b, int f) { PaintTabButton(c, b, caption, f == 1); });
    };
}

Painter Whole(std::function<void(cairo_t*, Box)> paint)
{
    return [paint](cairo_t* cr, const Resources::ImageSpec& s) {
        // Whole hands single-frame art one box covering the full image.
        paint(cr, {0, 0, static_cast<double>(s.width), static_cast<double>(s.height)});
    };
}

Painter Sized(std::function<void(cairo_t*, int, int)> paint)
{
    // Sized passes the integer width and height for painters that work in pixels rather than
    // boxes.
    return [paint](cairo_t* cr, const Resources::ImageSpec& s) { paint(cr, s.width, s.height); };
}

// Waveform pictures for the stepped waveform knobs, y in 0 .. 1.
double Sine(double t)
{
    return 0.5 + 0.5 * std::sin(2 * M_PI * t);
}
double Pulse(double t)
{
    // High for the first half and low for the second: one square cycle.
    return t < 0.5 ? 0.95 : 0.05;
}
double Saw(double t)
{
    // Rises linearly from 0.05 to 0.95 across the box.
    return 0.05 + 0.9 * t;
}
double Sine2(double t)
{
    // Two full sine cycles across the box.
    return 0.5 + 0.5 * std::sin(4 * M_PI * t);
}
double Sine3(double t)
{
    const double x = 2 * M_PI * t;
    // Sines of one, two and four cycles are summed, divided by 2.2 to scale the sum down, and
    // centred on 0.5.
    return 0.5 + 0.5 * (std::sin(4 * x) + std::sin(2 * x) - std::sin(x)) / 2.2;
}
double SineBump(double t)
{
    // A single half-sine hump from 0.05 up to 0.95 at t = 0.5.
    return 0.05 + 0.9 * std::sin(M_PI * t);
}
double TriangleBump(double t)
{
    // Rises linearly to 0.95 at t = 0.5 and falls back symmetrically, so t = 0.25 gives 0.5.
    return 0.05 + 0.9 * (t < 0.5 ? 2 * t : 2 - 2 * t);
}
double PulseBump(double t)
{
    // High only between t = 0.05 and 0.5, which leaves a short low lead-in before the pulse.
    return t > 0.05 && t < 0.5 ? 0.95 : 0.05;
}

const std::map<int, Painter>& Painters()
{
    // Built once, on the first call, as a function-local static and reused afterwards. Each key is
    // a catalogue image id, and any id not listed here falls through to the placeholder in
    // PaintImage. Ids that share a factory call still hold separate closures.
    static const std::map<int, Painter> painters = {
        {1000, LedSwitch("BYPASS", Palette::kRed)},
        {1001, StateSwitch({"STEREO", "INV ST", "L+R", "L / L", "R / R"})},
        {1004, LedSwitch("FREEZE", Palette::kIce)},
        {1005,
         [](cairo_t* cr, const Resources::ImageSpec& s) {
             // The frame index is passed straight through as the draw mode, so frames 0, 1 and 2
             // show the three modes.
             ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                          [](cairo_t* c, Box b, int f) { PaintDrawModeButton(c, b, f); });
         }},
        {1007, LedSwitch("INPUT")},
        {1008, PushButton("INTERP")},
        {1009, LedSwitch("INVERT")},
        {1010, LedSwitch("LIMIT")},
        {1012, PushButton("LOAD")},
        {1013, PushButton("MODE")},
        {1014, Arrow(true)},
        {1015, LedSwitch("OUTPUT")},
        {1016, LedSwitch("OVERS.")},
        {1018, StateSwitch({"BOTH", "POS", "NEG"})},
        {1019, Arrow(false)},
        {1021, PushButton("RESET")},
        {1022, PushButton("RESTORE")},
        {1024, PushButton("SAVE")},
        {1025, Tab("ABOUT")},
        {1026, Tab("PLUG-IN")},
        {1027, Tab("SCOPE")},
        {1028,
         [](cairo_t* cr, const Resources::ImageSpec& s) {
             // Only frame 1 lights the LED; frame 0 shows it off.
             ForEachFrame(cr, s.width, FrameHeight(s), s.frames,
                          [](cairo_t* c, Box b, int f) { PaintPowerLed(c, b, f == 1); });
         }},
        {2001, Whole(PaintCurveDisplay)},
        {2002, Whole(PaintSignalPreview)},
        {2003, Whole([](cairo_t* cr, Box b) { PaintMenuFace(cr, b, true); })},
        {2005, Whole([](cairo_t* cr, Box b) { PaintInset(cr, b, 3); })},
        {2006, Whole([](cairo_t* cr, Box b) { PaintMenuFace(cr, b, false); })},
        {2007, Whole(PaintInfoDisplay)},
        {2008, Whole([](cairo_t* cr, Box b) { PaintMenuFace(cr, b, true); })},
        {2011, Whole(PaintScopeDisplay)},
        {2012, Whole([](cairo_t* cr, Box b) { PaintInset(cr, b, 3); })},
        {3001, Knob()},
        {3002, CentredKnob()},
        {3003, Knob()},
        {3004, Knob()},
        {3006, Knob()},
        {3007, Knob()},
        {3008, Knob()},
        {3009, CentredKnob()},
        {3010, GlyphKnob({SineBump, TriangleBump, PulseBump})},
        {3013, CentredKnob(Rgb(0xffff00))},
        {3014, CentredKnob(Rgb(0xff2a1a))},
        {3015, CentredKnob(Rgb(0xff8a24))},
        {3016, Knob()},
        {3017, LabelledKnob({"SLOW", "MED", "FAST"})},
        {3022, Knob()},
        {3023, LabelledKnob({"OFF", "1/16", "1/8", "1/4", "1/2", "1x", "2x", "4x", "8x", "16x"})},
        {3024, Knob()},
        {3025, Knob()},
        {3026, GlyphKnob({Sine, Pulse, Saw, Sine2, Sine3})},
        {3030, CentredKnob()},
        {3031, Knob()},
        {3032, Knob()},
        {3033, Knob()},
        {4000, Whole(PaintSliderTrack)},
        {4001, Whole(PaintSliderHandle)},
        {5000, StateSwitch({"QUIET", "LOUD", "SINE"})},
        {5001, PlusMinus(false)},
        {5002, PushButton("NEXT")},
        {5003, PlusMinus(true)},
        {10002, Sized(PaintCredits)},
        {10003, Sized(PaintWebButton)},
        {10004, Sized(PaintProductLogo)},
        {10005, Sized(PaintWindowBackground)},
        {10006, Sized(PaintControlsBackground)},
        {10009, Whole([](cairo_t* cr, Box b) { PaintBadge(cr, b, "VST 2", "PLUG-IN FORMAT"); })},
        {10010, Whole([](cairo_t* cr, Box b) { PaintBadge(cr, b, "VST 3", "PLUG-IN FORMAT"); })},
        {10011, Whole([](cairo_t* cr, Box b) { PaintBadge(cr, b, "64-BIT", ""); })},
    };
    return painters;
}

} // namespace

cairo_surface_t* PaintImage(const Resources::ImageSpec& spec)
{
    // A new ARGB32 image surface starts fully transparent, so anything a painter leaves untouched
    // stays see-through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    const auto& painters = Painters();
    const auto it = painters.find(spec.id);
    if (it != painters.end())
        it->second(cr, spec);
    else
        PaintPlaceholder(cr, {0, 0, static_cast<double>(spec.width), static_cast<double>(spec.height)}, spec.id);
    // Only the surface is returned, so the context is destroyed here. The caller owns the surface
    // and releases it with cairo_surface_destroy.
    cairo_destroy(cr);
    // Flushing completes pending drawing so the caller can read the pixel data directly.
    cairo_surface_flush(surface);
    return surface;
}

} // namespace Morvane::Artwork
