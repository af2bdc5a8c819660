// A unit's output does not depend on how the host splits the stream into
// blocks: single frames, odd lengths and long blocks give the same samples,
// bit for bit, while settings glide and once they stand still.
#include "dsp/DistortionDataProvider.h"
#include "dsp/DumpExpand.h"
#include "dsp/Equalizer.h"
#include "dsp/FilterUnit.h"
#include "dsp/InputProcessor.h"
#include "dsp/OutputLimiter.h"
#include "dsp/Saturator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Morvane;

// 2400 frames is five whole blocks of 480, and the setting changes after the second, at frame 960.
constexpr int kFrames = 2400;
constexpr int kWholeBlock = 480;
constexpr int kChangeAt = 2 * kWholeBlock;

struct Stereo {
    std::vector<double> left, right;
    bool operator==(const Stereo&) const = default;
};

// Seed 7 makes every call return the same stream, so each render starts from identical input and
// the untouched-signal check can rebuild it.
Stereo Noise()
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> dist(-0.9, 0.9);
    Stereo s;
    // Left and right draw alternately from one generator, so the two channels differ.
    for (int i = 0; i < kFrames; ++i) {
        s.left.push_back(dist(gen));
        s.right.push_back(dist(gen));
    }
    return s;
}

// Built once on the first call and shared by both saturator cases.
const DistortionDataProvider& Bank()
{
    static const DistortionDataProvider bank;
    return bank;
}

// A unit made and set (at 0), or a setting changed (at 1), and how it
// processes a block: the stream holds glides and steady stretches.
struct UnitCase {
    std::string name;
    // Called with 0 it builds and sets a fresh unit and returns its process call; called with 1 it
    // changes a setting on that same unit, so the call it returns then can be dropped.
    std::function<std::function<void(StereoBuffer&, int)>(int at)> make;
};

// The change comes between two blocks, at frame kChangeAt whatever the split.
Stereo Render(const UnitCase& unit, int block)
{
    Stereo s = Noise();
    auto process = unit.make(0);
    for (int done = 0; done < kFrames;) {
        // The change is made before the block that starts at frame 960 is processed.
        if (done == kChangeAt) unit.make(1);
        // Blocks never cross frame 960: with a block of 77 the first stretch runs twelve blocks of
        // 77 and one of 36, and the second runs eighteen of 77 and one of 54.
        const int end = done < kChangeAt ? kChangeAt : kFrames;
        const int n = std::min(block, end - done);
        // The view writes into the noise vectors in place, so s ends up holding the unit's output.
        StereoBuffer view = StereoBuffer::View(s.left.data() + done, s.right.data() + done, n);
        process(view, n);
        done += n;
    }
    return s;
}

