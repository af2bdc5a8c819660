/*
 * Tests the dual-path filter unit. Two banks each hold all ten filter types, and each path selects
 * one through a 0..1 type value. Resonance, cutoff and transition speed are mapped onto each
 * type's parameters. Process mixes the two filtered paths by a smoothed balance, with a saturator
 * and a bypass fade. The helpers build a deterministic stereo sine/cosine block and set the
 * balance smoother coefficient. The glide tests count frames exactly across successive Process
 * calls, and the stability test sweeps every type, control extreme and rate on seeded noise.
 */
#include "dsp/FilterUnit.h"

#include "dsp/DistortionDataProvider.h"
#include "dsp/Random.h"
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Morvane {
namespace {

// The seed scales the sine and cosine frequencies, so two blocks built with the same n and seed
// are identical. The amplitudes 0.5 and 0.4 stay below full scale.
struct Block {
    std::vector<double> l, r;
    explicit Block(int n, double seed = 1.0) : l(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n))
    {
        for (int i = 0; i < n; ++i) {
            l[i] = 0.5 * std::sin(0.05 * seed * i + 0.3);
            r[i] = 0.4 * std::cos(0.11 * seed * i);
        }
    }
    // The view borrows the vectors' storage, so processing writes its result back into l and r.
    StereoBuffer View() { return StereoBuffer::View(l.data(), r.data(), static_cast<int>(l.size())); }
};

void Feed(FilterUnit& u, int n)
{
    Block b(n);
    StereoBuffer v = b.View();
    u.Process(v, n);
}

// The values the plug-in's set-up step gives the unit.
void Configure(FilterUnit& u)
{
    // With 0.9777 the balance smoother moves 2.23% of the remaining way to its target each frame.
    u.balanceSmoother.SetCoefficient(0.9777);
}

TEST(FilterUnitTypes, NamesAndShortNames)
{
    const char* longNames[] = {"RBJ LowPass",
                               "RBJ HighPass",
                               "RBJ BandPass 1",
                               "RBJ BandStop",
                               "Chebyshev HighPass 12dB",
                               "Chebyshev HighPass 24dB",
                               "Chebyshev LowPass 12dB",
                               "Chebyshev LowPass 24dB",
                               "Butterworth BandPass 12dB",
                               "Butterworth BandStop 12dB"};
    const char* shortNames[] = {"RBJ-LP",  "RBJ-HP",  "RBJ-BP1", "RBJ-BS",  "CH-HP12",
                                "CH-HP24", "CH-LP12", "CH-LP24", "BW-BP12", "BW-BS12"};
    // Type indices 0..9 map to these names in order. The short names are distinct from the aliases
    // FindType accepts.
    for (int t = 0; t < 10; ++t) {
        EXPECT_STREQ(FilterUnit::TypeName(t), longNames[t]);
        EXPECT_STREQ(FilterUnit::TypeShortName(t), shortNames[t]);
    }
    // Out-of-range indices, including INT_MIN written as -2147483647 - 1 to avoid an overflowing
    // literal, give an empty string.
    for (int t : {-1, 10, 1000, -2147483647 - 1}) {
        EXPECT_STREQ(FilterUnit::TypeName(t), "");
        EXPECT_STREQ(FilterUnit::TypeShortName(t), "");
    }
}

TEST(FilterUnitTypes, FindTypeAcceptsEveryNameAndAlias)
{
    // Both long names and a separate alias set resolve to a type. Matching is exact and
    // case-sensitive, and any unmatched text falls back to type 0.
    const std::pair<const char*, int> cases[] = {
        {"RBJ-LP", 0},
        {"RBJ LowPass", 0},
        {"RBJ-HP", 1},
        {"RBJ HighPass", 1},
        {"RBJ-BP", 2},
        {"RBJ-BP1", 2},
        {"RBJ BandPass 1", 2},
        {"RBJ-BS", 3},
        {"RBJ BandStop", 3},
        {"HP 12dB", 4},
        {"Chebyshev HighPass 12dB", 4},
        {"HP 24dB", 5},
        {"Chebyshev HighPass 24dB", 5},
        {"LP 12dB", 6},
        {"Chebyshev LowPass 12dB", 6},
        {"LP 24dB", 7},
        {"Chebyshev LowPass 24dB", 7},
        {"BP 12dB", 8},
        {"Butterworth BandPass 12dB", 8},
        {"BS 12dB", 9},
        {"Butterworth BandStop 12dB", 9},
        // Not accepted: the menu faces' short names, other case, partial or padded text.
        {"CH-HP12", 0},
        {"CH-HP24", 0},
        {"CH-LP12", 0},
        {"CH-LP24", 0},
        {"BW-BP12", 0},
        {"BW-BS12", 0},
        {"rbj highpass", 0},
        {"", 0},
        {"RBJ HighPass ", 0},
        {"RBJ High", 0}};
    for (const auto& [text, type] : cases) EXPECT_EQ(FilterUnit::FindType(text), type) << '"' << text << '"';
    // A null pointer also falls back to type 0.
    EXPECT_EQ(FilterUnit::FindType(static_cast<const char*>(nullptr)), 0);
}

TEST(FilterUnitTypes, ValueToTypeAndOutOfRangeSelection)
{
    FilterUnit u;
    // The results fit rounding v * 9: 0.05 gives 0.45 and so 0; 0.06 gives 0.54 and so 1; 0.5
    // gives 4.5 and so 5; 0.7 gives 6.3 and so 6.
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.05, 0}, {0.06, 1}, {0.5, 5}, {0.7, 6}, {1.0, 9}};
    for (const auto& [v, type] : cases) {
        u.SetFilter1Type(v);
        EXPECT_EQ(u.type1.load(), type) << v;
        // Selecting a type repoints that path's filter at its own bank's instance.
        EXPECT_EQ(u.filter1, u.bank1.byType[type].get());
        u.SetFilter2Type(v);
        EXPECT_EQ(u.type2.load(), type);
        EXPECT_EQ(u.filter2, u.bank2.byType[type].get());
    }
    // Writing an out-of-range type directly skips SetFilter*Type; SelectFilter1 and SelectFilter2
    // then fall back to the type 0 filter.
    u.type1 = 12;
    EXPECT_EQ(u.SelectFilter1(), u.bank1.byType[0].get());
    u.type2 = -3;
    EXPECT_EQ(u.SelectFilter2(), u.bank2.byType[0].get());
}

