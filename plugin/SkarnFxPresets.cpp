#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "plugin/program/FactoryPrograms.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

static_assert(SkarnFx::kStateDoubleCount == Morvane::SkarnFxProgram::kStateValueCount,
              "a preset chunk holds the doubles of a program's state values");

namespace {

// The factory presets are the same for every instance: their chunks are built
// once per process and shared by the slots of every instance until a slot is
// written.
struct FactoryPreset {
    std::string name;
    std::shared_ptr<const ByteChunk> chunk;
};

struct FactoryPresetSet {
    Morvane::ProgramParameters initialValues;
    std::vector<FactoryPreset> presets;
};

// Program n becomes preset n: its values with the built-in curve of its
// distortion type, in the layout of the host state chunk.
FactoryPresetSet BuildFactoryPresetSet(const Morvane::Distortion& unit)
{
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    FactoryPresetSet set;
    if (!programs.empty()) set.initialValues = programs.front().values;
    set.presets.reserve(programs.size());
    for (const Morvane::SkarnFxProgram& program : programs) {
        auto chunk = std::make_shared<ByteChunk>();
        chunk->Reserve(SkarnFx::kStateChunkBytes);
        chunk->PutInt32(SkarnFx::kStateDoubleCount);
        for (double v : program.StateValues(unit.OriginalTable(program.DistortionTypeId()))) chunk->PutDouble(v);
        set.presets.push_back(FactoryPreset{program.name, std::move(chunk)});
    }
    return set;
}

const FactoryPresetSet& FactoryPresets(const Morvane::Distortion& unit)
{
    static const FactoryPresetSet set = BuildFactoryPresetSet(unit);
    return set;
}

} // namespace

// The first factory program is what a new instance runs with; its values also
// become the parameter defaults.
void SkarnFx::TakeInitialProgram()
{
    const Morvane::ProgramParameters& initial = FactoryPresets(distortion.preview.distortion).initialValues;
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) programValues.SetValue(id, initial.Value(id));
}

void SkarnFx::RegisterFactoryPresets()
{
    for (const FactoryPreset& preset : FactoryPresets(distortion.preview.distortion).presets)
        StorePresetChunk(preset.name.c_str(), preset.chunk);
}
