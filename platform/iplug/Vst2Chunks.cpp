/*
 * Builds and takes apart the chunks a VST 2 host stores. The writers put the 8-byte header and
 * then let IPlugBase write the state or the presets. SetChunk, the entry point for host data,
 * finds where the content starts, copies the bytes into a ByteChunk and goes to SetBank or
 * SetProgram. A program load checks the length against StateChunkBytes and reads the state under
 * the mutex, with a StateSnapshot to roll back to. A bank load first walks the whole layout with
 * CheckBankSlots, then fills a fresh preset vector that SwapPresets puts in place.
 */
#include "platform/iplug/Vst2Chunks.h"

#include "platform/iplug/IPlugBase.h"

#include <memory>
#include <utility>

namespace Vst2Chunks {

namespace {

void PutHeader(ByteChunk* out)
{
    out->PutInt32(kMagic);
    out->PutInt32(kVersion);
}

std::int32_t LittleEndianInt32(const std::uint8_t* p)
{
    // Assembles the value little-endian whatever the machine's byte order. For example, the bytes
    // 00 00 01 00 give 0x10000, which is kVersion.
    const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                              static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(raw);
}

// The running state, put back when a state the plug-in refuses turns up.
// The caller holds the mutex.
class StateSnapshot {
public:
    // The state is captured when the snapshot is built, so it must be built before anything is
    // read.
    explicit StateSnapshot(IPlugBase& plug) : plug(plug) { plug.WriteStateChunk(&state); }

