#include "plugin/SkarnFx.h"

#include "platform/base/Clamp.h"
#include "plugin/ParameterTable.h"

namespace {

// An on/off parameter is off exactly at 0.
bool IsOff(double v)
{
    return v == 0.0;
}

} // namespace

void SkarnFx::ParameterChanged(int id)
{
    IMutexLock lock(Mutex());
    ApplyParameter(id);
}

void SkarnFx::ApplyAllParameters()
{
    IMutexLock lock(Mutex());
    for (int id = 0; id < NParams(); ++id) ApplyParameter(id);
}

// Every chain setting goes into the preview chain first, then the audio
// chain, so the editor's previews and the sound agree.
void SkarnFx::ApplyParameter(int id)
{
    using namespace Morvane::Param;
    using Morvane::DistortionChain;
    const IParam* param = GetParam(id);
    if (!param) return;
    const double v = Morvane::NanToZero(param->Value());
    if (id < kOversampling) programValues.SetValue(id, v);

    switch (id) {
    case kInputVolume: inputStage.gainTarget = v; break;
    case kInputDCOffset: inputStage.offsetAmount = v; break;
    case kInputSaturation: inputStage.saturator.drive = v; break;
    case kInputMode: inputStage.channelMode = Morvane::SteppedValue(v, 4); break;
    case kFilterOnOff: filterUnit.SetBypass(IsOff(v)); break;
    case kFilterInputDrive: filterUnit.saturator.drive = v; break;
    case kFilterType: filterUnit.balance = v; break;
    case kFilterCutoff: filterUnit.SetCutoff(v); break;
    case kFilterResonance: filterUnit.SetResonance(v); break;
    case kFilterMode1: filterUnit.SetFilter1Type(v); break;
    case kFilterMode2: filterUnit.SetFilter2Type(v); break;
    case kFilterTransition: filterUnit.SetTransitionSpeed(v); break;
    case kModulationOnOff:
        ringModulator.SetBypass(IsOff(v));
        phaser.SetBypass(IsOff(v));
        break;
    case kRingModulationAmount: ringModulator.SetAmount(v); break;
    case kRingModulationFrequency: ringModulator.SetFrequency(v); break;
    case kRingModulationWaveForm: ringModulator.SetWaveform(v); break;
    case kPhaserDepth: phaser.SetDepth(v); break;
    case kPhaserFeedback: phaser.SetFeedback(v); break;
    case kPhaserRate: phaser.SetRate(v); break;
    case kPhaserTempoSync: UpdatePhaserTempoSync(); break;
    case kSampleRate: distortion.ForEachChain([v](DistortionChain& c) { c.SetSampleRateReduction(v); }); break;
    case kQuantization: distortion.ForEachChain([v](DistortionChain& c) { c.SetQuantization(v); }); break;
    case kGate: distortion.ForEachChain([v](DistortionChain& c) { c.SetGateLevel(v); }); break;
    case kDistortion: distortion.ForEachChain([v](DistortionChain& c) { c.SetDrive(v); }); break;
    case kDistortionType: distortion.ForEachChain([v](DistortionChain& c) { c.SetDistortionType(v); }); break;
    case kDistortionLoudness: distortion.ForEachChain([v](DistortionChain& c) { c.SetLoudness(v); }); break;
    case kDistortionInterpMode: distortion.ForEachChain([v](DistortionChain& c) { c.SetInterpolation(v); }); break;
    case kDistortionOnOff: distortion.ForEachChain([v](DistortionChain& c) { c.SetUnitOn(v); }); break;
    case kDynShaper: distortion.ForEachChain([v](DistortionChain& c) { c.SetShaperAmount(v); }); break;
    case kDynShaperInvert: distortion.ForEachChain([v](DistortionChain& c) { c.SetShaperInvert(v); }); break;
    case kDynShaperType: distortion.ForEachChain([v](DistortionChain& c) { c.SetShaperWaveform(v); }); break;
    case kDynShaperMode: distortion.ForEachChain([v](DistortionChain& c) { c.SetShaperMode(v); }); break;
    case kDynShaperPosNegBoth: distortion.ForEachChain([v](DistortionChain& c) { c.SetShaperPolarity(v); }); break;
    case kBassAmount: equalizer.SetBassAmount(v); break;
    case kMidAmount: equalizer.SetMidAmount(v); break;
    case kHighAmount: equalizer.SetHighAmount(v); break;
    case kDumpExpand: sweep.SetAmount(v); break;
    case kSaturation: outputSaturator.drive = v; break;
    case kLimiterLevel: outputLimiter.SetLevel(v); break;
    case kLimiterMode: outputLimiter.SetMode(v); break;
    default: break;  // read by every block, or reserved
    }
    UpdateEditorForParameter(id);
}
