#pragma once

#include "platform/iplug/ByteChunk.h"
#include "platform/iplug/IPlugBase.h"

#include <cstdint>
#include <vector>

// The chunks a VST 2 host stores for the plug-in, behind an 8-byte framework
// header (a magic number and the layout version, little-endian):
//   program chunk: the plug-in's state chunk;
//   bank chunk: every preset slot in order (name length, name, filled byte,
//   a filled slot's state chunk), as IPlugBase::SerializePresets writes it.
// A chunk from a host is checked whole before anything changes: one that is
// cut short, badly formed, or whose state the plug-in refuses leaves the
// instance as it was.
namespace Vst2Chunks {

inline constexpr std::int32_t kMagic = 0x70666674;
inline constexpr std::int32_t kVersion = 0x10000;
inline constexpr int kHeaderBytes = 8;

// Bytes of the plug-in's state chunk as it writes it now; every stored state
// must hold at least that many.
int StateChunkBytes(IPlugBase& plug);

// The framework header followed by the current state.
bool GetProgramChunk(IPlugBase& plug, ByteChunk* out);
// The current state goes into the current preset first.
bool GetBankChunk(IPlugBase& plug, ByteChunk* out);

// Where the state or the slots of a host's chunk start: after the framework
// header when there is one, else at 0; -1 for a header cut short. version
// receives the header's version, 0 without a header.
int ContentStart(const std::uint8_t* data, int size, std::int32_t* version);

// The position after a whole bank of nSlots slots starting at startPos, each
// filled slot holding at least stateBytes; -1 for anything else.
int CheckBankSlots(const std::uint8_t* data, int size, int startPos, int nSlots, int stateBytes);

// A host's bank chunk (with the framework header) read into slots ready to
// take the instance's place (IPlugBase::SwapPresets), without changing the
// instance: every slot checked as a whole bank load checks it. False for a
// chunk a bank load refuses.
bool ReadBank(IPlugBase& plug, const void* data, int size, std::vector<IPreset>* slots);
// The same from the slots at pos of a chunk already copied.
bool ReadBank(IPlugBase& plug, const ByteChunk& chunk, int pos, std::vector<IPreset>* slots);

// Reads one state chunk at pos into the instance under the mutex. A state the
// plug-in refuses leaves the instance as it was.
bool ReadState(IPlugBase& plug, const ByteChunk& chunk, int pos);

// A host's program chunk (isBank false) or bank chunk (isBank true). A bank
// with a version below kVersion holds a single program. True when the whole
// chunk was taken; false, with nothing changed, otherwise.
bool SetChunk(IPlugBase& plug, const void* data, int size, bool isBank);

} // namespace Vst2Chunks