TEST(FilterUnitBanks, ConstructionOrderDefaultsAndIndependence)
{
    FilterUnit u;
    // list keeps the construction order, which swaps types 0 and 1 and types 5 and 6 relative to
    // their indices. The two banks never share an instance.
    const int order[] = {1, 0, 2, 3, 4, 6, 5, 7, 8, 9};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(u.bank1.list[i], u.bank1.byType[order[i]].get());
        EXPECT_EQ(u.bank2.list[i], u.bank2.byType[order[i]].get());
        EXPECT_NE(u.bank1.byType[i].get(), u.bank2.byType[i].get());
    }
    EXPECT_EQ(u.filter1, u.bank1.byType[0].get());
    // Path 1 starts on type 0 and path 2 on type 4.
    EXPECT_EQ(u.filter2, u.bank2.byType[4].get());
    // Only types 4..9 have an order parameter: the 12 dB types use 2, the 24 dB types use 4, and
    // both Butterworth types use 2.
    const double orders[] = {0, 0, 0, 0, 2, 4, 2, 4, 2, 2};
    for (int t = 4; t < 10; ++t) {
        Dsp::Filter* f = u.bank1.byType[t].get();
        EXPECT_EQ(f->getParams()[f->findParamId(Dsp::kParamOrder)], orders[t]) << t;
    }
    // The selected filters glide from the kit defaults to the unit's values.
    EXPECT_EQ(u.filter1->getParams()[1], 22040.0);
    EXPECT_EQ(u.filter1->getCurrentParams()[1], 2000.0);
    EXPECT_EQ(u.filter1->getRemainingTransition(), 512);
    u.SetSampleRate(96000.0);
    for (FilterUnit::FilterBank* bank : {&u.bank1, &u.bank2})
        for (Dsp::Filter* f : bank->list) EXPECT_EQ(f->getParams()[0], 96000.0);
}

