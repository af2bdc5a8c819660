#pragma once

namespace Morvane {

// The parameter ids that the plug-in tab's controls are bound to. The editor
// sees the plug-in only through its interfaces, so it keeps its own names for
// the ids; the plug-in checks at compile time that they match its table.
namespace EditorParam {
enum Id : int {
    kInputVolume = 0,
    kInputDCOffset = 1,
    kInputSaturation = 2,
    kInputMode = 3,
    kFilterOnOff = 4,
    kFilterInputDrive = 5,
    kFilterBalance = 6,
    kFilterCutoff = 7,
    kFilterResonance = 8,
    kFilterMode1 = 9,
    kFilterMode2 = 10,
    kFilterTransition = 11,
    kModulationOnOff = 12,
    kRingModulationAmount = 13,
    kRingModulationFrequency = 14,
    kRingModulationWaveForm = 15,
    kPhaserDepth = 16,
    kPhaserFeedback = 17,
    kPhaserRate = 18,
    kPhaserTempoSync = 19,
    kSampleRate = 20,
    kQuantization = 21,
    kGate = 22,
    kDistortion = 23,
    kDistortionType = 24,
    kDistortionLoudness = 25,
    kDistortionInterpMode = 26,
    kDistortionOnOff = 27,
    kDynShaper = 28,
    kDynShaperInvert = 29,
    kDynShaperType = 30,
    kDynShaperMode = 31,
    kDynShaperPosNegBoth = 32,
    kBassAmount = 33,
    kMidAmount = 34,
    kHighAmount = 35,
    kDumpExpand = 36,
    kBypassFX = 37,
    kPan = 38,
    kSaturation = 39,
    kDryWet = 40,
    kLimiterLevel = 41,
    kLimiterMode = 42,
    kVolume = 43,
    kOversampling = 44,
};
} // namespace EditorParam

} // namespace Morvane
