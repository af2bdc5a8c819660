/*
 * Checks how the state loader treats damaged host streams: streams cut to many lengths, and
 * non-finite numbers. Each test starts from a real GetState result and rewrites curve points,
 * parameters and the bypass value at the StateLayout offsets. It then loads the result into a
 * plugin and compares the curve and every controller parameter with either the written stream or
 * the state from before the load.
 */
#include "StateLayout.h"
#include "Vst3Fixture.h"

#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

// Bypass parameter id, just past the 63 ids (0 to 62) that the tests write and compare as ordinary
// parameters.
constexpr ParamID kBypassId = 63;

// Reads every curve point out of a raw state, so that two states can be compared on their curves
// alone.
std::vector<double> CurveOf(const std::vector<std::uint8_t>& state)
{
    std::vector<double> curve;
    for (std::size_t i = 0; i < kStateCurvePoints; ++i) curve.push_back(DoubleAt(state, CurvePointAt(i)));
    return curve;
}

using StateStreamTest = Vst3ModuleTest;

// A host stream cut to a length: without the whole chunk nothing changes and
// the call fails; the whole chunk without the bypass value loads with the
// bypass off; bytes after the bypass value are ignored.
TEST_F(StateStreamTest, ShortStreamsTable)
{
    auto source = NewPlugin();
    std::vector<std::uint8_t> stream = source->GetState();
    // A ramp from -0.25 at point 0 to 0.25 at point 511, so each point carries its own value and a
    // point left unloaded shows up.
    for (std::size_t i = 0; i < kStateCurvePoints; ++i) PutDoubleAt(stream, CurvePointAt(i), 0.5 * (i / 511.0) - 0.25);
    // Distinct values from 0.107 for id 0 to 0.913 for id 62, all inside 0 to 1.
    for (std::size_t id = 0; id < 63; ++id) PutDoubleAt(stream, ParamAt(id), 0.107 + 0.013 * static_cast<double>(id));
    PutDoubleAt(stream, ParamAt(19), 0.0); // phaser tempo sync off
    PutDoubleAt(stream, ParamAt(24), 0.0); // the type stays 0
    const std::uint8_t bypassOn[4] = {1, 0, 0, 0};
    std::memcpy(stream.data() + kBypassAt, bypassOn, 4);
    // The 0xA5 padding up to 5000 bytes gives the longest rows trailing bytes that the loader must
    // ignore.
    stream.resize(5000, 0xA5);

    // By the table, every length below 4604 fails and changes nothing, 4604 to 4607 loads with the
    // bypass off, and 4608 or more keeps the written bypass on.
    const struct {
        std::size_t length;
        bool ok;
        bool bypass;
    } rows[] = {{0, false, true},    {3, false, true},    {4, false, true},    {8, false, true},    {2000, false, true},
                {4099, false, true}, {4100, false, true}, {4108, false, true}, {4603, false, true}, {4604, true, false},
                {4607, true, false}, {4608, true, true},  {5000, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        auto target = NewPlugin();
        // The bypass starts on, so a failed load must leave it at 1.0, while a load that ends
        // before the bypass value must turn it off.
        target->Controller()->setParamNormalized(kBypassId, 1.0);
        const std::vector<std::uint8_t> before = target->GetState();
        const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(row.length));

        EXPECT_EQ(target->SetState(cut), row.ok);

        const std::vector<std::uint8_t> after = target->GetState();
        // A successful load must match what was written, and a failed one must leave the state
        // from before untouched.
        const std::vector<std::uint8_t>& expected = row.ok ? stream : before;
        EXPECT_EQ(CurveOf(after), CurveOf(expected));
        for (std::size_t id = 0; id < 63; ++id) {
            EXPECT_EQ(target->Controller()->getParamNormalized(static_cast<ParamID>(id)),
                      DoubleAt(expected, ParamAt(id)))
                << "id " << id;
        }
        EXPECT_EQ(target->Controller()->getParamNormalized(kBypassId), row.bypass ? 1.0 : 0.0);
    }
}

// A curve with a non-finite point is refused whole; non-finite parameter
// values read as 0 before the clamp.
TEST_F(StateStreamTest, NonFiniteNumbers)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    auto plugin = NewPlugin();
    const std::vector<std::uint8_t> before = plugin->GetState();
    // Bad values go at the first, a middle and the last curve point.
    for (std::size_t point : {std::size_t{0}, std::size_t{300}, std::size_t{511}}) {
        for (double bad : {kNaN, kInf, -kInf}) {
            std::vector<std::uint8_t> state = before;
            // A valid parameter change alongside the bad point shows whether any part of the
            // stream was applied.
            PutDoubleAt(state, ParamAt(0), 0.3);
            PutDoubleAt(state, CurvePointAt(point), bad);
            EXPECT_FALSE(plugin->SetState(state)) << point;
            EXPECT_EQ(plugin->GetState(), before) << point;
        }
    }
    std::vector<std::uint8_t> state = before;
    PutDoubleAt(state, ParamAt(2), kNaN);
    PutDoubleAt(state, ParamAt(3), -kInf);
    PutDoubleAt(state, ParamAt(5), kInf);
    // Non-finite parameters do not refuse the load: NaN and minus infinity come out as 0, and plus
    // infinity as 1.
    ASSERT_TRUE(plugin->SetState(state));
    EXPECT_EQ(plugin->Controller()->getParamNormalized(2), 0.0);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(3), 0.0);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(5), 1.0);
}

} // namespace
