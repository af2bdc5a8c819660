/*
 * Checks that GetProgramChunk and GetBankChunk write an eight-byte header, followed either by the
 * state or by one record per slot. SetChunk must take these chunks back, with or without the
 * header, as a program or as a bank. It must refuse every truncated, non-finite or malformed input
 * while leaving the instance's Fingerprint unchanged. WithHeader builds headed chunks with a
 * chosen version, and Set passes a byte vector as the pointer and size that SetChunk takes.
 */
#include "PluginState.h"

#include "platform/iplug/Vst2Chunks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace SkarnTest;
namespace Chunks = Vst2Chunks;

namespace {

// The first eight bytes every emitted chunk must start with; the malformed-bank test also pastes
// them onto garbage so that parsing gets past the header.
constexpr std::uint8_t kHeader[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};

// Writes magic, then version, then content; the default version is the current layout, and passing
// another value reaches the one-program bank path.
ByteChunk WithHeader(const ByteChunk& content, std::int32_t version = Chunks::kVersion)
{
    ByteChunk chunk;
    chunk.PutInt32(Chunks::kMagic);
    chunk.PutInt32(version);
    chunk.PutChunk(content);
    return chunk;
}

// The size is narrowed to int because SetChunk takes an int length, and the vector's size is
// passed as it stands.
bool Set(SkarnFx& fx, const std::vector<std::uint8_t>& bytes, bool isBank)
{
    return Chunks::SetChunk(fx, bytes.data(), static_cast<int>(bytes.size()), isBank);
}

TEST(Vst2Chunks, ProgramChunkIsTheHeaderAndTheState)
{
    auto fx = NewSkarnFx();
    ByteChunk chunk;
    ASSERT_TRUE(Chunks::GetProgramChunk(*fx, &chunk));
    // A program chunk is exactly the header plus one state of kChunkSize bytes, with nothing after
    // it.
    ASSERT_EQ(chunk.Size(), 8 + kChunkSize);
    EXPECT_EQ(std::memcmp(chunk.Bytes(), kHeader, 8), 0);
    const std::vector<std::uint8_t> state = StateOf(*fx);
    EXPECT_EQ(std::vector<std::uint8_t>(chunk.Bytes() + 8, chunk.Bytes() + chunk.Size()), state);
}

// Each slot: a name length, the name, the filled byte and the state.
TEST(Vst2Chunks, BankChunkHoldsEverySlotWithTheCurrentState)
{
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    // Reading a distinct state makes the current slot differ from the defaults, so slot 0 below
    // can be checked against it.
    fx->ReadStateChunk(&distinct, 0);
    ByteChunk bank;
    ASSERT_TRUE(Chunks::GetBankChunk(*fx, &bank));
    EXPECT_EQ(std::memcmp(bank.Bytes(), kHeader, 8), 0);
    // The walk starts after the header; GetStr returns the position past the name, or a negative
    // value when it cannot read one.
    int pos = 8;
    for (int slot = 0; slot < 100; ++slot) {
        char name[256];
        pos = bank.GetStr(name, sizeof name, pos);
        ASSERT_GE(pos, 0);
        EXPECT_EQ(name, fx->GetPresetName(slot));
        // Each slot of a fresh instance must be marked filled with exactly 1 before its state
        // follows.
        ASSERT_EQ(bank.Bytes()[pos], 1);
        ++pos;
        if (slot == 0) {
            EXPECT_EQ(std::vector<std::uint8_t>(bank.Bytes() + pos, bank.Bytes() + pos + kChunkSize), Bytes(distinct));
        }
        pos += kChunkSize;
    }
    // After 100 records the walk must land on the very end, so the bank has no trailing bytes.
    EXPECT_EQ(pos, bank.Size());
}

TEST(Vst2Chunks, ProgramChunkRoundTripWithAndWithoutHeader)
{
    auto source = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    source->ReadStateChunk(&distinct, 0);
    ByteChunk program;
    Chunks::GetProgramChunk(*source, &program);
    // The full program chunk and the bare state without its header must both load to the same
    // state.
    for (bool header : {true, false}) {
        auto fx = NewSkarnFx();
        const std::vector<std::uint8_t> bytes = header ? Bytes(program) : Bytes(distinct);
        ASSERT_TRUE(Set(*fx, bytes, false));
        EXPECT_EQ(StateOf(*fx), Bytes(distinct));
        ByteChunk preset;
        fx->GetPresetChunk(0, &preset);
        // Loading a program also overwrites the current preset slot, here slot 0.
        EXPECT_EQ(Bytes(preset), Bytes(distinct)) << "the current preset takes the state";
    }
}

TEST(Vst2Chunks, BankChunkRoundTrip)
{
    auto source = NewSkarnFx();
    // Slot 7 is made current before the state is read and the preset renamed, and the target
    // recalls 7 too so both have the same current slot.
    ASSERT_TRUE(source->RecallPreset(7));
    const ByteChunk distinct = DistinctState();
    source->ReadStateChunk(&distinct, 0);
    source->ModifyCurrentPreset("Renamed Seven");
    ByteChunk bank;
    Chunks::GetBankChunk(*source, &bank);

    auto fx = NewSkarnFx();
    ASSERT_TRUE(fx->RecallPreset(7));
    ASSERT_TRUE(Set(*fx, Bytes(bank), true));
    EXPECT_EQ(StateOf(*fx), Bytes(distinct));
    // A slot's chunk is the state its reading gave, so compare what each
    // slot recalls.
    for (int slot = 0; slot < 100; ++slot) {
        EXPECT_EQ(fx->GetPresetName(slot), source->GetPresetName(slot));
        // Slot chunks are compared through what each slot recalls, by recalling the same slot on
        // both instances.
        ASSERT_TRUE(source->RecallPreset(slot));
        ASSERT_TRUE(fx->RecallPreset(slot));
        EXPECT_EQ(StateOf(*fx), StateOf(*source)) << "slot " << slot;
    }
}

// A bank of an older layout version holds one program.
TEST(Vst2Chunks, BankBelowTheLayoutVersionIsOneProgram)
{
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    // A header whose version is not kVersion makes a bank chunk load as a single program; a bare
    // state given as a bank loads the same way.
    ASSERT_TRUE(Set(*fx, Bytes(WithHeader(distinct, 0xFFFF)), true));
    EXPECT_EQ(StateOf(*fx), Bytes(distinct));
    auto bare = NewSkarnFx();
    ASSERT_TRUE(Set(*bare, Bytes(distinct), true));
    EXPECT_EQ(StateOf(*bare), Bytes(distinct));
}

TEST(Vst2Chunks, EveryTruncationChangesNothing)
{
    auto source = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    source->ReadStateChunk(&distinct, 0);
    source->ModifyCurrentPreset("Source");
    ByteChunk program;
    ByteChunk bank;
    Chunks::GetProgramChunk(*source, &program);
    Chunks::GetBankChunk(*source, &bank);

    auto fx = NewSkarnFx();
    const std::vector<std::uint8_t> before = Fingerprint(*fx);
    // Every prefix shorter than the whole program chunk is refused, including length 0 and cuts
    // inside the header.
    for (int length = 0; length < program.Size(); ++length) {
        ASSERT_FALSE(Chunks::SetChunk(*fx, program.Bytes(), length, false)) << length;
    }
    // Every cut inside the slot headers and at the ends of the slots' states.
    std::vector<int> cuts;
    // Every length below the bound, never beyond the bank itself.
    for (int length = 0; length < 8 + 100 * 64 && length < bank.Size(); ++length) cuts.push_back(length);
    for (int end = 8, slot = 0; slot < 100; ++slot) {
        std::int32_t nameLength = 0;
        // Each record is a 4-byte name length, the name, the filled byte and the state, so end
        // steps from one record's end to the next.
        bank.GetInt32(&nameLength, end);
        end += 4 + nameLength + 1 + kChunkSize;
        // The cuts fall at the start of the state, 9 and 8 bytes before its end, and one byte
        // before its end.
        for (int d : {-kChunkSize, -9, -8, -1}) cuts.push_back(end + d);
    }
    for (int length : cuts) {
        // A cut at or beyond the full size would be the whole valid bank, so it is skipped.
        if (length >= bank.Size()) continue;
        ASSERT_FALSE(Chunks::SetChunk(*fx, bank.Bytes(), length, true)) << length;
    }
    // Equal fingerprints after all the refusals show that no failed call left a partial update.
    EXPECT_EQ(Fingerprint(*fx), before) << FirstDifference(Fingerprint(*fx), before);
}

TEST(Vst2Chunks, NonFiniteCurvesChangeNothing)
{
    auto source = NewSkarnFx();
    ByteChunk program;
    ByteChunk bank;
    Chunks::GetProgramChunk(*source, &program);
    Chunks::GetBankChunk(*source, &bank);
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    // Giving the target a distinct state first means a reset to defaults would also show in the
    // fingerprint.
    fx->ReadStateChunk(&distinct, 0);
    const std::vector<std::uint8_t> before = Fingerprint(*fx);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        std::vector<std::uint8_t> p = Bytes(program);
        // The offset adds the 8 header bytes to the curve point's place in the state.
        PutDoubleAt(p, 8 + CurvePointAt(17), bad);
        EXPECT_FALSE(Set(*fx, p, false));
        // The last slot's curve is bad: the 99 slots before it were read already.
        std::vector<std::uint8_t> b = Bytes(bank);
        // b.size() - kChunkBytes is where the last slot's state begins.
        PutDoubleAt(b, b.size() - kChunkBytes + CurvePointAt(511), bad);
        EXPECT_FALSE(Set(*fx, b, true));
    }
    EXPECT_EQ(Fingerprint(*fx), before) << FirstDifference(Fingerprint(*fx), before);
}

