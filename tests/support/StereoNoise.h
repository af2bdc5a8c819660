#pragma once

#include "dsp/StereoBuffer.h"

#include <random>
#include <vector>

namespace SkarnTest {

// Two channels of uniform noise in -scale ... scale, the same for a seed on
// every run, and a view of them as the stages take a block.
struct StereoNoise {
    explicit StereoNoise(int n, unsigned seed = 7, double scale = 1.0)
    {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> dist(-scale, scale);
        for (int i = 0; i < n; ++i) {
            left.push_back(dist(gen));
            right.push_back(dist(gen));
        }
    }
    Morvane::StereoBuffer View()
    {
        return Morvane::StereoBuffer::View(left.data(), right.data(), static_cast<int>(left.size()));
    }
    std::vector<double> left, right;
};

} // namespace SkarnTest
