// The readers of VST 2 program files and chunks, on a small plug-in whose
// state refuses non-finite numbers as the real one does: whatever the input,
// a read that fails must leave the instance exactly as it was.
#include "FuzzTargets.h"

#include "platform/iplug/FxpProgramFile.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/iplug/Vst2Chunks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kParams = 63;
constexpr int kPresets = 100;
constexpr int kCurvePoints = 4;
constexpr std::int32_t kUniqueId = 0x536B4678; // "SkFx"

class FuzzPlug : public IPlugBase {
public:
    // Each of the 100 presets stores the state as it stands before parameter i % 63 is set to 0.01
    // * i. Preset 0 therefore holds the defaults and later presets differ, so a bank read that
    // overwrites any preset shows in Fingerprint.
    FuzzPlug() : IPlugBase(Config())
    {
        for (int i = 0; i < kPresets; ++i) {
            ByteChunk state;
            WriteStateChunk(&state);
            StorePresetChunk("preset", state);
            if (IParam* param = GetParam(i % kParams)) param->Set(0.01 * i);
        }
    }

    bool WriteStateChunk(ByteChunk* chunk) override
    {
        // Layout: the int32 point count, the four curve doubles, then the parameters as
        // SerializeParams writes them.
        chunk->PutInt32(kCurvePoints);
        for (double v : curve) chunk->PutDouble(v);
        SerializeParams(chunk);
        return true;
    }

    int ReadStateChunk(const ByteChunk* chunk, int startPos) override
    {
        double read[kCurvePoints];
        // The count at startPos is skipped unread. A negative start stays -1 and refuses the chunk
        // at the first point.
        int pos = startPos < 0 ? -1 : startPos + 4;
        for (double& v : read) {
            pos = pos < 0 ? -1 : chunk->GetDouble(&v, pos);
            if (pos < 0 || !std::isfinite(v)) return -1;
        }
        // The curve changes only after all four points have read as finite.
        std::memcpy(curve, read, sizeof curve);
        return UnserializeParams(chunk, pos);
    }

    // The state, every preset and the current preset index, so any change a chunk read makes shows
    // as differing bytes.
    std::vector<std::uint8_t> Fingerprint()
    {
        ByteChunk chunk;
        WriteStateChunk(&chunk);
        SerializePresets(&chunk);
        chunk.PutInt32(GetCurrentPresetIndex());
        return std::vector<std::uint8_t>(chunk.Bytes(), chunk.Bytes() + chunk.Size());
    }

private:
    static IPlugConfig Config()
    {
        IPlugConfig config;
        config.nParams = kParams;
        config.nPresets = kPresets;
        config.channelIOStr = "2-2";
        config.uniqueID = kUniqueId;
        return config;
    }

    double curve[kCurvePoints] = {0.1, 0.2, 0.3, 0.4};
};

void CheckProgramFile(const std::uint8_t* data, std::size_t size, int stateBytes)
{
    const FxpProgramFile::Expectation expected{kUniqueId, kParams, stateBytes};
    FxpProgramFile::Program program;
    if (!FxpProgramFile::Parse(data, size, expected, &program)) return;
    // The byte after the kNameBytes name characters must be a terminator, whatever the file held.
    if (program.name[FxpProgramFile::kNameBytes] != '\0') std::abort();
    if (program.form == FxpProgramFile::Program::Form::Chunk) {
        if (program.stateStart + static_cast<std::size_t>(stateBytes) > size) std::abort();
    } else if (program.params.size() != static_cast<std::size_t>(kParams)) {
        std::abort();
    }
}

} // namespace

int FuzzVst2Chunks(const std::uint8_t* data, std::size_t size)
{
    // Inputs over 1 MiB (1048576 bytes) are skipped, which also keeps size within int for
    // SetChunk.
    if (size > (1u << 20)) return 0;
    FuzzPlug plug;
    const int stateBytes = Vst2Chunks::StateChunkBytes(plug);
    CheckProgramFile(data, size, stateBytes);
    // The bank path runs first, and the fingerprint for the program path is taken after it, so
    // each path is compared with the state just before its own call.
    for (bool isBank : {true, false}) {
        const std::vector<std::uint8_t> before = plug.Fingerprint();
        const bool taken = Vst2Chunks::SetChunk(plug, data, static_cast<int>(size), isBank);
        // Only a refused chunk must leave everything as it was; an accepted one may change
        // anything.
        if (!taken && plug.Fingerprint() != before) std::abort();
    }
    return 0;
}
