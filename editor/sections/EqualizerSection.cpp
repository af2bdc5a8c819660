#include "dsp/Equalizer.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/base/NumberText.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <cstdio>

namespace Morvane {

namespace {

constexpr int kKnobY = 455;
constexpr int kLabelWidth = 60;
constexpr int kTextHeight = 16;
constexpr int kLabelY = 441;
constexpr int kGainY = 485;
constexpr int kBandY = 506;
constexpr double kDefaultLowHz = 400.0;
constexpr double kDefaultMidHz = 2000.0;
constexpr double kDefaultHighHz = 4000.0;

struct Band {
    int paramId;
    int knobX;
    int labelOffset; // from the knob's half width to the label's left edge
    const BitmapRef& knob;
    const char* name;
};

IRect LabelRect(int x, int y)
{
    return IRect(x, y, x + kLabelWidth, y + kTextHeight);
}

// "<frequency> Hz", the frequency as plain "%g" text in the C locale.
void AddBandText(const SectionBuild& build, int x, const IText& style, double hz)
{
    char number[32];
    FormatG(number, sizeof number, hz);
    char text[48];
    std::snprintf(text, sizeof text, "%s Hz", number);
    AddText(build, LabelRect(x, kBandY), style, text);
}

} // namespace

// Bass, mid and high knobs, each with its label and its gain text, and the
// low-pass/high-pass sweep with its frequency text; below them the three band
// frequencies in the colours of the bands, written once.
void BuildEqualizerSection(const SectionBuild& build)
{
    using namespace Param;
    IGraphics& g = build.graphics;
    const IText& label = build.styles.label;
    EditorControls& stored = build.controls;

    AddBitmap(build, 312, 502, Bitmaps::kEqFreqDisplay);
    const Band bands[] = {
        {kBassAmount, 322, 292, Bitmaps::kEqLowKnob, "Bass"},
        {kMidAmount, 372, 342, Bitmaps::kEqMidKnob, "Mid"},
        {kHighAmount, 422, 392, Bitmaps::kEqHighKnob, "High"},
    };
    ITextControl* gainTexts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Band& band = bands[i];
        const int x = LoadBitmap(g, band.knob).W / 2 + band.labelOffset;
        AddKnob(build, band.knobX, kKnobY, band.paramId, band.knob);
        AddText(build, LabelRect(x, kLabelY), label, band.name);
        gainTexts[i] = AddText(build, LabelRect(x, kGainY), label, "0.0 dB");
    }
    stored.BassGainText = gainTexts[0];
    stored.MidGainText = gainTexts[1];
    stored.HighGainText = gainTexts[2];

    const int sweepX = 475;
    const int sweepLabelX = (LoadBitmap(g, Bitmaps::kSweepKnob).W - kLabelWidth) / 2 + sweepX;
    AddKnob(build, sweepX, kKnobY, kDumpExpand, Bitmaps::kSweepKnob);
    AddText(build, LabelRect(sweepLabelX, kLabelY), label, "LP/HP");
    stored.SweepFrequencyText =
        AddText(build, IRect(sweepLabelX, kBandY, sweepLabelX + 80, kBandY + kTextHeight), label, "freq.");

    const Equalizer* eq = build.plugin.equalizer;
    AddBandText(build, 307, build.styles.red, eq ? eq->lowFrequency : kDefaultLowHz);
    AddBandText(build, 357, build.styles.orange, eq ? eq->bandFrequency : kDefaultMidHz);
    AddBandText(build, 407, build.styles.yellow, eq ? eq->highFrequency : kDefaultHighHz);
}

} // namespace Morvane
