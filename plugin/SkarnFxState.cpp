#include "plugin/SkarnFx.h"

#include "dsp/Clamp.h"

#include <cstring>

// Count, the preview chain's current curve, then the 63 parameter values.
bool SkarnFx::WriteStateChunk(ByteChunk* chunk)
{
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

// The curve is staged first and lands in the current curve only after the
// parameters (and with them the distortion type) are applied, so it goes into
// the curve of the chunk's own type.
int SkarnFx::ReadStateChunk(const ByteChunk* chunk, int startPos)
{
    IMutexLock lock(Mutex());
    int pos = startPos >= 0 && chunk->Size() >= startPos + 4 ? startPos + 4 : -1;
    Morvane::DistortionCurve* staging[2] = {&distortion.preview.distortion.stagingCurve,
                                            &distortion.audio.distortion.stagingCurve};
    double v = 0.0;
    for (int i = 0; i < kCurvePoints; ++i) {
        if (pos >= 0) pos = chunk->GetDouble(&v, pos);
        const double point = Morvane::NanToZero(v);
        for (Morvane::DistortionCurve* curve : staging) {
            if (i < curve->points.size) curve->points.data[i] = point;
        }
    }
    pos = UnserializeParams(chunk, pos);
    for (Morvane::DistortionChain* chain : {&distortion.preview, &distortion.audio}) {
        Morvane::DistortionCurve* current = chain->distortion.currentCurve;
        const Morvane::DistortionCurve& staged = chain->distortion.stagingCurve;
        if (!current) continue;
        const int n = current->points.size < staged.points.size ? current->points.size : staged.points.size;
        std::memcpy(current->points.data, staged.points.data, sizeof(double) * static_cast<std::size_t>(n));
    }
    return pos;
}

bool SkarnFx::StateChunkMatches(const ByteChunk* chunk, int startPos)
{
    ByteChunk current;
    WriteStateChunk(&current);
    if (startPos < 0 || chunk->Size() - startPos < current.Size()) return false;
    // The count is not compared: a reader skips it.
    return std::memcmp(chunk->Bytes() + startPos + 4, current.Bytes() + 4,
                       static_cast<std::size_t>(current.Size() - 4)) == 0;
}
