/*
 * Checks that each parameter id set from the editor reaches the right field of the right
 * processing unit, and that the stored running value equals the value given. A table of cases runs
 * in order on one shared instance, so a later case can rely on an earlier setting still being in
 * place. UnitSnapshot collects every reachable unit field into one vector, which lets a test show
 * that some ids change nothing. A separate test follows how tempo sync rewrites the phaser rate
 * through the framework's parameter.
 */
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using namespace Morvane;

struct Releaser {
    // SkarnFx is deleted directly; no host adapter is involved in these tests.
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

Instance NewInstance()
{
    return Instance(new SkarnFx(IPlugInstanceInfo{}));
}

double GainOf(const Dsp::Filter& filter)
{
    // The gain is looked up by its parameter id in the filter's parameter array, not by a fixed
    // index.
    return filter.getParams()[filter.findParamId(Dsp::kParamGain)];
}

void Append(std::vector<double>& s, std::initializer_list<double> values)
{
    for (double v : values) s.push_back(v);
}

// What a parameter can reach in the units, as numbers to compare.
std::vector<double> UnitSnapshot(const SkarnFx& fx)
{
    // Both distortion chains are included, so a setting that reaches only one of them still
    // changes the snapshot.
    std::vector<double> s;
    const InputProcessor& in = fx.InputStage();
    Append(s, {in.gainTarget, in.offsetAmount, in.saturator.drive, double(in.channelMode)});
    const FilterUnit& f = fx.Filter();
    Append(s, {double(f.bypass), f.saturator.drive, f.balance, f.cutoff, f.resonance, double(f.type1.load()),
               double(f.type2.load()), double(f.transitionLength)});
    const RingModulator& ring = fx.RingModulatorUnit();
    Append(s, {double(ring.bypass), ring.amountTarget, ring.frequencyValue, double(ring.waveform),
               double(ring.osc1.waveform), ring.osc1.increment});
    const Phaser& ph = fx.PhaserUnit();
    Append(s, {double(ph.bypass), ph.depthTarget, ph.feedback, ph.lfoIncrement});
    for (const DistortionChain* c : {&fx.Distortion().preview, &fx.Distortion().audio}) {
        Append(s, {c->rateConverter.factor, c->quantizerBits, c->gateThreshold, c->distortion.drive,
                   double(c->distortion.typeId), double(c->distortion.loudnessMode), double(c->distortion.off),
                   double(c->quantizerOff), c->shaper.targetAmount, double(c->shaper.invert),
                   double(c->shaper.waveform), double(c->shaper.mode), double(c->shaper.polarity),
                   double(c->shaper.bypass), double(c->rateConverter.bypass)});
    }
    const Equalizer& eq = fx.EqualizerUnit();
    Append(s, {eq.bassAmount, eq.midAmount, eq.highAmount, GainOf(eq.lowShelf), GainOf(eq.bandShelf),
               GainOf(eq.highShelf)});
    Append(s, {fx.Sweep().amount, fx.OutputSaturator().drive, fx.Limiter().level, double(fx.Limiter().mode)});
    return s;
}

// A case names a parameter id, a normalized value to set, and a check of the unit state that value
// should produce.
struct MappingCase {
    const char* what;
    int id;
    double value;
    std::function<void(const SkarnFx&)> check;
};

// Both chains must carry the same setting.
template <typename F>
void ExpectBothChains(const SkarnFx& fx, double expected, F&& field)
{
    // The stream messages tell which of the two chains differs when one fails.
    EXPECT_DOUBLE_EQ(field(fx.Distortion().preview), expected) << "preview chain";
    EXPECT_DOUBLE_EQ(field(fx.Distortion().audio), expected) << "audio chain";
}

const std::vector<MappingCase>& Cases()
{
    using P = SkarnFx;
    // The static table is built once, on the first call to Cases.
    static const std::vector<MappingCase> cases = {
        {"input volume", 0, 0.3, [](const P& fx) { EXPECT_EQ(fx.InputStage().gainTarget, 0.3); }},
        {"dc offset", 1, 0.7, [](const P& fx) { EXPECT_EQ(fx.InputStage().offsetAmount, 0.7); }},
        {"input saturation", 2, 0.4, [](const P& fx) { EXPECT_EQ(fx.InputStage().saturator.drive, 0.4); }},
        {"input mode r(4)", 3, 0.6, [](const P& fx) { EXPECT_EQ(fx.InputStage().channelMode, 2); }},
        {"filter off at 0", 4, 0.0, [](const P& fx) { EXPECT_TRUE(fx.Filter().bypass); }},
        {"filter on above 0", 4, 0.001, [](const P& fx) { EXPECT_FALSE(fx.Filter().bypass); }},
        {"filter drive", 5, 0.25, [](const P& fx) { EXPECT_EQ(fx.Filter().saturator.drive, 0.25); }},
        {"filter balance", 6, 0.75, [](const P& fx) { EXPECT_EQ(fx.Filter().balance, 0.75); }},
        {"cutoff", 7, 0.2, [](const P& fx) { EXPECT_EQ(fx.Filter().cutoff, 0.2); }},
        {"resonance", 8, 0.9, [](const P& fx) { EXPECT_EQ(fx.Filter().resonance, 0.9); }},
        {"filter 1 at 0.05 is type 0", 9, 0.05, [](const P& fx) { EXPECT_EQ(fx.Filter().type1.load(), 0); }},
        {"filter 1 at 0.06 is type 1", 9, 0.06,
         [](const P& fx) {
             EXPECT_EQ(fx.Filter().type1.load(), 1);
             // Changing the type also repoints the active filter at that type's instance in its
             // bank.
             EXPECT_EQ(fx.Filter().filter1, fx.Filter().bank1.byType[1].get());
         }},
        {"filter 1 at 1.0 is type 9", 9, 1.0, [](const P& fx) { EXPECT_EQ(fx.Filter().type1.load(), 9); }},
        {"filter 2 at 0.06 is type 1", 10, 0.06,
         [](const P& fx) {
             EXPECT_EQ(fx.Filter().type2.load(), 1);
             EXPECT_EQ(fx.Filter().filter2, fx.Filter().bank2.byType[1].get());
         }},
        {"transition 0 is 2048", 11, 0.0,
         [](const P& fx) {
             // The length is stored on the unit and also pushed to both active filters; 0 gives
             // 2048 and every value from 1/3 upward gives 512.
             EXPECT_EQ(fx.Filter().transitionLength, 2048);
             EXPECT_EQ(fx.Filter().filter1->getTransitionLength(), 2048);
             EXPECT_EQ(fx.Filter().filter2->getTransitionLength(), 2048);
         }},
        {"transition 1/3 is 512", 11, 1.0 / 3.0,
         [](const P& fx) { EXPECT_EQ(fx.Filter().filter2->getTransitionLength(), 512); }},
        {"transition 2/3 is 512", 11, 2.0 / 3.0, [](const P& fx) { EXPECT_EQ(fx.Filter().transitionLength, 512); }},
        {"transition 1 is 512", 11, 1.0,
         [](const P& fx) { EXPECT_EQ(fx.Filter().filter1->getTransitionLength(), 512); }},
        {"modulation off at 0", 12, 0.0,
         [](const P& fx) {
             // A single id at 0 bypasses both the ring modulator and the phaser.
             EXPECT_TRUE(fx.RingModulatorUnit().bypass);
             EXPECT_TRUE(fx.PhaserUnit().bypass);
         }},
        {"ring amount", 13, 0.35, [](const P& fx) { EXPECT_EQ(fx.RingModulatorUnit().amountTarget, 0.35); }},
        {"ring frequency", 14, 0.5,
         [](const P& fx) {
             const RingModulator& r = fx.RingModulatorUnit();
             // At 0.5 the first oscillator runs at 2000 Hz, and the second and third at two and
             // four times that; each increment is frequency divided by sample rate.
             EXPECT_DOUBLE_EQ(r.osc1.increment, 2000.0 / r.osc1.sampleRate);
             EXPECT_DOUBLE_EQ(r.osc2.increment, 4000.0 / r.osc2.sampleRate);
             EXPECT_DOUBLE_EQ(r.osc3.increment, 8000.0 / r.osc3.sampleRate);
         }},
        {"waveform 0.25 touches oscillator 1 only", 15, 0.25,
         [](const P& fx) {
             const RingModulator& r = fx.RingModulatorUnit();
             // Waveform 0.25 gives choice 1, which sets only the first oscillator to square and
             // leaves the other two on sine.
             EXPECT_EQ(r.waveform, 1);
             EXPECT_EQ(r.osc1.waveform, PolyBLEP::kSquare);
             EXPECT_EQ(r.osc2.waveform, PolyBLEP::kSine);
             EXPECT_EQ(r.osc3.waveform, PolyBLEP::kSine);
         }},
        {"phaser depth", 16, 0.6, [](const P& fx) { EXPECT_EQ(fx.PhaserUnit().depthTarget, 0.6); }},
        {"phaser feedback", 17, 0.5, [](const P& fx) { EXPECT_DOUBLE_EQ(fx.PhaserUnit().feedback, 0.4995); }},
        {"phaser rate", 18, 0.5,
         [](const P& fx) { EXPECT_DOUBLE_EQ(fx.PhaserUnit().lfoIncrement, 0.5 / 44100.0 * 2.0 * M_PI * 20.0); }},
        {"sample-rate reducer v^3", 20, 0.5,
         [](const P& fx) {
             // The factor is the cube of the value: 0.5^3 = 0.125.
             ExpectBothChains(fx, 0.125, [](const DistortionChain& c) { return c.rateConverter.factor; });
         }},
        {"quantization 1 is 64 bits", 21, 1.0,
         [](const P& fx) { ExpectBothChains(fx, 64.0, [](const DistortionChain& c) { return c.quantizerBits; }); }},
        {"quantization 0 is 1 bit, 2 levels", 21, 0.0,
         [](const P& fx) {
             ExpectBothChains(fx, 1.0, [](const DistortionChain& c) { return c.quantizerBits; });
             // One bit gives two quantizer levels.
             ExpectBothChains(fx, 2.0, [](const DistortionChain& c) { return c.quantizerLevels; });
         }},
        {"gate v^4", 22, 0.5,
         [](const P& fx) { ExpectBothChains(fx, 0.0625, [](const DistortionChain& c) { return c.gateThreshold; }); }},
        {"drive", 23, 0.8,
         [](const P& fx) { ExpectBothChains(fx, 0.8, [](const DistortionChain& c) { return c.distortion.drive; }); }},
        {"distortion type", 24, 1.0,
         [](const P& fx) {
             // 1.0 selects distortion type 41; the curve test in the chain tests uses 5 / 41 to
             // reach type 5.
             ExpectBothChains(fx, 41.0, [](const DistortionChain& c) { return double(c.distortion.typeId); });
         }},
        {"loudness", 25, 0.0,
         [](const P& fx) {
             ExpectBothChains(fx, 0.0, [](const DistortionChain& c) { return double(c.distortion.loudnessMode); });
         }},
        {"distortion off keeps the gate", 27, 0.0,
         [](const P& fx) {
             for (const DistortionChain* c : {&fx.Distortion().preview, &fx.Distortion().audio}) {
                 EXPECT_TRUE(c->distortion.off);
                 EXPECT_TRUE(c->quantizerOff);
                 EXPECT_TRUE(c->shaper.bypass);
                 EXPECT_TRUE(c->rateConverter.bypass);
                 // Switching distortion off bypasses the rate converter, quantizer, shaper and
                 // distortion, but the gate threshold stays at what the gate case set.
                 EXPECT_EQ(c->gateThreshold, 0.0625); // set by the preceding gate case
             }
         }},
        {"shaper amount v^2", 28, 0.5,
         [](const P& fx) {
             // The amount is the square of the value: 0.5^2 = 0.25.
             ExpectBothChains(fx, 0.25, [](const DistortionChain& c) { return c.shaper.targetAmount; });
         }},
        {"shaper invert", 29, 0.2,
         [](const P& fx) {
             // An invert value of 0.2 is already enough to turn inversion on.
             ExpectBothChains(fx, 1.0, [](const DistortionChain& c) { return double(c.shaper.invert); });
         }},
        {"shaper mode rc(3)", 31, 0.7,
         [](const P& fx) {
             ExpectBothChains(fx, 2.0, [](const DistortionChain& c) { return double(c.shaper.mode); });
         }},
        {"bass gain", 33, 0.75,
         [](const P& fx) {
             EXPECT_EQ(fx.EqualizerUnit().bassAmount, 0.75);
             // Shelf gain runs linearly from -24 dB at 0 to +24 dB at 1, so 0.75 gives -24 + 0.75
             // * 48 = 12 dB.
             EXPECT_DOUBLE_EQ(GainOf(fx.EqualizerUnit().lowShelf), 12.0);
         }},
        {"mid gain", 34, 0.0, [](const P& fx) { EXPECT_DOUBLE_EQ(GainOf(fx.EqualizerUnit().bandShelf), -24.0); }},
        {"high gain", 35, 1.0, [](const P& fx) { EXPECT_DOUBLE_EQ(GainOf(fx.EqualizerUnit().highShelf), 24.0); }},
        {"sweep", 36, 0.3, [](const P& fx) { EXPECT_EQ(fx.Sweep().amount, 0.3); }},
        {"output saturation", 39, 0.45, [](const P& fx) { EXPECT_EQ(fx.OutputSaturator().drive, 0.45); }},
        {"limiter level", 41, 0.9, [](const P& fx) { EXPECT_EQ(fx.Limiter().level, 0.9); }},
        {"limiter on at 0.5", 42, 0.5, [](const P& fx) { EXPECT_EQ(fx.Limiter().mode, 1); }},
        {"limiter off at 0.4999", 42, 0.4999, [](const P& fx) { EXPECT_EQ(fx.Limiter().mode, 0); }},
    };
    return cases;
}

// The cases run in order on one instance: a setting stays until the same
// parameter changes again.
TEST(ParameterMapping, EachIdReachesItsUnitsAndTheRunningValues)
{
    Instance fx = NewInstance();
    for (const MappingCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        fx->SetParameterFromEditor(c.id, c.value);
        // Exact equality holds because the running value stores the normalized input as given.
        EXPECT_EQ(fx->RunningValues().Value(c.id), c.value);
        c.check(*fx);
    }
}

// Parameters read by every block, and the reserved ones, change no unit.
TEST(ParameterMapping, BlockParametersAndReservedIdsChangeNoUnit)
{
    Instance fx = NewInstance();
    const std::vector<double> before = UnitSnapshot(*fx);
    // These ids are stored as running values but take effect only when a block is processed, so
    // the snapshot must not move.
    for (int id : {37, 38, 40, 43}) {
        fx->SetParameterFromEditor(id, 0.123);
        EXPECT_EQ(fx->RunningValues().Value(id), 0.123) << id;
    }
    // Ids from kOversampling up to the parameter count are reserved: setting them leaves their
    // running value at 0.
    for (int id = Param::kOversampling; id < kParameterCount; ++id) {
        fx->SetParameterFromEditor(id, 0.9);
        EXPECT_EQ(fx->RunningValues().Value(id), 0.0) << id;
    }
    // Comparing whole snapshots shows that none of these ids touched any unit field.
    EXPECT_EQ(UnitSnapshot(*fx), before);
}

// The framework clamps the rate to 1; the running value follows it.
TEST(ParameterMapping, TempoSyncSetsThePhaserRateThroughTheFramework)
{
    Instance fx = NewInstance();
    fx->SetParameterFromEditor(Param::kPhaserRate, 0.7);
    fx->SetParameterFromEditor(Param::kPhaserTempoSync, 0.0);
    // With sync off, the rate keeps the value the editor set.
    EXPECT_EQ(fx->GetParam(Param::kPhaserRate)->Value(), 0.7);
    // Before a host gives its tempo there is none to derive a rate from.
    fx->SetParameterFromEditor(Param::kPhaserTempoSync, 0.5);
    // Without a host tempo, turning sync on leaves the rate at 0.7.
    EXPECT_EQ(fx->GetParam(Param::kPhaserRate)->Value(), 0.7);
    fx->SetParameterFromEditor(Param::kPhaserTempoSync, 0.0);
    fx->SetHostTempo(120.0); // as a host's process call brings it
    fx->SetParameterFromEditor(Param::kPhaserTempoSync, 0.5);
    // Once a tempo of 120 is known, sync at 0.5 rewrites the rate to 0.1, both in the framework
    // parameter and in the running value, and the phaser increment follows it.
    EXPECT_DOUBLE_EQ(fx->GetParam(Param::kPhaserRate)->Value(), 0.1);
    EXPECT_DOUBLE_EQ(fx->RunningValues().Value(Param::kPhaserRate), 0.1);
    EXPECT_DOUBLE_EQ(fx->PhaserUnit().lfoIncrement, 0.1 / 44100.0 * 2.0 * M_PI * 20.0);
    fx->SetParameterFromEditor(Param::kPhaserTempoSync, 1.0);
    // At sync 1.0 the derived rate is clamped to 1.
    EXPECT_EQ(fx->GetParam(Param::kPhaserRate)->Value(), 1.0);
    EXPECT_EQ(fx->RunningValues().Value(Param::kPhaserRate), 1.0);
}

} // namespace
