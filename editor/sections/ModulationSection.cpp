/*
 * Lays out the modulation part of the plug-in tab: fixed labels, value captions, the unit's on/off
 * switch and seven knobs. Each is made through the SectionParts helpers, so it starts at its
 * parameter's running value and joins the tab list in call order. The ring waveform text and the
 * phaser rate knob are the two controls kept in build.controls, where later code can reach them.
 */
#include "editor/controls/IMvCaptionControl.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

namespace Morvane {

namespace {

// Format arguments handed to IMvCaptionControl; what each number selects is decided by that
// control.
constexpr int kScaledThreeDecimals = 5;
constexpr int kScaledOneDecimal = 6;
constexpr int kTempoMultiplier = 8;

} // namespace

// The ring modulator (frequency, waveform, amount) on the left and the phaser
// (rate, feedback, tempo sync, depth) on the right, each knob with its label
// and its caption; the waveform shows its name in a feedback text.
void BuildModulationSection(const SectionBuild& build)
{
    using namespace Param;
    const IText& label = build.styles.label;

    AddText(build, IRect(321, 159, 381, 175), label, "Amount");
    AddText(build, IRect(297, 101, 357, 117), label, "Rate");
    AddText(build, IRect(355, 101, 415, 117), label, "Waveform");
    AddControl(build, new IMvCaptionControl(IRect(297, 144, 357, 160), kRingModulationFrequency, label,
                                            kScaledOneDecimal, 4000.0, 0.0, "Hz"));
    // Kept in build.controls so the waveform name can be written into it later; until then it
    // shows this fixed text.
    build.controls.RingWaveformText = AddText(build, IRect(355, 144, 415, 160), label, "ring form");
    AddText(build, IRect(425, 101, 485, 117), label, "Rate");
    AddText(build, IRect(485, 101, 545, 117), label, "Feedb.");
    AddText(build, IRect(425, 159, 485, 175), label, "Sync.");
    AddText(build, IRect(485, 159, 545, 175), label, "Amount");
    // Depth and feedback use the framework caption, which appends the parameter's label from the
    // table (empty for these two), while the rate and frequency captions pass their own "Hz".
    AddCaption(build, IRect(485, 202, 545, 218), kPhaserDepth);
    AddControl(build, new IMvCaptionControl(IRect(425, 144, 485, 160), kPhaserRate, label, kScaledThreeDecimals, 20.0,
                                            0.0, "Hz"));
    AddCaption(build, IRect(485, 144, 545, 160), kPhaserFeedback);
    AddControl(build, new IMvCaptionControl(IRect(425, 202, 485, 218), kPhaserTempoSync, label, kTempoMultiplier));
    AddSwitch(build, 303, 82, kModulationOnOff, Bitmaps::kOnOffSwitch);
    AddKnob(build, 336, 172, kRingModulationAmount, Bitmaps::kModFxAmountKnob);
    AddKnob(build, 312, 114, kRingModulationFrequency, Bitmaps::kModFxKnob);
    AddKnob(build, 370, 114, kRingModulationWaveForm, Bitmaps::kModFxWaveformKnob);
    // The only knob in this builder whose pointer is kept, for code outside it.
    build.controls.PhaserRateKnob = AddKnob(build, 440, 114, kPhaserRate, Bitmaps::kModFxKnob);
    AddKnob(build, 500, 114, kPhaserFeedback, Bitmaps::kModFxKnob);
    AddKnob(build, 440, 172, kPhaserTempoSync, Bitmaps::kModFx10StatesKnob);
    AddKnob(build, 500, 172, kPhaserDepth, Bitmaps::kModFxAmountKnob);
    AddCaption(build, IRect(321, 202, 381, 218), kRingModulationAmount);
}

} // namespace Morvane
