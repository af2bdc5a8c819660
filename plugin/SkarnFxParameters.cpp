/*
 * Turns a parameter's current value into settings on the plug-in's units. ParameterChanged applies
 * one id and ApplyAllParameters applies every id in ascending order; both take the plug-in mutex
 * and go through ApplyParameter. ApplyParameter turns NaN into 0, records the value in
 * programValues, and runs the id's table row. A row calls a DistortionChain setter on each chain,
 * a function on another unit, or nothing for values that each block reads itself. Every id then
 * ends in the editor feedback.
 */
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"

namespace {

// An on/off parameter is off exactly at 0.
bool IsOff(double v)
{
    // Any non-zero value is on, including a negative one.
    return v == 0.0;
}

} // namespace

void SkarnFx::ParameterChanged(int id)
{
    // ApplyParameter, and the editor feedback it ends in, run only while this mutex is held.
    IMutexLock lock(Mutex());
    ApplyParameter(id);
}

void SkarnFx::ApplyAllParameters()
{
    IMutexLock lock(Mutex());
    // A single lock for the whole pass means no other holder of the mutex sees a half-applied set
    // of parameters.
    for (int id = 0; id < NParams(); ++id) ApplyParameter(id);
}

// What each id sets, in id order: a setting of the two distortion chains
// (the preview chain first, then the audio chain, so the editor's previews
// and the sound agree) or of another unit.
void SkarnFx::ApplyParameter(int id)
{
    using namespace Morvane::Param;
    using Morvane::DistortionChain;
    // One table row. In the table below each row sets at most one of the two pointers. If a row
    // set both, the chain setter would run first.
    struct Effect {
        int id;
        void (*apply)(SkarnFx& fx, double v) = nullptr;
        // A setter of DistortionChain, called with the same value on every chain that ForEachChain
        // visits.
        void (DistortionChain::*chain)(double v) = nullptr;
    };
    // The table is indexed by id, so row n must be the row of id n. Its size is fixed, so any row
    // left out would be value-initialized with id 0.
    static constexpr Effect kEffects[Morvane::kProgramParameterCount] = {
        {kInputVolume, [](SkarnFx& fx, double v) { fx.inputStage.gainTarget = v; }},
        {kInputDCOffset, [](SkarnFx& fx, double v) { fx.inputStage.offsetAmount = v; }},
        {kInputSaturation, [](SkarnFx& fx, double v) { fx.inputStage.saturator.drive = v; }},
        {kInputMode, [](SkarnFx& fx, double v) { fx.inputStage.channelMode = Morvane::SteppedValue(v, 4); }},
        {kFilterOnOff, [](SkarnFx& fx, double v) { fx.filterUnit.SetBypass(IsOff(v)); }},
        {kFilterInputDrive, [](SkarnFx& fx, double v) { fx.filterUnit.saturator.drive = v; }},
        {kFilterBalance, [](SkarnFx& fx, double v) { fx.filterUnit.balance = v; }},
        {kFilterCutoff, [](SkarnFx& fx, double v) { fx.filterUnit.SetCutoff(v); }},
        {kFilterResonance, [](SkarnFx& fx, double v) { fx.filterUnit.SetResonance(v); }},
        {kFilterMode1, [](SkarnFx& fx, double v) { fx.filterUnit.SetFilter1Type(v); }},
        {kFilterMode2, [](SkarnFx& fx, double v) { fx.filterUnit.SetFilter2Type(v); }},
        {kFilterTransition, [](SkarnFx& fx, double v) { fx.filterUnit.SetTransitionSpeed(v); }},
        {kModulationOnOff,
         [](SkarnFx& fx, double v) {
             // One switch bypasses or enables both the ring modulator and the phaser together.
             fx.ringModulator.SetBypass(IsOff(v));
             fx.phaser.SetBypass(IsOff(v));
         }},
        {kRingModulationAmount, [](SkarnFx& fx, double v) { fx.ringModulator.SetAmount(v); }},
        {kRingModulationFrequency, [](SkarnFx& fx, double v) { fx.ringModulator.SetFrequency(v); }},
        {kRingModulationWaveForm, [](SkarnFx& fx, double v) { fx.ringModulator.SetWaveform(v); }},
        {kPhaserDepth, [](SkarnFx& fx, double v) { fx.phaser.SetDepth(v); }},
        {kPhaserFeedback, [](SkarnFx& fx, double v) { fx.phaser.SetFeedback(v); }},
        {kPhaserRate, [](SkarnFx& fx, double v) { fx.phaser.SetRate(v); }},
        {kPhaserTempoSync, [](SkarnFx& fx, double) { fx.UpdatePhaserTempoSync(); }},
        {kSampleRate, nullptr, &DistortionChain::SetSampleRateReduction},
        {kQuantization, nullptr, &DistortionChain::SetQuantization},
        {kGate, nullptr, &DistortionChain::SetGateLevel},
        {kDistortion, nullptr, &DistortionChain::SetDrive},
        {kDistortionType, nullptr, &DistortionChain::SetDistortionType},
        {kDistortionLoudness, nullptr, &DistortionChain::SetLoudness},
        {kDistortionInterpMode, nullptr, &DistortionChain::SetInterpolation},
        {kDistortionOnOff, nullptr, &DistortionChain::SetUnitOn},
        {kDynShaper, nullptr, &DistortionChain::SetShaperAmount},
        {kDynShaperInvert, nullptr, &DistortionChain::SetShaperInvert},
        {kDynShaperType, nullptr, &DistortionChain::SetShaperWaveform},
        {kDynShaperMode, nullptr, &DistortionChain::SetShaperMode},
        {kDynShaperPosNegBoth, nullptr, &DistortionChain::SetShaperPolarity},
        {kBassAmount, [](SkarnFx& fx, double v) { fx.equalizer.SetBassAmount(v); }},
        {kMidAmount, [](SkarnFx& fx, double v) { fx.equalizer.SetMidAmount(v); }},
        {kHighAmount, [](SkarnFx& fx, double v) { fx.equalizer.SetHighAmount(v); }},
        {kDumpExpand, [](SkarnFx& fx, double v) { fx.sweep.SetAmount(v); }},
        {kBypassFX}, // read by every block
        {kPan},      // read by every block
        {kSaturation, [](SkarnFx& fx, double v) { fx.outputSaturator.drive = v; }},
        {kDryWet}, // read by every block
        {kLimiterLevel, [](SkarnFx& fx, double v) { fx.outputLimiter.SetLevel(v); }},
        {kLimiterMode, [](SkarnFx& fx, double v) { fx.outputLimiter.SetMode(v); }},
        {kVolume},       // read by every block
        {kOversampling}, // read by every block
    };
    // This check makes the build fail on a row out of order or left out. For example, a missing
    // last row leaves id 0 at index count-1. Because the last row is kOversampling, the check also
    // proves that kOversampling is count-1.
    static_assert([] {
        for (int n = 0; n < Morvane::kProgramParameterCount; ++n)
            if (kEffects[n].id != n) return false;
        return true;
    }());

    const IParam* param = GetParam(id);
    if (!param) return;
    // NaN becomes 0 before anything stores or applies it.
    const double v = Morvane::NanToZero(param->Value());
    // Every program id except kOversampling is stored in programValues.
    if (id < kOversampling) programValues.SetValue(id, v);
    // Ids at or past the table size skip the table and reach only the editor update.
    if (id < Morvane::kProgramParameterCount) { // the reserved ids set nothing
        const Effect& effect = kEffects[id];
        if (effect.chain) distortion.ForEachChain([&](DistortionChain& c) { (c.*effect.chain)(v); });
        if (effect.apply) effect.apply(*this, v);
    }
    // Every id reaches the feedback, including rows without an effect and ids past the table. The
    // feedback also pushes the value into the editor's controls.
    UpdateEditorForParameter(id);
}
