#include "dsp/Distortion.h"

#include "dsp/DistortionDataProvider.h"
#include "dsp/DistortionType.h"
#include "dsp/DynShaper.h"
#include "dsp/FastSine.h"
#include "dsp/Pair.h"
#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

namespace {

// Loudness modes 1 and 2 tame the gain of the types whose curves are already
// loud on their own.
double TypeGainFactor(int type)
{
    switch (type) {
    case kDistortionCompressor:
    case kDistortionSoftKneeCompressor:
    case kDistortionSoftKneeLimiter: return 0.5;
    case kDistortionLimiter:
    case kDistortionWarmSaturation:
    case kDistortionClassicSaturation:
    case kDistortionHardOverload: return 0.777;
    default: return 1.0;
    }
}

int CurveIndexOfType(int type)
{
    return type == Distortion::kSharedTypeId ? Distortion::kSharedWithTypeId : type;
}

enum class DriveGain { kDouble, kLoud, kLoudSoftClip };

// The gain in front of the clip, the clip, and the dry/shaped mix, all
// following the smoothed drive d. The loudness mode is a template argument,
// so the frame loop holds no branch on it.
struct DriveShaping {
    double target;
    double range;
    double typeFactor;

    template <DriveGain G>
    double Gain(double d) const
    {
        if constexpr (G == DriveGain::kDouble)
            return 2.0 * d;
        else
            return (d * range + 1.0) * typeFactor;
    }

    template <DriveGain G>
    static Pair Mix(Pair shaped, Pair x, double g, double d)
    {
        Pair y = ClampPair(g * shaped, -1.0, 1.0);
        if constexpr (G == DriveGain::kLoudSoftClip) y = 2.0 * SinPi(0.5 * y);
        const double h = d * 0.5;
        return (1.0 - h) * x + h * y;
    }

    // The lookup and the gain, clip and mix run in one pass over the frames.
    // A settled drive stays where it is for the block, so its gain is taken
    // once; otherwise the smoother steps per frame, carried through the pass
    // by value.
    template <DriveGain G>
    void Run(const DistortionCurve& curve, SmoothedValue& smoother, StereoBuffer& block, int n) const;
    template <DriveGain G>
    void RunStepping(const DistortionCurve& curve, SmoothedValue& smoother, StereoBuffer& block, int n) const;
};

// The drive smoother stepped per frame, carried through the pass by value.
template <DriveGain G>
struct SteppedMix {
    DriveShaping shaping;
    SmoothedValue drive;

    Pair operator()(Pair shaped, Pair x)
    {
        const double d = drive.Step(shaping.target);
        return DriveShaping::Mix<G>(shaped, x, shaping.Gain<G>(d), d);
    }
};

// A settled drive: one gain, right in front of the clip, for the block.
template <DriveGain G>
struct SettledMix {
    double clipGain;
    double drive;

    Pair operator()(Pair shaped, Pair x) const { return DriveShaping::Mix<G>(shaped, x, clipGain, drive); }
};

template <DriveGain G>
void DriveShaping::Run(const DistortionCurve& curve, SmoothedValue& smoother, StereoBuffer& block, int n) const
{
    if (smoother.Settled(target)) {
        const double d = smoother.state;
        curve.ShapeWith(block.left, block.right, n, SettledMix<G>{Gain<G>(d), d});
        return;
    }
    RunStepping<G>(curve, smoother, block, n);
}

// Out of line, so that its state and set-up stay out of the settled path,
// which runs on nearly every block.
template <DriveGain G>
[[gnu::noinline]] void DriveShaping::RunStepping(const DistortionCurve& curve, SmoothedValue& smoother,
                                                 StereoBuffer& block, int n) const
{
    smoother = curve.ShapeWith(block.left, block.right, n, SteppedMix<G>{*this, smoother}).drive;
}

} // namespace

Distortion::Distortion(DistortionDataProvider* bank) : provider(bank)
{
    // Never null, so shaping and editing work even before Init.
    currentCurve = &typeCurves[0];
}

Distortion::~Distortion() = default;

DistortionCurve* Distortion::CurveOfType(int type)
{
    if (type < 0 || type >= kTypeCount) return nullptr;
    return &typeCurves[CurveIndexOfType(type)];
}

void Distortion::Init()
{
    typeCurves[0].Reset();
    for (int type = 1; type < kTypeCount; ++type) {
        if (type == kSharedTypeId) continue;
        const double* table = OriginalTable(type);
        if (table == nullptr) continue;
        DistortionCurve& c = *CurveOfType(type);
        std::copy_n(table, std::min<int>(c.length, DistortionDataProvider::kTableLength), c.points.data);
    }
    stagingCurve.Reset();
    currentCurve = &typeCurves[0];
    driveSmoother.SetCoefficient(kDriveCoefficient);
    typeMap.clear();
    for (int type = 0; type < kTypeCount; ++type) typeMap[type] = CurveOfType(type);
    // The shared curve is named twice and keeps the name of the later id.
    for (auto& [type, curve] : typeMap) curve->name = GetDistortionTypeName(type);
}

void Distortion::Process(StereoBuffer& block, int n)
{
    if (off || drive == 0.0 || currentCurve == nullptr) return;
    if (n <= 0 || n > blockFrames || n > block.size) return;
    currentCurve->Compose();
    const DriveShaping shaping{drive, gainRange, typeGain};
    switch (loudnessMode) {
    case 1: shaping.Run<DriveGain::kLoud>(*currentCurve, driveSmoother, block, n); break;
    case 2: shaping.Run<DriveGain::kLoudSoftClip>(*currentCurve, driveSmoother, block, n); break;
    default: shaping.Run<DriveGain::kDouble>(*currentCurve, driveSmoother, block, n); break;
    }
}

void Distortion::SetType(double v)
{
    typeId = SteppedValue(ClampUnit(v), kTypeCount - 1);
    typeGain = TypeGainFactor(typeId);
    const auto it = typeMap.find(typeId);
    currentCurve = it != typeMap.end() ? it->second : &typeCurves[0];
}

void Distortion::SetInterpolation(double v)
{
    const int mode = SteppedValue(v, 2);
    for (auto& [type, curve] : typeMap) curve->interpolation = mode;
}

void Distortion::SetDrive(double v)
{
    drive = ClampUnit(v);
}

void Distortion::SetLoudnessMode(double v)
{
    loudnessMode = SteppedValue(ClampUnit(v), 2);
}

void Distortion::SetBlockSize(int n)
{
    blockFrames = std::max(blockFrames, n);
}

const double* Distortion::OriginalTable(int type) const
{
    if (provider == nullptr) return nullptr;
    const int table = type >= 1 && type < kTypeCount ? GetDistortionTypeTable(type) : 0;
    return provider->tables[table].data;
}

void Distortion::CopyCurveFrom(const Distortion* other)
{
    if (currentCurve == nullptr || other == nullptr || other->currentCurve == nullptr) return;
    DistortionCurve& to = *currentCurve;
    const DistortionCurve& from = *other->currentCurve;
    to.interpolation = from.interpolation;
    if (&to == &from) return;
    to.name = from.name;
    if (to.length != from.length) to.Resize(from.length);
    std::copy_n(from.points.data, to.length, to.points.data);
}

} // namespace Morvane
