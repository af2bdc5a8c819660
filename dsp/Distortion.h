#pragma once

#include "dsp/DistortionCurve.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"

#include <atomic>
#include <map>
#include <string>

namespace Morvane {

struct DistortionDataProvider;

// The waveshaping stage: a block goes through the curve of the selected
// distortion type, with a smoothed drive, a loudness mode that sets the gain
// in front of a hard clip, an optional sine soft clip, and a dry/shaped mix
// that follows the drive. Each type keeps its own editable curve so edits
// survive switching types; types 12 and 41 play the same curve.
class Distortion {
public:
    static constexpr int kTypeCount = 42;
    static constexpr int kCurveCount = 41;
    static constexpr int kSharedTypeId = 41;
    static constexpr int kSharedWithTypeId = 12;
    static constexpr double kGainRange = 15.0;
    static constexpr double kInitialDriveCoefficient = kStartSmoothing;
    static constexpr double kDriveCoefficient = kParameterSmoothing;
    static constexpr int kInitialBlockFrames = 1024;

    enum CurveAction {
        kRestore = 0,
        kNormalize = 1,
        kSmooth = 2,
        kSmoothZeroCrossing = 3,
        kAddNoise = 4,
        kQuantize16 = 5,
        kProOnly = 6,
        kResetIdentity = 7,
        kNoAction = 8,
    };

    explicit Distortion(DistortionDataProvider* bank);
    virtual ~Distortion();
    Distortion(const Distortion&) = delete;
    Distortion& operator=(const Distortion&) = delete;

    // Loads the built-in curves from the bank and builds the type map.
    void Init();
    // Shapes the first n frames in place. A block longer than BlockFrames,
    // or empty, is left untouched with all state.
    void Process(StereoBuffer& block, int n);

    void SetType(double v);
    void SetInterpolation(double v);
    void SetDrive(double v);
    void SetLoudnessMode(double v);
    void SetOff(bool isOff) { off = isOff; }
    // Raises the longest block it takes to n (never lowers it); the shaping
    // works in place and needs no buffer of its own.
    void SetBlockSize(int n);
    int BlockFrames() const { return blockFrames; }

    // The 512 points of the built-in table that a type is loaded and
    // restored from; the identity table for unknown ids. Null without a bank.
    const double* OriginalTable(int type) const;
    void CopyCurveFrom(const Distortion* other);
    void ApplyCurveAction(int k);

    // Curve text and files of the current curve.
    std::string CurveToText() const;
    bool CurveFromText(const char* text);
    bool ImportCsvFile(const char* path);
    bool ExportCsvFile(const char* path) const;
    bool ExportCArrayFile(const char* path) const;
    bool ImportWavFile(const char* path);
    bool ExportWavFile(const char* path) const;

    // The curve a type id plays (null outside 0 ... 41), with or without Init.
    DistortionCurve* CurveOfType(int type);

    DistortionDataProvider* provider = nullptr;
    double sampleRate = 44100.0;
    bool off = false;
    int loudnessMode = 1;
    double gainRange = kGainRange;
    double drive = 0.0;
    // Read by the editor (the type menu's face) without the lock.
    std::atomic<int> typeId{0};
    // The type's factor on the gain in front of the clip in loudness modes
    // 1 and 2, set with the type.
    double typeGain = 1.0;
    DistortionCurve typeCurves[kCurveCount];
    DistortionCurve* currentCurve = nullptr;
    DistortionCurve stagingCurve;
    std::map<int, DistortionCurve*> typeMap;
    SmoothedValue driveSmoother{kInitialDriveCoefficient};
    int blockFrames = kInitialBlockFrames;

private:
    void Restore(DistortionCurve& c);
    static void Smooth(DistortionCurve& c);
    static void SmoothZeroCrossing(DistortionCurve& c);
    static void AddNoise(DistortionCurve& c);
    static void Quantize16(DistortionCurve& c);
};

} // namespace Morvane