TEST(Vst2Chunks, MalformedBanksChangeNothing)
{
    auto source = NewSkarnFx();
    ByteChunk bank;
    Chunks::GetBankChunk(*source, &bank);
    auto fx = NewSkarnFx();
    const std::vector<std::uint8_t> before = Fingerprint(*fx);
    std::vector<std::uint8_t> negativeName = Bytes(bank);
    // These bytes set the top byte of slot 0's little-endian name length, making it negative
    // (0x80) or huge (0x7F).
    negativeName[8 + 3] = 0x80;
    std::vector<std::uint8_t> hugeName = Bytes(bank);
    hugeName[8 + 3] = 0x7F;
    std::vector<std::uint8_t> filledTwo = Bytes(bank);
    std::int32_t nameLength = 0;
    bank.GetInt32(&nameLength, 8);
    // The filled byte sits right after the 4-byte length and the name; 2 is neither 0 nor 1.
    filledTwo[static_cast<std::size_t>(8 + 4 + nameLength)] = 2;
    std::vector<std::uint8_t> garbage(static_cast<std::size_t>(bank.Size()));
    // The deterministic pattern is i * 37 + 11, truncated to a byte; the copied header lets
    // parsing reach the slots.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::copy(kHeader, kHeader + 8, garbage.begin());
    // Without the header a chunk is a bare state: all bits set reads as NaN.
    std::vector<std::uint8_t> bareNaNs(kChunkBytes + 100, 0xFF);
    std::vector<std::uint8_t> headerOnly(kHeader, kHeader + 8);
    std::vector<std::uint8_t> magicOnly(kHeader, kHeader + 6);
    for (const auto* bytes : {&negativeName, &hugeName, &filledTwo, &garbage, &headerOnly, &magicOnly, &bareNaNs}) {
        EXPECT_FALSE(Set(*fx, *bytes, true));
    }
    // As a program, a bank is a state of whatever numbers it holds; these are not.
    for (const auto* bytes : {&magicOnly, &bareNaNs}) EXPECT_FALSE(Set(*fx, *bytes, false));
    // A null pointer and a negative length are refused before any bytes are read.
    EXPECT_FALSE(Chunks::SetChunk(*fx, nullptr, 100, true));
    EXPECT_FALSE(Chunks::SetChunk(*fx, bank.Bytes(), -1, true));
    EXPECT_EQ(Fingerprint(*fx), before) << FirstDifference(Fingerprint(*fx), before);
}

} // namespace
