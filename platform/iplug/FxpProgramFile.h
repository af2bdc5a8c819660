#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IPlugBase;

// VST 2 program files (.fxp). The header's integers are big-endian:
//   0 "CcnK", 4 byte size after this field, 8 "FPCh" (chunk form) or "FxCk"
//   (parameter form), 12 format version 1, 16 unique ID, 20 plug-in version,
//   24 parameter count, 28 the program name in 28 bytes (terminator optional).
// Chunk form: 56 chunk size, 60 the chunk (the VST 2 framework header and the
// plug-in's little-endian state chunk, or the state chunk alone). Parameter
// form: from 56 one big-endian float per parameter. Only the chunk form is
// written.
namespace FxpProgramFile {

inline constexpr std::size_t kNameBytes = 28;
inline constexpr std::size_t kHeaderBytes = 56;
inline constexpr std::size_t kChunkStart = 60;
// No program file of any plug-in of ours comes near this; a larger file is
// not one.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

struct Expectation {
    std::int32_t uniqueID;
    int numParams;
    int stateBytes; // the least a stored state holds
};

struct Program {
    enum class Form { Chunk, Params };
    Form form = Form::Chunk;
    char name[kNameBytes + 1] = {};
    std::size_t stateStart = 0; // chunk form: where the state chunk starts
    std::vector<float> params;  // parameter form: the stored values as they stand
};

// The file's bytes. The name is cut to 27 characters and zero-filled.
std::string Build(std::int32_t uniqueID, std::int32_t pluginVersion, std::int32_t numParams, const char* name,
                  const std::uint8_t* chunk, std::size_t chunkSize);

// Checks a whole file against what the plug-in expects: the magics, format
// version 1, the unique ID, the parameter count, and a whole state or every
// parameter value. False, out untouched, for anything else.
bool Parse(const std::uint8_t* data, std::size_t size, const Expectation& expected, Program* out);

// The VST 2 number of a version given as major << 16 | minor << 8 | patch.
std::int32_t VersionNumber(int vendorVersion);

// Saves the current program (its name and the current state) in the chunk
// form; the old file stays when any write fails.
bool Save(IPlugBase& plug, const char* path);

enum class LoadResult { Failed, Chunk, Params };
// Reads a regular file of at most kMaxFileBytes whole and checks it before
// anything changes; then its state or values become current, the current
// preset takes them and the file's name (when it has one), and the host is
// told. A parameter-form value that is not a number reads 0 and all are
// clamped to 0 ... 1.
LoadResult Load(IPlugBase& plug, const char* path);

} // namespace FxpProgramFile
