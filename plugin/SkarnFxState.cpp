#include "plugin/SkarnFx.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kCountBytes = 4;
constexpr int kCurveBytes = SkarnFx::kCurvePoints * 8;

} // namespace

// Count, the preview chain's current curve, then the 63 parameter values.
bool SkarnFx::WriteStateChunk(ByteChunk* chunk)
{
    if (!chunk) return false;
    IMutexLock lock(Mutex());
    chunk->PutInt32(kStateDoubleCount);
    const Morvane::DistortionCurve* curve = distortion.preview.distortion.currentCurve;
    for (int i = 0; i < kCurvePoints; ++i) {
        const bool has = curve && i < curve->points.size;
        chunk->PutDouble(has ? curve->points.data[i] : 0.0);
    }
    SerializeParams(chunk);
    return !chunk->Empty();
}

// A chunk shorter than the whole layout (count, curve, every parameter
// value) or without a finite curve is refused before anything changes: an
// older, shorter layout does not load.
//
// The curve is staged first and lands in the current curve only after the
// parameters (and with them the distortion type) are applied, so it goes into
// the curve of the chunk's own type.
//
// Runs on the audio thread when a host changes the program inside a process
// call: it allocates nothing.
int SkarnFx::ReadStateChunk(const ByteChunk* chunk, int startPos)
{
    IMutexLock lock(Mutex());
    if (!chunk || startPos < 0 || chunk->Size() - startPos < kStateChunkBytes || !StageStateCurve(*chunk, startPos))
        return -1;
    const int pos = UnserializeParams(chunk, startPos + kCountBytes + kCurveBytes);
    distortion.ForEachChain([](Morvane::DistortionChain& chain) {
        Morvane::DistortionCurve* current = chain.distortion.currentCurve;
        const Morvane::DistortionCurve& staged = chain.distortion.stagingCurve;
        if (!current) return;
        const int n = current->points.size < staged.points.size ? current->points.size : staged.points.size;
        std::memcpy(current->points.data, staged.points.data, sizeof(double) * static_cast<std::size_t>(n));
    });
    RefreshCurveDisplay();
    return pos;
}

// Refused where ReadStateChunk refuses; the curve is kept as it is and the
// count written as WriteStateChunk writes it.
int SkarnFx::CopyStateChunk(const ByteChunk* chunk, int startPos, ByteChunk* out) const
{
    if (!chunk || !out || startPos < 0 || chunk->Size() - startPos < kCountBytes + kCurveBytes) return -1;
    out->PutInt32(kStateDoubleCount);
    int pos = startPos + kCountBytes;
    for (int i = 0; i < kCurvePoints; ++i) {
        double v = 0.0;
        pos = chunk->GetDouble(&v, pos);
        if (pos < 0 || !std::isfinite(v)) return -1;
        out->PutDouble(v);
    }
    return CopySerializedParams(chunk, pos, out);
}

bool SkarnFx::StageStateCurve(const ByteChunk& chunk, int startPos)
{
    if (startPos < 0 || chunk.Size() - startPos < kCountBytes + kCurveBytes) return false;
    const int curveStart = startPos + kCountBytes;
    double v = 0.0;
    for (int pos = curveStart; pos < curveStart + kCurveBytes;) {
        pos = chunk.GetDouble(&v, pos);
        if (pos < 0 || !std::isfinite(v)) return false;
    }
    distortion.ForEachChain([&](Morvane::DistortionChain& chain) {
        Morvane::DistortionCurve& staging = chain.distortion.stagingCurve;
        int pos = curveStart;
        for (int i = 0; i < kCurvePoints; ++i) {
            double point = 0.0;
            pos = chunk.GetDouble(&point, pos);
            if (i < staging.points.size) staging.points.data[i] = point;
        }
    });
    return true;
}

// Compares values, not bytes: the count is not looked at (a reader skips it).
bool SkarnFx::StateChunkMatches(const ByteChunk* chunk, int startPos)
{
    if (!chunk || startPos < 0 || chunk->Size() - startPos < kStateChunkBytes) return false;
    IMutexLock lock(Mutex());
    const Morvane::DistortionCurve* curve = distortion.preview.distortion.currentCurve;
    int pos = startPos + kCountBytes;
    double v = 0.0;
    for (int i = 0; i < kCurvePoints; ++i) {
        pos = chunk->GetDouble(&v, pos);
        const double current = curve && i < curve->points.size ? curve->points.data[i] : 0.0;
        if (v != current) return false;
    }
    for (int id = 0; id < NParams(); ++id) {
        pos = chunk->GetDouble(&v, pos);
        if (v != GetParam(id)->Value()) return false;
    }
    return true;
}
