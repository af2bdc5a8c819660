#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Morvane {

// One point of the scope: the dry and processed samples of a frame. A gap
// carries no signal and is drawn as such.
struct ScopePoint {
    double inputLeft = 0.0;
    double inputRight = 0.0;
    double outputLeft = 0.0;
    double outputRight = 0.0;
    bool gap = false;
};

// The ring of points the audio thread fills while the scope tab is visible
// and the scope display draws. Its room is allocated once, so feeding it
// never allocates; the display reads points and the write index while the
// audio thread writes them, each value as a whole.
class ScopeRing {
public:
    static constexpr std::uint16_t kPoints = 520;
    static constexpr std::uint16_t kCapacity = 1024;
    static constexpr double kDefaultZoom = 100.0;
    static constexpr double kMinZoom = 10.0;
    static constexpr double kMaxZoom = 500.0;

    ScopeRing();

    // count zero points (at most the capacity), write index 0; the sample
    // counter keeps running.
    void Reset(std::uint16_t count);

    // Frames between two points for a zoom in percent at a sample rate: the
    // zoomed second spread over the points. Any zoom is taken (kept within
    // 10 ... 500, a non-finite one as 100) and the step is at least 1.
    static std::uint32_t DecimationStep(double zoomPercent, double sampleRate);

    // One point per `step` counted frames, each value the mean of its frame
    // and the next one within the block. A frozen ring writes nothing but
    // still counts the frames.
    void Feed(const double* dryLeft, const double* dryRight, const double* outLeft, const double* outRight, int n,
              std::uint32_t step, bool frozen);

    // Writes at the write index, which then moves on, wrapping at the point
    // count.
    void Write(const ScopePoint& point);
    void WriteGap() { Write(ScopePoint{0.0, 0.0, 0.0, 0.0, true}); }

    std::uint16_t PointCount() const { return pointCount.load(std::memory_order_relaxed); }
    std::uint16_t WriteIndex() const { return writeIndex.load(std::memory_order_relaxed); }
    std::uint32_t SampleCounter() const { return sampleCounter; }
    void SetSampleCounter(std::uint32_t counter) { sampleCounter = counter; }
    // Point i of the point count.
    ScopePoint Point(int i) const;

private:
    struct Slot {
        std::atomic<double> inputLeft{0.0};
        std::atomic<double> inputRight{0.0};
        std::atomic<double> outputLeft{0.0};
        std::atomic<double> outputRight{0.0};
        std::atomic<bool> gap{false};
    };

    std::unique_ptr<Slot[]> slots;
    std::atomic<std::uint16_t> pointCount{0};
    std::atomic<std::uint16_t> writeIndex{0};
    std::uint32_t sampleCounter = 0;
};

} // namespace Morvane
