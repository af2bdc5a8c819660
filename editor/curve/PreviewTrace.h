#pragma once

#include <atomic>

namespace Morvane {

// A row of preview points that the plug-in renders (on the editor thread or,
// after a deferred curve edit, on the audio thread) while the curve editors
// draw them: every point is read and written as one whole value, and the
// storage never moves.
class PreviewTrace {
public:
    static constexpr int kCapacity = 128;

    // size is kept within 0 ... kCapacity.
    explicit PreviewTrace(int size);
    PreviewTrace(const PreviewTrace&) = delete;
    PreviewTrace& operator=(const PreviewTrace&) = delete;

    int Size() const { return mSize; }
    // 0 outside the trace.
    double Point(int i) const;
    // The first Size() values.
    void Store(const double* values);
    // Fills all Size() points.
    void Fill(double value);

private:
    int mSize;
    std::atomic<double> mPoints[kCapacity] = {};
};

} // namespace Morvane