TEST(FilterUnitParameters, ResonanceMapsToEachKind)
{
    struct Row {
        int type;
        Dsp::ParamId kind;
        double at0, atHalf;
    };
    // At resonance 0 and 0.5, the RBJ Q and octave bandwidth go from 0.0625 to 1. Ripple goes from
    // 0.001 to 6.0005, which fits a linear range from 0.001 to 12 (0.001 + 0.5 * 11.999). The
    // Butterworth band types take a width in Hz.
    const Row rows[] = {
        {0, Dsp::kParamQ, 0.0625, 1.0},
        {1, Dsp::kParamQ, 0.0625, 1.0},
        {2, Dsp::kParamBandwidthOctaves, 0.0625, 1.0},
        {3, Dsp::kParamBandwidthOctaves, 0.0625, 1.0},
        {4, Dsp::kParamRippleDb, 0.001, 6.0005},
        {5, Dsp::kParamRippleDb, 0.001, 6.0005},
        {6, Dsp::kParamRippleDb, 0.001, 6.0005},
        {7, Dsp::kParamRippleDb, 0.001, 6.0005},
        {8, Dsp::kParamBandwidthHz, 22040.0, 469.5},
        {9, Dsp::kParamBandwidthHz, 10.0, 469.5},
    };
    for (const Row& r : rows) {
        FilterUnit u;
        // Dividing by 9 selects exactly that type under the rounding checked above.
        u.SetFilter1Type(r.type / 9.0);
        ASSERT_EQ(u.type1.load(), r.type);
        for (auto [v, want] : {std::pair{0.0, r.at0}, std::pair{0.5, r.atHalf}}) {
            u.SetResonance(v);
            const Dsp::Params p = u.filter1->getParams();
            // The Hz width is checked to 0.05 Hz, and every other value to a relative 1e-9.
            EXPECT_NEAR(p[u.filter1->findParamId(r.kind)], want, want == 469.5 ? 0.05 : 1e-9 * want) << r.type;
        }
    }
}

TEST(FilterUnitParameters, CutoffAndTypeChangesTuneTheSelectedFilter)
{
    FilterUnit u;
    u.SetResonance(0.5);
    u.SetCutoff(0.5);
    // Cutoff 0.5 maps to about 469.47 Hz; for the RBJ low-pass the frequency is params[1].
    EXPECT_NEAR(u.filter1->getParams()[1], 469.4678, 1e-3);
    // A newly selected filter takes the current resonance, cutoff and length.
    u.SetTransitionSpeed(0.0);
    u.SetFilter1Type(7 / 9.0);
    // Type 7 keeps its order at index 1, so here the frequency is p[2] and the ripple p[3]. Both
    // were set before the switch.
    const Dsp::Params p = u.filter1->getParams();
    EXPECT_NEAR(p[2], 469.4678, 1e-3);
    EXPECT_DOUBLE_EQ(p[3], 6.0005);
    // Speed changes reach only the selected filters, and a newly selected one is given the current
    // length when it is chosen.
    EXPECT_EQ(u.filter1->getTransitionLength(), 2048);
    // The filter left behind keeps what it had.
    EXPECT_EQ(u.bank1.byType[1]->getTransitionLength(), 512);
}

TEST(FilterUnitParameters, TransitionSpeeds)
{
    const struct {
        double v;
        int speed, length;
    } rows[] = {{0.0, 0, 2048}, {0.24, 0, 2048}, {0.25, 1, 512}, {0.5, 1, 512},
                {1.0, 2, 512},  {-3.0, 0, 2048}, {7.0, 2, 512}};
    for (const auto& r : rows) {
        FilterUnit u;
        u.SetTransitionSpeed(r.v);
        EXPECT_EQ(u.transitionSpeed, r.speed) << r.v;
        EXPECT_EQ(u.transitionLength, r.length);
        EXPECT_EQ(u.filter1->getTransitionLength(), r.length);
        EXPECT_EQ(u.filter2->getTransitionLength(), r.length);
    }
    EXPECT_STREQ(FilterUnit::TransitionSpeedName(0), "Slow");
    EXPECT_STREQ(FilterUnit::TransitionSpeedName(2), "Fast");
}

TEST(FilterUnitGlide, ReachesTargetAfterExactlyTheTransitionLength)
{
    FilterUnit u;
    Configure(u);
    Feed(u, 600); // the construction glide is over
    // The new cutoff starts a 512-frame glide on both paths.
    u.SetCutoff(0.25);
    const double target = u.filter1->getParams()[1];
    int done = 0;
    // These uneven blocks add up to 511 frames, one short of the glide, so neither path has
    // reached its target. The single frame fed after that lands exactly on it, which shows the
    // count carries across blocks.
    for (int n : {1, 13, 256, 97, 100, 44}) {
        Feed(u, n);
        done += n;
    }
    ASSERT_EQ(done, 511);
    EXPECT_NE(u.filter1->getCurrentParams()[1], target);
    EXPECT_NE(u.filter2->getCurrentParams()[2], u.filter2->getParams()[2]);
    Feed(u, 1);
    EXPECT_EQ(u.filter1->getCurrentParams()[1], target);
    EXPECT_EQ(u.filter2->getCurrentParams()[2], u.filter2->getParams()[2]);
}

