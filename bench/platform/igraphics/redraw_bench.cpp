/*
 * Measures editor drawing on a synthetic 580×750 editor built from generated PNGs and, when the
 * embedded images are linked, on the module's own artwork. Editor installs eight test images. It
 * then adds a background, a bitmap and 37 groups of label, knob, value text and switch, and draws
 * once. BM_FullRedraw marks one control dirty before each timed tick. BM_IdleTick times ticks with
 * nothing marked. The full-redraw benchmarks report the control count.
 */
#include "TestImages.h"
#include "platform/igraphics/BitmapCache.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Morvane::Testing;

namespace {

// Knob strips with a round face on transparency, like the editor's.
std::vector<unsigned char> KnobStrip(int size, int frames)
{
    // Frames are stacked vertically: y / size is the frame index and y % size the row within it.
    // Pixels outside a circle of radius r - 1 around the frame's centre are fully transparent.
    // Inside, the grey level rises by one per frame from 0x30, so frame 127 is 0x30 + 127 = 0xAF.
    return EncodePng(size, size * frames, [size](int x, int y) -> std::uint32_t {
        const int r = size / 2, dx = x - r, dy = y % size - r;
        if (dx * dx + dy * dy > (r - 1) * (r - 1)) return 0;
        return 0xFF000000u | static_cast<std::uint32_t>((y / size) * 0x010101 + 0x303030);
    });
}

struct Editor {
    TestImageTable images;
    std::unique_ptr<IGraphics> graphics;
    IControl* touched = nullptr;

