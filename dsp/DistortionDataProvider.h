#pragma once

#include <cstdint>

namespace Morvane {

// One built-in table of 512 points over the inputs -1 ... +1.
struct CurveTable {
    std::uint16_t count = 0;
    double* data = nullptr;

    void Free();
    void Smooth();
};

// Scales values so that the largest magnitude equals peak (nothing when all are 0).
void NormalizePeak(double* values, int count, double peak);
// Every value into -1 ... +1.
void ClampCurve(double* values, int count);

// The bank of 83 built-in curves. Every bank comes out the same, so a new bank
// reads the arrays generated once per process; only a bank that generates its
// curves itself (GenerateCurves) owns and frees arrays of its own. The arrays
// are read-only once generated.
struct DistortionDataProvider {
    static constexpr int kTableCount = 83;
    static constexpr int kTableLength = 512;

    DistortionDataProvider();
    virtual ~DistortionDataProvider();
    DistortionDataProvider(const DistortionDataProvider&) = delete;
    DistortionDataProvider& operator=(const DistortionDataProvider&) = delete;

    void GenerateCurves();
    static void BuildSoftKnee(CurveTable& table, double threshold, double kneeWidth, double ratio);

    CurveTable tables[kTableCount];

    // The hand-shaped curves that tables 61 and 78 are copied from.
    static const double kStoredTable61[kTableLength];
    static const double kStoredTable78[kTableLength];

private:
    struct GenerateTag {};
    explicit DistortionDataProvider(GenerateTag);
    void AllocateTables();
    void FreeOwnTables();

    bool ownsTables = false;
};

} // namespace Morvane