TEST(FilterUnitGlide, SpeedChangeInMidGlideEndsItThatManyFramesLater)
{
    FilterUnit u;
    Configure(u);
    u.SetTransitionSpeed(0.0);
    Feed(u, 600);
    u.SetCutoff(0.3);
    // At slow speed a cutoff change starts a 2048-frame glide.
    EXPECT_EQ(u.filter1->getRemainingTransition(), 2048);
    Feed(u, 100);
    u.SetTransitionSpeed(0.5); // 512 from now, for both filters
    // A speed change in mid-glide restarts the countdown at the new length; it does not subtract
    // the 100 frames already done.
    EXPECT_EQ(u.filter1->getRemainingTransition(), 512);
    EXPECT_EQ(u.filter2->getRemainingTransition(), 512);
    Feed(u, 511);
    EXPECT_EQ(u.filter1->getRemainingTransition(), 1);
    Feed(u, 1);
    // After the shortened glide the current parameters equal the target exactly.
    EXPECT_EQ(u.filter1->getCurrentParams(), u.filter1->getParams());
}

TEST(FilterUnitProcess, BalanceMixesTheTwoPaths)
{
    // Reference units that output each path alone.
    FilterUnit only1, only2, mixed;
    // All three units share the filter types and cutoff, so only the balance differs.
    for (FilterUnit* u : {&only1, &only2, &mixed}) {
        Configure(*u);
        u->SetFilter2Type(1.0);
        u->SetCutoff(0.4);
    }
    only1.balance = 0.0; // the smoother starts at 0 and stays there
    only2.balance = 1.0;
    // Starting the smoother at 1 makes only2 output path 2 from the first frame.
    only2.balanceSmoother.state = 1.0;
    mixed.balance = 0.3;
    Block a(256), b(256), c(256);
    StereoBuffer va = a.View(), vb = b.View(), vc = c.View();
    only1.Process(va, 256);
    only2.Process(vb, 256);
    mixed.Process(vc, 256);
    double s = 0.0;
    for (int i = 0; i < 256; ++i) {
        // This reproduces the balance smoother rising from 0 toward 0.3; the first step is 0.0223
        // * 0.3, about 0.0067. Each output frame is then (1 - s) * path 1 + s * path 2.
        s = 0.9777 * s + (1.0 - 0.9777) * 0.3;
        EXPECT_NEAR(c.l[i], (1 - s) * a.l[i] + s * b.l[i], 1e-12) << i;
        EXPECT_NEAR(c.r[i], (1 - s) * a.r[i] + s * b.r[i], 1e-12) << i;
    }
    // Different filters really were in play.
    EXPECT_GT(std::fabs(a.l[200] - b.l[200]), 1e-3);
}

TEST(FilterUnitProcess, FirstFramesComeMostlyFromFilter1)
{
    FilterUnit u, ref;
    Configure(u);
    Configure(ref);
    ref.balance = 0.0;
    Block a(4), b(4);
    StereoBuffer va = a.View(), vb = b.View();
    u.Process(va, 4);
    ref.Process(vb, 4);
    // The default balance target is 1, so after 4 steps from 0 the state is 1 - 0.9777^4, about
    // 0.086, and early frames are still mostly path 1.
    EXPECT_NEAR(u.balanceSmoother.state, 1.0 - std::pow(0.9777, 4), 1e-12);
    // The tolerance allows for that small path-2 share: 3% relative, plus 3% of the 0.5 amplitude.
    EXPECT_NEAR(a.l[0], b.l[0], 0.03 * std::fabs(b.l[0]) + 0.03 * 0.5);
}

TEST(FilterUnitProcess, OversizedBlockLeavesBlockAndStateUntouched)
{
    FilterUnit u, twin;
    for (FilterUnit* x : {&u, &twin}) {
        Configure(*x);
        // A nonzero drive gives the saturator's smoother a state that an ignored call must leave
        // alone.
        x->saturator.drive = 0.5;
        Feed(*x, 100);
    }
    Block big(2048);
    const std::vector<double> l = big.l, r = big.r;
    StereoBuffer v = big.View();
    // A 2048-frame block is larger than the unit accepts, so Process changes neither the samples
    // nor any state. The 64-frame comparison with the twin afterwards confirms that the filters
    // are untouched too.
    u.Process(v, 2048);
    EXPECT_EQ(big.l, l);
    EXPECT_EQ(big.r, r);
    EXPECT_EQ(u.balanceSmoother.state, twin.balanceSmoother.state);
    EXPECT_EQ(u.saturator.driveSmoother.state, twin.saturator.driveSmoother.state);
    Block p(64), q(64);
    StereoBuffer vp = p.View(), vq = q.View();
    u.Process(vp, 64);
    twin.Process(vq, 64);
    EXPECT_EQ(p.l, q.l);
    EXPECT_EQ(p.r, q.r);
}

