/*
 * Writes and reads program files whose header fields are big-endian 32-bit words at fixed offsets.
 * Save copies the preset name and the program chunk under the plug's mutex, and Build lays out the
 * header followed by the chunk. Load reads the file, and Parse rejects it unless the magic, format
 * version, unique ID and parameter count all match. Parse then picks the chunk form or the
 * parameter form from the magic at offset 8. An Apply step writes the result into the plug under
 * its mutex, and the host is then notified of the program change.
 */
#include "platform/iplug/FxpProgramFile.h"

#include "platform/base/Clamp.h"
#include "platform/base/FileIo.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/iplug/Vst2Chunks.h"

#include <cstring>

namespace FxpProgramFile {

namespace {

constexpr char kFileMagic[4] = {'C', 'c', 'n', 'K'};
constexpr char kChunkFormMagic[4] = {'F', 'P', 'C', 'h'};
constexpr char kParamFormMagic[4] = {'F', 'x', 'C', 'k'};
constexpr std::int32_t kFormatVersion = 1;

constexpr std::size_t kProgramMagicAt = 8;
constexpr std::size_t kFormatVersionAt = 12;
constexpr std::size_t kUniqueIdAt = 16;
constexpr std::size_t kNumParamsAt = 24;
constexpr std::size_t kNameAt = 28;
constexpr std::size_t kParamsAt = 56;

void PutBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t BigEndianAt(const std::uint8_t* data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | static_cast<std::uint32_t>(data[at + 3]);
}

std::int32_t BigEndianInt32At(const std::uint8_t* data, std::size_t at)
{
    return static_cast<std::int32_t>(BigEndianAt(data, at));
}

bool MagicAt(const std::uint8_t* data, std::size_t at, const char (&magic)[4])
{
    return std::memcmp(data + at, magic, 4) == 0;
}

// Where the state chunk of a chunk-form file starts: after the framework
// header when the chunk has one; 0 when the header is cut short.
std::size_t StateStart(const std::uint8_t* data, std::size_t size)
{
    // A file too short for the framework header still returns kChunkStart, leaving
    // ParseChunkForm's size check to reject it.
    if (size < kChunkStart + 4) return kChunkStart;
    std::int32_t version = 0;
    const int pos = Vst2Chunks::ContentStart(data + kChunkStart, static_cast<int>(size - kChunkStart), &version);
    return pos < 0 ? 0 : kChunkStart + static_cast<std::size_t>(pos);
}

bool ParseChunkForm(const std::uint8_t* data, std::size_t size, const Expectation& expected, Program* out)
{
    const std::size_t start = StateStart(data, size);
    // Zero means the framework header could not be read. A start past the end, or fewer remaining
    // bytes than the plug's state needs, also fails.
    if (start == 0 || start > size || size - start < static_cast<std::size_t>(expected.stateBytes)) return false;
    out->form = Program::Form::Chunk;
    out->stateStart = start;
    return true;
}

bool ParseParamForm(const std::uint8_t* data, std::size_t size, const Expectation& expected, Program* out)
{
    const std::size_t count = static_cast<std::size_t>(expected.numParams);
    // Each parameter takes 4 bytes after kParamsAt; three parameters need at least 12.
    if ((size - kParamsAt) / 4 < count) return false;
    out->form = Program::Form::Params;
    out->params.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t raw = BigEndianAt(data, kParamsAt + 4 * i);
        // The 4-byte big-endian word is stored as a raw bit pattern, not converted as an integer.
        std::memcpy(&out->params[i], &raw, 4);
    }
    return true;
}

// The chunk form: the state, then every parameter's hook once more, then the
// current preset takes the state and the file's name.
bool ApplyChunkForm(IPlugBase& plug, const std::string& bytes, const Program& program)
{
    ByteChunk chunk;
    // The whole file is copied so that stateStart, an offset into the file, can be passed straight
    // to ReadState.
    chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
    IMutexLock lock(plug.Mutex());
    if (!Vst2Chunks::ReadState(plug, chunk, static_cast<int>(program.stateStart))) return false;
    // Each parameter's hook runs so that derived values follow the newly read state.
    for (int id = 0; id < plug.NParams(); ++id) plug.ParameterChanged(id);
    plug.ModifyCurrentPreset(program.name);
    plug.RedrawParamControls();
    return true;
}

// The parameter form: the values go into the current preset with the current
// state, which is then recalled so that every value takes effect.
bool ApplyParamForm(IPlugBase& plug, const Program& program)
{
    IMutexLock lock(plug.Mutex());
    for (std::size_t i = 0; i < program.params.size(); ++i) {
        IParam* param = plug.GetParam(static_cast<int>(i));
        // Values are clamped to the unit range before use, and ids with no parameter are skipped.
        if (param) param->SetNormalized(Morvane::ClampUnit(program.params[i]));
    }
    plug.ModifyCurrentPreset(program.name);
    return plug.RecallPreset(plug.GetCurrentPresetIndex());
}

} // namespace

