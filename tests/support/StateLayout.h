#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The plug-in's state as its VST 2 chunks and VST 3 state carry it: a 32-bit
// count, the distortion curve's points, then the parameter values, each a
// little-endian double; the VST 3 state adds a 32-bit bypass flag after them.
namespace SkarnTest {

inline constexpr std::size_t kStateCurvePoints = 512;
inline constexpr std::size_t kStateParameters = 63;
inline constexpr std::size_t kCurveAt = 4;
inline constexpr std::size_t kParamsAt = kCurveAt + 8 * kStateCurvePoints;
inline constexpr std::size_t kChunkBytes = kParamsAt + 8 * kStateParameters;
inline constexpr std::size_t kBypassAt = kChunkBytes;
inline constexpr std::size_t kVst3StateBytes = kChunkBytes + 4;

inline constexpr std::size_t CurvePointAt(std::size_t point)
{
    return kCurveAt + 8 * point;
}
inline constexpr std::size_t ParamAt(int id)
{
    return kParamsAt + 8 * static_cast<std::size_t>(id);
}

inline double DoubleAt(const std::uint8_t* bytes, std::size_t pos)
{
    std::uint64_t raw = 0;
    for (int i = 7; i >= 0; --i) raw = (raw << 8) | bytes[pos + static_cast<std::size_t>(i)];
    double v;
    std::memcpy(&v, &raw, 8);
    return v;
}

inline double DoubleAt(const std::vector<std::uint8_t>& bytes, std::size_t pos)
{
    return DoubleAt(bytes.data(), pos);
}

inline void PutDoubleAt(std::vector<std::uint8_t>& bytes, std::size_t pos, double v)
{
    std::uint64_t raw;
    std::memcpy(&raw, &v, 8);
    for (int i = 0; i < 8; ++i) bytes[pos + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw >> (8 * i));
}

} // namespace SkarnTest
