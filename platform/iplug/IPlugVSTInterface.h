#pragma once

// The VST 2.4 interface as this project uses it: the FST header's effect
// record, opcodes and host callback, plus the numbers FST lacks. FST gives
// the opcodes it does not know placeholder values of 100000 and more; those
// must never be sent or expected, so their real numbers are defined here, in
// one place. Every file that includes this one compiles with -Wno-cpp: the
// FST headers raise #warning.
#include <pluginterfaces/fst/aeffectx.h>

#include <cstddef>
#include <cstdint>

namespace Vst2 {

// ---- Opcodes the plug-in answers (host to plug-in) --------------------------
inline constexpr int kEffGetParameterProperties = 56;
inline constexpr int kEffSetBypass = 44;
inline constexpr int kEffGetTailSize = 52;
inline constexpr int kEffBeginSetProgram = 67;
inline constexpr int kEffEndSetProgram = 68;

// ---- Opcodes the plug-in sends (plug-in to host) ----------------------------
inline constexpr int kAudioMasterUpdateDisplay = 42;

// ---- Flags and values --------------------------------------------------------
inline constexpr int kEffFlagsCanMono = 1 << 3; // not named by FST
inline constexpr int kPinIsActive = 1 << 0;
inline constexpr int kPinIsStereo = 1 << 1;

// ---- Sizes of the host's string buffers, terminator included ------------------
// Where hosts disagree on a size, the smallest one any host is known to give
// is used, so a write never passes the end of a host's buffer.
inline constexpr std::size_t kProgramNameBytes = 24; // program names
// Parameter names: the interface's own figure (8) would leave hosts that store
// parameters by name with many alike; every host we know gives at least 32.
inline constexpr std::size_t kParamNameBytes = 32;
inline constexpr std::size_t kParamStringBytes = 8;        // parameter label and display
inline constexpr std::size_t kNameBytes = 32;              // effect name
inline constexpr std::size_t kVendorBytes = 64;            // vendor and product
inline constexpr std::size_t kPropertyLabelBytes = 64;     // parameter and pin labels
inline constexpr std::size_t kPropertyShortLabelBytes = 8; // their short forms

// The effect record the host receives: FST's record followed by the
// interface's 56 reserved bytes, which the plug-in keeps zeroed.
struct EffectRecord {
    AEffect effect;
    char future[56];
};

// The parameter properties (effGetParameterProperties), which FST does not
// declare: hosts that ask take the full parameter name from the label.
struct ParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kPropertyLabelBytes];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[kPropertyShortLabelBytes];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

// The layout every x86-64 host expects.
static_assert(sizeof(void*) == 8, "the VST 2 module is built for 64-bit hosts");
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, float1) == 92); // the I/O ratio
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(sizeof(AEffect) == 136);
static_assert(offsetof(EffectRecord, future) == 136 && sizeof(EffectRecord) == 192);
static_assert(sizeof(ERect) == 8);
static_assert(sizeof(VstPinProperties) == 80);
static_assert(offsetof(VstTimeInfo, tempo) == 32 && offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(ParameterProperties) == 152);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);

} // namespace Vst2