TEST(FilterUnitProcess, SwitchedOffFadesToTheDrivenSignalThenSkips)
{
    FilterUnit u;
    Configure(u);
    // The curve, blend and drive settings are mirrored in a standalone Saturator, and its smoother
    // states are copied, so both start from the same point.
    u.saturator.LoadCurve(DistortionDataProvider());
    u.saturator.blendThreshold = 0.25;
    u.saturator.blendSlope = 4.0;
    u.saturator.drive = 0.3;
    Feed(u, 300);
    u.SetBypass(true);
    // Over the fade the output moves to the saturated, unfiltered block.
    Saturator sat(1);
    sat.LoadCurve(DistortionDataProvider());
    sat.blendThreshold = 0.25;
    sat.blendSlope = 4.0;
    sat.drive = 0.3;
    sat.driveSmoother.state = u.saturator.driveSmoother.state;
    sat.gainSmoother.state = u.saturator.gainSmoother.state;
    Block a(600), driven(600);
    StereoBuffer va = a.View(), vd = driven.View();
    sat.Process(vd, 600);
    u.Process(va, 600);
    // After 600 frames the bypass fade has reached 0, and from frame 499 on the output equals the
    // driven, unfiltered signal exactly.
    EXPECT_EQ(u.fade, 0.0);
    for (int i = 499; i < 600; ++i) EXPECT_EQ(a.l[i], driven.l[i]) << i;
    // Whole blocks now pass untouched, the saturator idle.
    const double driveState = u.saturator.driveSmoother.state;
    Block b(256);
    const std::vector<double> before = b.l;
    StereoBuffer vb = b.View();
    u.Process(vb, 256);
    EXPECT_EQ(b.l, before);
    // With fade at 0 the saturator is not run, so its drive smoother does not move.
    EXPECT_EQ(u.saturator.driveSmoother.state, driveState);
}

// Every type at the extremes of both controls, at every supported rate, with
// glides between the settings, stays finite and bounded on noise. A resonance
// swept down from near Nyquist to 10 Hz raises the amplitude it holds by up
// to the ratio of the two frequencies' sines (about 130 at 8 kHz), and the
// band types stack two such sections, hence the generous bound.
TEST(FilterUnitStability, AllTypesControlsAndRates)
{
    const double rates[] = {8000, 22050, 32000, 44100, 48000, 96000, 192000, 384000};
    const double cutoffs[] = {0, 0.5, 0.99, 1};
    const double resonances[] = {0, 0.5, 1};
    Srand(7);
    std::vector<double> noise(4096);
    // The generator is seeded, so every run sees the same noise table.
    for (double& x : noise) x = (Rand() / 16383.5) - 1.0;
    Block block(128);
    for (double rate : rates)
        for (int type = 0; type < 10; ++type) {
            FilterUnit u;
            Configure(u);
            u.SetSampleRate(rate);
            u.SetFilter1Type(type / 9.0);
            u.SetFilter2Type(type / 9.0);
            u.balance = 0.5;
            u.SetTransitionSpeed(0.5);
            double peak = 0.0;
            int k = 0;
            for (double c : cutoffs)
                for (double q : resonances) {
                    u.SetCutoff(c);
                    u.SetResonance(q);
                    // Half a glide, then jump on: the next setting starts mid-way.
                    for (int rep = 0; rep < 2; ++rep, ++k) {
                        for (int i = 0; i < 128; ++i) {
                            // The right channel reads half a table further on so the channels
                            // differ. k counts blocks, so each block reads fresh noise and wraps
                            // at 4096.
                            block.l[i] = noise[(k * 128 + i) % 4096];
                            block.r[i] = noise[(k * 128 + i + 2048) % 4096];
                        }
                        StereoBuffer v = block.View();
                        u.Process(v, 128);
                        for (int i = 0; i < 128; ++i) {
                            ASSERT_TRUE(std::isfinite(block.l[i]) && std::isfinite(block.r[i]))
                                << "type " << type << " rate " << rate << " cutoff " << c << " res " << q;
                            peak = std::max({peak, std::fabs(block.l[i]), std::fabs(block.r[i])});
                        }
                    }
                }
            EXPECT_LT(peak, 2000.0) << "type " << type << " rate " << rate << " peak " << peak;
        }
}

} // namespace
} // namespace Morvane
