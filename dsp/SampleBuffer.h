#pragma once

#include <cstdint>

namespace Morvane {

// One channel of samples, grown on demand and reused. Growing discards the old
// contents and zero-fills; a request that fits changes nothing.
struct SampleBuffer {
    double* data = nullptr;
    std::int32_t size = 0;
    std::int32_t capacity = 0;

    SampleBuffer() = default;
    ~SampleBuffer() { Free(); }
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Allocation failure throws before anything changes, so the buffer never
    // holds a dangling pointer.
    void EnsureSize(int n);
    void Free();
};

} // namespace Morvane