std::string Build(std::int32_t uniqueID, std::int32_t pluginVersion, std::int32_t numParams, const char* name,
                  const std::uint8_t* chunk, std::size_t chunkSize)
{
    std::string file;
    file.reserve(kChunkStart + chunkSize);
    file.append(kFileMagic, 4);
    // The size word counts every byte after the magic and the size word itself.
    PutBigEndian(file, static_cast<std::uint32_t>(kChunkStart - 8 + chunkSize));
    file.append(kChunkFormMagic, 4);
    PutBigEndian(file, kFormatVersion);
    PutBigEndian(file, static_cast<std::uint32_t>(uniqueID));
    PutBigEndian(file, static_cast<std::uint32_t>(pluginVersion));
    PutBigEndian(file, static_cast<std::uint32_t>(numParams));
    char field[kNameBytes] = {};
    // The field is zero-filled and at most kNameBytes-1 bytes are copied, so a longer name is cut
    // and the field always ends in a zero.
    if (name) std::strncpy(field, name, kNameBytes - 1);
    file.append(field, kNameBytes);
    PutBigEndian(file, static_cast<std::uint32_t>(chunkSize));
    if (chunk && chunkSize > 0) file.append(reinterpret_cast<const char*>(chunk), chunkSize);
    return file;
}

bool Parse(const std::uint8_t* data, std::size_t size, const Expectation& expected, Program* out)
{
    if (!data || !out || size < kHeaderBytes || size > kMaxFileBytes || expected.numParams < 0 ||
        expected.stateBytes < 0)
        return false;
    if (!MagicAt(data, 0, kFileMagic)) return false;
    if (BigEndianInt32At(data, kFormatVersionAt) != kFormatVersion) return false;
    if (BigEndianInt32At(data, kUniqueIdAt) != expected.uniqueID) return false;
    if (BigEndianInt32At(data, kNumParamsAt) != expected.numParams) return false;
    Program program;
    std::memcpy(program.name, data + kNameAt, kNameBytes);
    // The terminator goes after the fixed field, so a name that fills the whole field still ends.
    program.name[kNameBytes] = '\0';
    if (MagicAt(data, kProgramMagicAt, kChunkFormMagic)) {
        if (!ParseChunkForm(data, size, expected, &program)) return false;
    } else if (MagicAt(data, kProgramMagicAt, kParamFormMagic)) {
        if (!ParseParamForm(data, size, expected, &program)) return false;
    } else {
        return false;
    }
    *out = std::move(program);
    return true;
}

std::int32_t VersionNumber(int vendorVersion)
{
    // Example: 0x00010203 gives major 1, minor 2, patch 3, so (100 + 2) * 100 + 3 = 10203.
    const int major = (vendorVersion >> 16) & 0xFFFF;
    const int minor = (vendorVersion >> 8) & 0xFF;
    const int patch = vendorVersion & 0xFF;
    return (major * 100 + minor) * 100 + patch;
}

bool Save(IPlugBase& plug, const char* path)
{
    if (!path || !*path) return false;
    char name[kNameBytes] = {};
    ByteChunk chunk;
    {
        // The lock covers only reading the name and the chunk; building and writing the file
        // happen after it is released.
        IMutexLock lock(plug.Mutex());
        plug.CopyPresetName(plug.GetCurrentPresetIndex(), name, kNameBytes);
        if (!Vst2Chunks::GetProgramChunk(plug, &chunk)) return false;
    }
    const std::string file = Build(plug.GetUniqueID(), VersionNumber(plug.GetEffectVersion()), plug.NParams(), name,
                                   chunk.Bytes(), static_cast<std::size_t>(chunk.Size()));
    return Morvane::WriteFileAtomically(path, file);
}

LoadResult Load(IPlugBase& plug, const char* path)
{
    std::string bytes;
    if (!path || !*path || !Morvane::ReadRegularFile(path, kMaxFileBytes, bytes)) return LoadResult::Failed;
    // The plug's own ID, parameter count and state size are what a file must match to be accepted.
    const Expectation expected{plug.GetUniqueID(), plug.NParams(), Vst2Chunks::StateChunkBytes(plug)};
    Program program;
    if (!Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), expected, &program)) {
        return LoadResult::Failed;
    }
    if (program.form == Program::Form::Chunk) {
        // A chunk-form file fails on a plug that does not do state chunks, even when it parsed.
        if (!plug.DoesStateChunks() || !ApplyChunkForm(plug, bytes, program)) return LoadResult::Failed;
    } else if (!ApplyParamForm(plug, program)) {
        return LoadResult::Failed;
    }
    plug.NotifyHostProgramChanged();
    // The result tells the caller which form was applied.
    return program.form == Program::Form::Chunk ? LoadResult::Chunk : LoadResult::Params;
}

} // namespace FxpProgramFile
