#include "plugin/SkarnFx.h"

#include "plugin/ParameterTable.h"

static_assert(SkarnFx::kStateDoubleCount == Morvane::SkarnFxProgram::kStateValueCount,
              "a preset chunk holds the doubles of a program's state values");

// The first factory program is what a new instance runs with; its values also
// become the parameter defaults.
void SkarnFx::TakeInitialProgram(const std::vector<Morvane::SkarnFxProgram>& programs)
{
    if (programs.empty()) return;
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) {
        programValues.SetValue(id, programs.front().ValueOf(id));
    }
}

// Program n fills preset slot n: its values with the built-in curve of its
// distortion type, in the layout of the host state chunk.
void SkarnFx::RegisterFactoryPresets(const std::vector<Morvane::SkarnFxProgram>& programs)
{
    const Morvane::Distortion& preview = distortion.preview.distortion;
    ByteChunk chunk;
    chunk.Reserve(kStateChunkBytes);
    for (const Morvane::SkarnFxProgram& program : programs) {
        chunk.Clear();
        chunk.PutInt32(kStateDoubleCount);
        for (double v : program.StateValues(preview.OriginalTable(program.DistortionTypeId()))) chunk.PutDouble(v);
        StorePresetChunk(program.name.c_str(), chunk);
    }
}
