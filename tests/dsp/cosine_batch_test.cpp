/*
 * Checks that CosineBatch::Compute gives, bit for bit, the standard library cosine of both lanes
 * of every frame. The cases cover batches of several lengths, runs of held angles, equal lanes,
 * signed zeros, NaN, infinities, huge arguments and a full batch of kFrames.
 */
#include "dsp/CosineBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace Morvane {
namespace {

// Compares representations, so 0.0 and -0.0 differ and a NaN can match itself, neither of which ==
// allows.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every frame's cosines are the library's, whatever the batch shares.
void ExpectLibraryCosines(const std::vector<Pair>& angles)
{
    CosineBatch batch;
    const int n = static_cast<int>(angles.size());
    // Only the first n entries of angle are filled before Compute(n).
    for (int k = 0; k < n; ++k) batch.angle[k] = angles[k];
    batch.Compute(n);
    for (int k = 0; k < n; ++k) {
        const Pair c = batch.Cosine(k);
        ASSERT_TRUE(SameBits(c[0], std::cos(angles[k][0]))) << k << ' ' << angles[k][0];
        ASSERT_TRUE(SameBits(c[1], std::cos(angles[k][1]))) << k << ' ' << angles[k][1];
    }
}

std::vector<Pair> RandomAngles(int n, int hold, bool mono, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0.0, std::numbers::pi);
    std::vector<Pair> a;
    for (int k = 0; k < n; ++k) {
        // Each new angle is repeated for hold frames: with hold 3, frames 0 to 2 share one pair
        // and frame 3 draws a new one.
        if (k % hold != 0) {
            a.push_back(a.back());
            continue;
        }
        const double l = angle(random);
        // With mono set, the left angle is copied into the right lane.
        a.push_back(Pair{l, mono ? l : angle(random)});
    }
    return a;
}

TEST(CosineBatch, GivesTheLibraryCosineOfEveryLane)
{
    struct Case {
        int frames;
        int hold;
        bool mono;
    };
    const Case cases[] = {
        {1, 1, false},  {2, 1, true},  {63, 1, false},  {64, 1, false},
        {64, 3, false}, {64, 2, true}, {64, 64, false}, {37, 5, true},
    };
    // Each case gets its own seed, so no two cases draw the same angles.
    unsigned seed = 1;
    for (const Case& c : cases) ExpectLibraryCosines(RandomAngles(c.frames, c.hold, c.mono, seed++));
}

TEST(CosineBatch, AwkwardAnglesKeepTheirOwnCosines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double half = std::numbers::pi / 2;
    ExpectLibraryCosines({
        Pair{0.0, -0.0},
        Pair{-0.0, 0.0},
        Pair{0.0, 0.0},
        Pair{std::numbers::pi, 1e-300},
        Pair{0.855469, half - 0.126},
        Pair{half, half + 0.126},
        Pair{2.426265, 0.855468},
        Pair{nan, nan},
        Pair{nan, 0.5},
        Pair{0.5, nan},
        Pair{-1.0, 4.0},
        Pair{inf, -inf},
        Pair{1e300, -1e300},
        Pair{half, half},
        Pair{half, half},
    });
}

// Every frame in one range, so that range holds every lane.
TEST(CosineBatch, AFullBatchInOneRange)
{
    std::vector<Pair> a;
    // Steps of 1e-3 from 0.1 and 0.2 keep neighbouring frames close but distinct.
    for (int k = 0; k < CosineBatch::kFrames; ++k) a.push_back(Pair{0.1 + 1e-3 * k, 0.2 + 1e-3 * k});
    ExpectLibraryCosines(a);
}

} // namespace
} // namespace Morvane
