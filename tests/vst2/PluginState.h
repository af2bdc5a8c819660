#pragma once

#include "StateLayout.h"

#include "plugin/SkarnFx.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Instances of the plug-in core and what the VST 2 tests compare of them.
namespace SkarnTest {

using SkarnFxInstance = std::unique_ptr<SkarnFx>;

inline SkarnFxInstance NewSkarnFx()
{
    return std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST2});
}

// The chunk's size as ByteChunk counts its bytes.
inline constexpr int kChunkSize = static_cast<int>(kChunkBytes);

// A state that differs from a new instance's in every curve point and every
// parameter value; the distortion type stays 0 and the phaser's tempo sync
// off, so the values read back exactly.
inline ByteChunk DistinctState(double shift = 0.0)
{
    ByteChunk chunk;
    chunk.PutInt32(575);
    for (int i = 0; i < 512; ++i) chunk.PutDouble(0.5 * (-1.0 + 2.0 * i / 511.0) + shift);
    for (int id = 0; id < 63; ++id) {
        const bool zero = id == 24 || id == 19;
        chunk.PutDouble(zero ? 0.0 : 0.107 + 0.013 * id + shift);
    }
    return chunk;
}

inline std::vector<std::uint8_t> Bytes(const ByteChunk& chunk)
{
    return std::vector<std::uint8_t>(chunk.Bytes(), chunk.Bytes() + chunk.Size());
}

inline std::vector<std::uint8_t> StateOf(SkarnFx& fx)
{
    ByteChunk chunk;
    fx.WriteStateChunk(&chunk);
    return Bytes(chunk);
}

// Everything a failed load must leave as it was: the state, every preset slot
// with its name and the current preset's index.
inline std::vector<std::uint8_t> Fingerprint(SkarnFx& fx)
{
    ByteChunk chunk;
    fx.WriteStateChunk(&chunk);
    fx.SerializePresets(&chunk);
    chunk.PutInt32(fx.GetCurrentPresetIndex());
    return Bytes(chunk);
}

} // namespace SkarnTest

namespace SkarnTest {
// Where two byte strings first differ, for failure messages.
inline std::size_t FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}
} // namespace SkarnTest
