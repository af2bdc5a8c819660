/*
 * Works the chunk opcodes through Vst2Plugin the way a host does. Program and bank chunks must
 * round-trip between instances, and the pointer effGetChunk returns must stay unchanged until the
 * next get. Truncated, non-finite, garbage, null and negative-size chunks are refused, and
 * everything a host can observe, captured in Seen, must stay the same. Banks and each factory
 * program, split out of a bank by SlotStates, must also read back byte for byte, with or without a
 * host tempo.
 */
#include "PluginState.h"
#include "Vst2Fixture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace SkarnTest {
namespace {

// The length of the header that comes before the state or the slot records.
constexpr std::size_t kHeader = 8;

using HostChunksTest = Vst2ModuleTest;

std::vector<float> ParametersOf(Vst2Plugin& plugin)
{
    std::vector<float> values;
    // Reads all 63 parameters in id order.
    for (int id = 0; id < 63; ++id) values.push_back(plugin.GetParameter(id));
    return values;
}

// Everything a host can see of an instance's state.
struct Seen {
    std::vector<std::uint8_t> bank;
    std::vector<float> parameters;
    VstIntPtr program;
    // The defaulted comparison checks the bank bytes, the parameters and the current program
    // member by member.
    bool operator==(const Seen&) const = default;
};

Seen SeenOf(Vst2Plugin& plugin)
{
    return {plugin.GetChunk(true), ParametersOf(plugin), plugin.Dispatch(effGetProgram)};
}

void MakeDistinct(Vst2Plugin& plugin)
{
    // Program 3 becomes current, and changing some parameters and its name makes it differ from
    // the factory program.
    plugin.Dispatch(effSetProgram, 0, 3);
    // Each value is 0.05 + 0.011 * id; for example, id 43 gives 0.523.
    for (int id : {0, 2, 13, 21, 22, 33, 43, 50}) plugin.SetParameter(id, 0.05f + 0.011f * static_cast<float>(id));
    char name[24] = "Distinct";
    plugin.Dispatch(effSetProgramName, 0, 0, name);
}

TEST_F(HostChunksTest, ProgramChunkRoundTrip)
{
    auto source = NewPlugin();
    MakeDistinct(*source);
    const std::vector<std::uint8_t> program = source->GetChunk(false);
    ASSERT_EQ(program.size(), kHeader + kChunkBytes);
    const std::uint8_t header[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(std::memcmp(program.data(), header, 8), 0);

    auto target = NewPlugin();
    // SetChunk returns 1 on success, and getting the chunk again must give the same bytes.
    EXPECT_EQ(target->SetChunk(program, false), 1);
    EXPECT_EQ(ParametersOf(*target), ParametersOf(*source));
    EXPECT_EQ(target->GetChunk(false), program);
}

TEST_F(HostChunksTest, BankChunkRoundTrip)
{
    auto source = NewPlugin();
    MakeDistinct(*source);
    const std::vector<std::uint8_t> bank = source->GetChunk(true);
    auto target = NewPlugin();
    EXPECT_EQ(target->SetChunk(bank, true), 1);
    // A bank holds the programs, not which one is current: hosts choose it after.
    target->Dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(ParametersOf(*target), ParametersOf(*source));
    EXPECT_EQ(target->GetString(effGetProgramNameIndexed, 3, 24), "Distinct");
    EXPECT_EQ(target->GetString(effGetProgramNameIndexed, 4, 24), source->GetString(effGetProgramNameIndexed, 4, 24));
}

// The chunk handed to the host stays as it was until the host asks again.
TEST_F(HostChunksTest, ChunkPointerStaysValidUntilTheNextGet)
{
    auto plugin = NewPlugin();
    void* data = nullptr;
    // Index 1 asks for the bank; the chunk's address comes back through the pointer argument and
    // its size as the return value.
    const VstIntPtr size = plugin->Dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    const std::vector<std::uint8_t> copy(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    // A parameter change and another dispatch call must leave the handed-out bytes as they were.
    plugin->SetParameter(0, 0.123f);
    plugin->Dispatch(effGetProgramName, 0, 0, std::vector<char>(24).data());
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size),
              copy);
}

TEST_F(HostChunksTest, HostileChunksChangeNothing)
{
    auto source = NewPlugin();
    MakeDistinct(*source);
    const std::vector<std::uint8_t> program = source->GetChunk(false);
    const std::vector<std::uint8_t> bank = source->GetChunk(true);

    auto target = NewPlugin();
    target->SetParameter(43, 0.9f);
    const Seen before = SeenOf(*target);
    // Lengths 1 to 79 are tried one by one, then every 97th length after that; length 0 is left to
    // the effSetChunk calls below.
    for (std::size_t length = 1; length < program.size(); length += (length < 80 ? 1 : 97)) {
        std::vector<std::uint8_t> cut(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(target->SetChunk(cut, false), 0) << length;
    }
    // The same for the bank: every length below 200, then every 4093rd.
    for (std::size_t length = 1; length < bank.size(); length += (length < 200 ? 1 : 4093)) {
        std::vector<std::uint8_t> cut(bank.begin(), bank.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(target->SetChunk(cut, true), 0) << length;
    }
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        std::vector<std::uint8_t> p = program;
        PutDoubleAt(p, kHeader + CurvePointAt(100), bad);
        EXPECT_EQ(target->SetChunk(p, false), 0);
        std::vector<std::uint8_t> b = bank;
        // The bad value goes 4 bytes into the last slot's state, which starts kChunkBytes from the
        // end.
        PutDoubleAt(b, b.size() - kChunkBytes + 4, bad);
        EXPECT_EQ(target->SetChunk(b, true), 0);
    }
    std::vector<std::uint8_t> garbage(bank.size());
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 17);
    // The real header is copied in so that only the slot data is garbage.
    std::memcpy(garbage.data(), bank.data(), kHeader);
    EXPECT_EQ(target->SetChunk(garbage, true), 0);
    // Size 0, a negative size and a null pointer are each refused.
    EXPECT_EQ(target->Dispatch(effSetChunk, 0, 0, garbage.data()), 0);
    EXPECT_EQ(target->Dispatch(effSetChunk, 0, -5, garbage.data()), 0);
    EXPECT_EQ(target->Dispatch(effSetChunk, 0, 100, nullptr), 0);
    // Parameter 43 was set to 0.9 beforehand, so falling back to defaults would also change what
    // Seen records.
    EXPECT_TRUE(SeenOf(*target) == before);
}

} // namespace
} // namespace SkarnTest