    void Restore()
    {
        plug.ReadStateChunk(&state, 0);
        plug.RedrawParamControls();
    }

private:
    IPlugBase& plug;
    ByteChunk state;
};

bool SetProgram(IPlugBase& plug, const ByteChunk& chunk, int pos)
{
    // A short chunk is refused before the mutex is taken or anything changes. With a 40-byte
    // state, a 44-byte chunk whose content starts at 8 leaves 36 bytes, so it is refused.
    if (chunk.Size() - pos < StateChunkBytes(plug)) return false;
    IMutexLock lock(plug.Mutex());
    if (!ReadState(plug, chunk, pos)) return false;
    // Folds the state just read into the current preset.
    plug.ModifyCurrentPreset();
    plug.RedrawParamControls();
    return true;
}

// Slot states are stored as they are, never read into the instance: storing
// derives nothing, and the mutex is taken only to put the slots in place.
// The old slots go with `slots`, after the mutex is released.
bool SetBank(IPlugBase& plug, const ByteChunk& chunk, int pos)
{
    std::vector<IPreset> slots;
    // SwapPresets runs only when ReadBank succeeded, so a refused bank never touches the instance.
    return ReadBank(plug, chunk, pos, &slots) && plug.SwapPresets(slots);
}

} // namespace

int StateChunkBytes(IPlugBase& plug)
{
    // The size is measured by actually writing the state into a throwaway chunk.
    ByteChunk scratch;
    plug.WriteStateChunk(&scratch);
    return scratch.Size();
}

bool ReadState(IPlugBase& plug, const ByteChunk& chunk, int pos)
{
    IMutexLock lock(plug.Mutex());
    StateSnapshot before(plug);
    // A negative result from ReadStateChunk means the state was refused, and the snapshot puts the
    // earlier state back.
    if (plug.ReadStateChunk(&chunk, pos) >= 0) return true;
    before.Restore();
    return false;
}

bool GetProgramChunk(IPlugBase& plug, ByteChunk* out)
{
    if (!out) return false;
    // Clearing first keeps leftover bytes of a reused out from following the new content.
    out->Clear();
    PutHeader(out);
    return plug.WriteStateChunk(out);
}

bool GetBankChunk(IPlugBase& plug, ByteChunk* out)
{
    if (!out) return false;
    out->Clear();
    PutHeader(out);
    IMutexLock lock(plug.Mutex());
    // The live state goes into the current preset first, so the bank holds it.
    plug.ModifyCurrentPreset();
    return plug.SerializePresets(out);
}

bool ReadBank(IPlugBase& plug, const ByteChunk& chunk, int pos, std::vector<IPreset>* slots)
{
    // The layout is walked whole before parsing, so the loop below cannot run past the end. A bank
    // must have exactly NPresets slots.
    if (!slots || CheckBankSlots(chunk.Bytes(), chunk.Size(), pos, plug.NPresets(), StateChunkBytes(plug)) < 0) {
        return false;
    }
    *slots = std::vector<IPreset>(static_cast<std::size_t>(plug.NPresets()));
    for (IPreset& slot : *slots) {
        std::uint8_t filled = 0;
        char name[IPreset::kMaxNameLength];
        pos = chunk.GetStr(name, sizeof name, pos);
        if (pos >= 0) slot.name.Set(name);
        if (pos >= 0) pos = chunk.GetBytes(&filled, 1, pos);
        if (pos < 0) return false;
        slot.filled = filled != 0;
        // An empty slot carries no state bytes.
        if (!slot.filled) continue;
        auto state = std::make_shared<ByteChunk>();
        // Each filled slot gets its own copy of the state; the return value is the position after
        // it.
        pos = plug.CopyStateChunk(&chunk, pos, state.get());
        if (pos < 0) return false;
        slot.chunk = std::move(state);
    }
    return true;
}

bool ReadBank(IPlugBase& plug, const void* data, int size, std::vector<IPreset>* slots)
{
    if (!data || size <= 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int32_t version = 0;
    const int pos = ContentStart(bytes, size, &version);
    // Data without the header gives position 0 and version 0, so it is refused here.
    if (pos < 0 || version < kVersion) return false;
    ByteChunk chunk;
    chunk.PutBytes(bytes, size);
    return ReadBank(plug, chunk, pos, slots);
}

int ContentStart(const std::uint8_t* data, int size, std::int32_t* version)
{
    *version = 0;
    // Data that is shorter than 4 bytes, or that does not begin with kMagic, is taken as
    // headerless content starting at 0. Data that begins with kMagic but is shorter than 8 bytes
    // gives -1.
    if (!data || size < 4 || LittleEndianInt32(data) != kMagic) return 0;
    if (size < kHeaderBytes) return -1;
    *version = LittleEndianInt32(data + 4);
    return kHeaderBytes;
}

int CheckBankSlots(const std::uint8_t* data, int size, int startPos, int nSlots, int stateBytes)
{
    if (!data || startPos < 0 || startPos > size || nSlots < 0 || stateBytes < 0) return -1;
    // 64-bit arithmetic keeps pos plus a huge name length, such as 0x7fffffff, from overflowing.
    std::int64_t pos = startPos;
    for (int slot = 0; slot < nSlots; ++slot) {
        if (size - pos < 4) return -1;
        const std::int32_t nameLength = LittleEndianInt32(data + pos);
        pos += 4;
        // The +1 covers the filled byte. With size 20 and pos 4, a name length of 15 needs 16
        // bytes, and exactly 16 remain.
        if (nameLength < 0 || size - pos < static_cast<std::int64_t>(nameLength) + 1) return -1;
        pos += nameLength;
        const std::uint8_t filled = data[pos++];
        // Only 0 and 1 are accepted as the filled byte.
        if (filled > 1) return -1;
        if (filled == 0) continue;
        if (size - pos < stateBytes) return -1;
        pos += stateBytes;
    }
    // Bytes after the last slot are allowed; the position returned is where they begin.
    return static_cast<int>(pos);
}

bool SetChunk(IPlugBase& plug, const void* data, int size, bool isBank)
{
    if (!data || size <= 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int32_t version = 0;
    const int pos = ContentStart(bytes, size, &version);
    if (pos < 0) return false;
    ByteChunk chunk;
    chunk.PutBytes(bytes, size);
    // A headerless chunk (version 0) or an older bank goes to SetProgram as a single program.
    if (isBank && version >= kVersion) return SetBank(plug, chunk, pos);
    return SetProgram(plug, chunk, pos);
}

} // namespace Vst2Chunks