    Editor()
    {
        // An opaque 64-level pattern: ((x ^ y) & 63) is copied into all three colour channels.
        images.Add(1, "bg.png", EncodePng(580, 750, [](int x, int y) {
                       return 0xFF000000u | static_cast<std::uint32_t>(((x ^ y) & 63) * 0x010101);
                   }));
        images.Add(2, "controls.png",
                   EncodePng(580, 670, [](int x, int y) { return (x / 20 + y / 20) % 3 ? 0xE0202428u : 0x00000000u; }));
        images.Add(3, "knob50.png", KnobStrip(50, 128));
        images.Add(4, "knob35.png", KnobStrip(35, 128));
        images.Add(5, "knob30.png", KnobStrip(30, 128));
        images.Add(6, "switch.png", EncodePng(48, 40, [](int, int y) { return y < 20 ? 0xFF404040u : 0xFF40C040u; }));
        images.Add(7, "display.png", EncodePng(140, 140, [](int, int) { return 0xFF101010u; }));
        images.Add(8, "handle.png", EncodePng(17, 13, [](int, int) { return 0xFFA0A0A0u; }));
        // Installed after the last Add and before the first LoadResourceBitmap call below.
        images.Install();

        graphics = std::make_unique<IGraphics>(nullptr, 580, 750, 25);
        IGraphics& g = *graphics;
        g.InsertBackground(g.LoadResourceBitmap(1, "bg.png"));
        g.AddControl(new IBitmapControl(0, 43, g.LoadResourceBitmap(2, "controls.png")));
        // The 128 passed with each strip matches the 128 frames KnobStrip stacked into it, just as
        // the switch passes 2 for its two 20-pixel halves.
        const IBitmap knobs[] = {g.LoadResourceBitmap(3, "knob50.png", 128), g.LoadResourceBitmap(4, "knob35.png", 128),
                                 g.LoadResourceBitmap(5, "knob30.png", 128)};
        const IBitmap sw = g.LoadResourceBitmap(6, "switch.png", 2);
        const IText label(13, IColor(255, 255, 255, 255), "Arial", IText::Style::Normal, IText::Align::Center, 0,
                          IText::Quality::NonAntiAliased);
        // 148 more controls: 37 knobs, each with a label, a value text and a switch.
        for (int i = 0; i < 37; ++i) {
            // Nine knobs per row, 60 px apart, with 130 px between rows; for example, knob 10 sits
            // at x = 20 + 60 = 80, y = 60 + 130 = 190.
            const int x = 20 + (i % 9) * 60, y = 60 + (i / 9) * 130;
            auto* knob = new IKnobMultiControl(x, y + 16, i, knobs[i % 3]);
            // 7 and 37 are coprime, so i * 7 % 37 visits each of 0..36 exactly once and the 37
            // knobs get 37 distinct values spread over 0..1.
            knob->SetValue((i * 7 % 37) / 36.0);
            g.AddControl(new ITextControl(IRect(x - 5, y, x + 55, y + 16), label, "Label"));
            g.AddControl(knob);
            auto* value = new ITextControl(IRect(x - 5, y + 70, x + 55, y + 86), label, "");
            char text[32];
            std::snprintf(text, sizeof text, "%3.1fdB", -24.0 + i);
            value->SetText(text);
            g.AddControl(value);
            g.AddControl(new ISwitchControl(x, y + 90, 40 + i, sw));
        }
        // The control at index 10 is the one dirtied again before every timed tick.
        touched = g.GetControl(10);
        // One full draw here, so every benchmark starts from a drawn editor.
        g.Redraw();
    }
};

void BM_FullRedraw(benchmark::State& state)
{
    Editor editor;
    IGraphics& g = *editor.graphics;
    for (auto _ : state) {
        // Dirtying the same control before each tick gives every timed OnTick one control to
        // redraw.
        editor.touched->MarkDirty(false);
        benchmark::DoNotOptimize(g.OnTick());
    }
    state.counters["controls"] = g.NControls();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IdleTick(benchmark::State& state)
{
    Editor editor;
    IGraphics& g = *editor.graphics;
    // A first tick outside the timed loop handles anything still pending from construction, so the
    // loop times only the ticks after it.
    g.OnTick();
    for (auto _ : state) benchmark::DoNotOptimize(g.OnTick());
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

#ifdef SKARN_HAVE_EMBEDDED_IMAGES

// The module's own artwork: both backgrounds, three tab buttons, then knobs with
// their labels and value texts, switches and displays up to 150 controls.
void BM_FullRedrawEmbeddedArtwork(benchmark::State& state)
{
    // Switches image lookup to the module's embedded images, so the ids below refer to its
    // artwork.
    Morvane::Testing::UseModuleImages();
    IGraphics g(nullptr, 580, 750, 25);
    g.InsertBackground(g.LoadResourceBitmap(10005, "GUI_background_FREE.png"));
    g.AddControl(new IBitmapControl(0, 43, g.LoadResourceBitmap(10006, "Controls_Background_FREE.png")));
    for (int i = 0; i < 3; ++i)
        g.AddControl(new ISwitchControl(170 + 80 * i, 705, -1, g.LoadResourceBitmap(1025 + i, "tab.png", 2)));
    const int knobIds[] = {3033, 3032, 3025, 3001, 3006, 3003, 3014, 3022};
    const IText label(13, IColor(255, 255, 255, 255), "Arial", IText::Style::Normal, IText::Align::Center, 0,
                      IText::Quality::NonAntiAliased);
    for (int i = 0; i < 35; ++i) {
        // Nine knobs per row, 58 px apart, with 150 px between rows, so the 35 knobs fill three
        // full rows plus eight in a fourth.
        const int x = 30 + (i % 9) * 58, y = 80 + (i / 9) * 150;
        auto* knob = new IKnobMultiControl(x, y + 16, i, g.LoadResourceBitmap(knobIds[i % 8], "knob.png", 128));
        knob->SetValue((i * 7 % 37) / 36.0);
        g.AddControl(new ITextControl(IRect(x - 5, y, x + 55, y + 16), label, "Label"));
        g.AddControl(knob);
        g.AddControl(new ITextControl(IRect(x - 5, y + 70, x + 55, y + 86), label, "-12.0dB"));
        g.AddControl(new ISwitchControl(x, y + 90, 45 + i % 10, g.LoadResourceBitmap(1028, "switch.png", 2)));
    }
    g.AddControl(new IBitmapControl(30, 625, g.LoadResourceBitmap(2007, "info_display.png")));
    g.AddControl(new IBitmapControl(227, 266, g.LoadResourceBitmap(2001, "curve.png")));
    g.AddControl(new IBitmapControl(61, 436, g.LoadResourceBitmap(2008, "preset.png")));
    g.AddControl(new ITextControl(IRect(405, 650, 555, 666), label, "MAX LEVEL: -oo dB"));
    g.AddControl(new IBitmapControl(20, 705, g.LoadResourceBitmap(10011, "x64.png")));
    IControl* touched = g.GetControl(10);
    g.Redraw();
    for (auto _ : state) {
        touched->MarkDirty(false);
        benchmark::DoNotOptimize(g.OnTick());
    }
    state.counters["controls"] = g.NControls();
}
BENCHMARK(BM_FullRedrawEmbeddedArtwork)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

#endif

} // namespace
