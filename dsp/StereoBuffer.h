#pragma once

#include <cstdint>

namespace Morvane {

// Two channels with one common length: the block handed to every unit.
// A buffer either owns its arrays (grown with EnsureSize) or is a view of
// arrays owned elsewhere, such as the host's output, which it never frees.
struct StereoBuffer {
    double* left = nullptr;
    double* right = nullptr;
    std::int32_t size = 0;
    std::int32_t capacity = 0;

    StereoBuffer() = default;
    ~StereoBuffer() { Free(); }
    StereoBuffer(const StereoBuffer&) = delete;
    StereoBuffer& operator=(const StereoBuffer&) = delete;

    // A non-owning view of n frames.
    static StereoBuffer View(double* l, double* r, int n)
    {
        StereoBuffer view;
        view.left = l;
        view.right = r;
        view.size = n;
        view.capacity = n;
        view.owning = false;
        return view;
    }
    StereoBuffer(StereoBuffer&& other) noexcept { TakeFrom(other); }

    bool IsView() const { return !owning; }

    void EnsureSize(int n);
    void Free();

private:
    void TakeFrom(StereoBuffer& other) noexcept;

    bool owning = true;
};

} // namespace Morvane