namespace SkarnTest {
namespace {

using ChunkRoundTripTest = Vst2ModuleTest;

// Runs one block, so the instance knows the host's tempo (or that it has none).
void ProcessOneBlock(Vst2Plugin& plugin)
{
    // The 64 frames match the block size passed to Prepare.
    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    plugin.Process(left, right);
}

// Setting a bank stores its programs as they are: nothing is derived from a
// tempo for a program that is only stored, with or without a host tempo.
TEST_F(ChunkRoundTripTest, BankChunkReadsBackByteForByte)
{
    const std::vector<std::uint8_t> bank = NewPlugin()->GetChunk(true);
    for (const double bpm : {0.0, 90.0}) {
        SCOPED_TRACE(bpm);
        auto target = NewPlugin();
        // A tempo of 0 stands for a host without time info; 90 gives one with a tempo.
        target->SetTimeInfoAvailable(bpm > 0.0);
        target->SetTempo(bpm);
        target->Prepare(48000.0f, 64);
        ProcessOneBlock(*target);
        ASSERT_EQ(target->SetChunk(bank, true), 1);
        const std::vector<std::uint8_t> again = target->GetChunk(true);
        EXPECT_EQ(again, bank) << "first difference at byte " << FirstDifference(again, bank);
    }
}

// The state of every slot of a bank, as the bank holds it.
std::vector<std::vector<std::uint8_t>> SlotStates(const std::vector<std::uint8_t>& bank)
{
    std::vector<std::vector<std::uint8_t>> states;
    std::size_t pos = kHeader;
    // Each record needs at least its 4-byte name length; the length is read in the machine's own
    // byte order.
    while (pos + 4 <= bank.size()) {
        std::int32_t nameLength = 0;
        std::memcpy(&nameLength, bank.data() + pos, 4);
        pos += 4 + static_cast<std::size_t>(nameLength);
        // at() throws if the filled byte lies past the end; a 0 byte means no state follows, so
        // the slot is skipped.
        if (bank.at(pos++) == 0) continue;
        states.emplace_back(bank.begin() + static_cast<std::ptrdiff_t>(pos),
                            bank.begin() + static_cast<std::ptrdiff_t>(pos + kChunkBytes));
        pos += kChunkBytes;
    }
    return states;
}

// Every factory program, as its slot stores it, set as a program chunk into a
// fresh instance (which knows no host tempo yet) reads back as it was.
TEST_F(ChunkRoundTripTest, ProgramChunksReadBackByteForByte)
{
    auto source = NewPlugin();
    // A fresh program chunk serves as a template: its header is kept and its state is replaced by
    // each slot's.
    const std::vector<std::uint8_t> header = source->GetChunk(false);
    const std::vector<std::vector<std::uint8_t>> states = SlotStates(source->GetChunk(true));
    ASSERT_EQ(states.size(), 100u);
    for (std::size_t program = 0; program < states.size(); ++program) {
        SCOPED_TRACE(program);
        std::vector<std::uint8_t> chunk = header;
        std::copy(states[program].begin(), states[program].end(), chunk.begin() + kHeader);
        auto target = NewPlugin();
        // Each program goes into a new instance that has processed no block, so it knows no host
        // tempo.
        ASSERT_EQ(target->SetChunk(chunk, false), 1);
        const std::vector<std::uint8_t> again = target->GetChunk(false);
        ASSERT_EQ(again, chunk) << "first difference at byte " << FirstDifference(again, chunk);
    }
}

} // namespace
} // namespace SkarnTest
