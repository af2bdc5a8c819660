#pragma once

#include "dsp/DistortionSection.h"
#include "dsp/OutputLimiter.h"
#include "dsp/Oversampler.h"
#include "dsp/Phaser.h"
#include "dsp/RingModulator.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"
#include "platform/iplug/IPlugVST3.h"
#include "plugin/ProgramParameters.h"

#include <atomic>
#include <cstdint>

// Identity of the plug-in towards hosts; the codes never change once released.
namespace SkarnFxIdentity {
constexpr std::int32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}
inline constexpr char kPluginCode[5] = "SkFx";
inline constexpr char kMakerCode[5] = "MoVa";
inline constexpr std::int32_t kUniqueId = FourCharCode('S', 'k', 'F', 'x');
inline constexpr std::int32_t kMakerId = FourCharCode('M', 'o', 'V', 'a');
inline constexpr const char* kEffectName = "Skarn-Fx 1.7.1 FREE";
inline constexpr const char* kProductName = "";
inline constexpr const char* kMakerName = "Morvane";
inline constexpr int kVendorVersion = 0x10701;
inline constexpr const char* kVersionText = "1.7.1.4152";
inline constexpr const char* kChannelIO = "1-1 2-2";
inline constexpr int kPresetCount = 100;
inline constexpr const char* kMakerUrl = "https://morvane.example/skarn-fx";
inline constexpr const char* kMakerEmail = "support@morvane.example";
} // namespace SkarnFxIdentity

// The plug-in instance: owns every effect unit and the running program values,
// and implements the framework hooks.
class SkarnFx : public IPlugVST3 {
public:
    // The host state chunk: a count, the curve and the parameter values.
    static constexpr std::int32_t kStateDoubleCount = 575;
    static constexpr int kCurvePoints = 512;

    explicit SkarnFx(const IPlugInstanceInfo& instanceInfo);
    ~SkarnFx() override;

    // ---- Framework hooks ------------------------------------------------------
    void ApplyStreamFormat() override;
    void ParameterChanged(int id) override;
    void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
    void SetActive(bool active) override;
    bool WriteStateChunk(ByteChunk* chunk) override;
    int ReadStateChunk(const ByteChunk* chunk, int startPos) override;
    bool StateChunkMatches(const ByteChunk* chunk, int startPos) override;

    // The effect of one parameter's current framework value; the caller holds
    // the mutex.
    void ApplyParameter(int id);
    bool IsProcessing() const { return active.load(std::memory_order_relaxed); }
    const Morvane::ProgramParameters& RunningValues() const { return programValues; }

private:
    // Called once, by the constructor.
    void SetupUnits();
    void DeclareEffectParameters();
    void DeclareReservedParameters();

    Morvane::ProgramParameters programValues;
    Morvane::SmoothedValue panSmoother{0.99};
    Morvane::SmoothedValue volumeSmoother{0.99};
    Morvane::SmoothedValue dryWetSmoother{0.99};
    Morvane::SmoothedValue bypassSmoother{0.99};
    double bypassMix = 0.0;
    Morvane::RingModulator ringModulator;
    Morvane::Phaser phaser;
    // The preview chain, the audio chain and the curve bank they share.
    Morvane::DistortionSection distortion;
    Morvane::OutputLimiter outputLimiter;
    Morvane::Oversampler oversamplers[5];
    std::atomic<bool> peakResetRequested{false};
    std::atomic<int> pendingCurveAction{8};
    double peakLeft = 0.0;
    double peakRight = 0.0;
    Morvane::StereoBuffer dryBuffer;
    Morvane::StereoBuffer workBuffer;
    std::atomic<bool> active{false};
    double lastTempo = 120.0;
    std::atomic<bool> scopeFrozen{false};
};