std::vector<UnitCase> Units()
{
    std::vector<UnitCase> units;
    {
        // The slot is shared between copies of the lambda so the unit outlives each call, and
        // make(0) replaces it, so a second render starts from a new unit rather than from the
        // state the first render left.
        auto eq = std::make_shared<std::unique_ptr<Equalizer>>();
        units.push_back({"Equalizer", [eq](int at) -> std::function<void(StereoBuffer&, int)> {
                             if (at == 0) {
                                 *eq = std::make_unique<Equalizer>();
                                 (*eq)->Reset(44100.0, kWholeBlock);
                                 (*eq)->SetBassAmount(0.7);
                                 (*eq)->SetMidAmount(0.3);
                                 (*eq)->SetHighAmount(0.6);
                             } else {
                                 (*eq)->SetMidAmount(0.8);
                             }
                             Equalizer* e = eq->get();
                             return [e](StereoBuffer& b, int n) { e->Process(b, n); };
                         }});
    }
    {
        auto sweep = std::make_shared<std::unique_ptr<DumpExpand>>();
        units.push_back({"Sweep", [sweep](int at) -> std::function<void(StereoBuffer&, int)> {
                             if (at == 0) {
                                 *sweep = std::make_unique<DumpExpand>();
                                 (*sweep)->Reset(44100.0, kWholeBlock);
                                 (*sweep)->SetAmount(0.3);
                             } else {
                                 (*sweep)->SetAmount(0.7);
                             }
                             DumpExpand* s = sweep->get();
                             return [s](StereoBuffer& b, int n) { s->Process(b, n); };
                         }});
    }
    {
        auto filter = std::make_shared<std::unique_ptr<FilterUnit>>();
        units.push_back({"FilterUnit", [filter](int at) -> std::function<void(StereoBuffer&, int)> {
                             if (at == 0) {
                                 *filter = std::make_unique<FilterUnit>();
                                 FilterUnit& f = **filter;
                                 f.SetSampleRate(44100.0);
                                 f.SetFilter1Type(1.0 / 9.0);
                                 f.SetFilter2Type(4.0 / 9.0);
                                 f.SetCutoff(0.6);
                                 f.SetResonance(0.4);
                                 f.balance = 0.5;
                             } else {
                                 (*filter)->SetCutoff(0.3);
                             }
                             FilterUnit* f = filter->get();
                             return [f](StereoBuffer& b, int n) { f->Process(b, n); };
                         }});
    }
    {
        auto input = std::make_shared<std::unique_ptr<InputProcessor>>();
        units.push_back({"InputProcessor", [input](int at) -> std::function<void(StereoBuffer&, int)> {
                             if (at == 0) {
                                 *input = std::make_unique<InputProcessor>();
                                 // Quick smoothers, so that both stretches settle.
                                 (*input)->gainSmoother.SetCoefficient(0.5);
                                 (*input)->offsetSmoother.SetCoefficient(0.5);
                                 (*input)->gainTarget = 0.8;
                                 (*input)->offsetAmount = 0.6;
                             } else {
                                 (*input)->gainTarget = 0.5;
                             }
                             InputProcessor* p = input->get();
                             return [p](StereoBuffer& b, int n) { p->Process(b, n); };
                         }});
    }
    {
        // From the level it starts at, so that the first stretch settles.
        auto limiter = std::make_shared<OutputLimiter>();
        units.push_back({"OutputLimiter", [limiter](int at) -> std::function<void(StereoBuffer&, int)> {
                             if (at == 0)
                                 *limiter = OutputLimiter{};
                             else
                                 limiter->SetLevel(0.3);
                             OutputLimiter* l = limiter.get();
                             // The limiter takes the two channel arrays rather than the buffer.
                             return [l](StereoBuffer& b, int n) { l->Process(b.left, b.right, n); };
                         }});
    }
    // Each mode is a separate case with its own slot, named Saturator0 and Saturator1.
    for (int mode : {0, 1}) {
        auto saturator = std::make_shared<std::unique_ptr<Saturator>>();
        units.push_back(
            {"Saturator" + std::to_string(mode), [saturator, mode](int at) -> std::function<void(StereoBuffer&, int)> {
                 if (at == 0) {
                     *saturator = std::make_unique<Saturator>(mode);
                     (*saturator)->LoadCurve(Bank());
                     (*saturator)->drive = 0.2;
                 } else {
                     (*saturator)->drive = 0.7;
                 }
                 Saturator* s = saturator->get();
                 return [s](StereoBuffer& b, int n) { s->Process(b, n); };
             }});
    }
    return units;
}

// The parameter is the block size of the split render.
class BlockSplit : public ::testing::TestWithParam<int> {};

TEST_P(BlockSplit, EveryUnitRendersAsInWholeBlocks)
{
    for (const UnitCase& unit : Units()) {
        const Stereo whole = Render(unit, kWholeBlock);
        const Stereo split = Render(unit, GetParam());
        // Compared with == and no tolerance, so any rounding difference between the splits fails.
        EXPECT_TRUE(split == whole) << unit.name;
        // Guards against a unit that passes samples through untouched, which would make the
        // equality above hold trivially.
        EXPECT_FALSE(whole == Noise()) << unit.name << " left the signal as it was";
    }
}

// 1, 2, 3 and 16 divide both stretches, 960 and 1440 frames, evenly; 77 divides neither, so each
// stretch ends on a short block.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockSplit, ::testing::Values(1, 2, 3, 16, 77));

} // namespace
