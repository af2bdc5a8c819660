#include "plugin/SkarnFx.h"

#include "plugin/FactoryPrograms.h"
#include "plugin/ParameterTable.h"

#include <cstring>

namespace {

IPlugConfig SkarnFxConfig()
{
    IPlugConfig config;
    config.nParams = Morvane::kParameterCount;
    config.nPresets = SkarnFxIdentity::kPresetCount;
    config.channelIOStr = SkarnFxIdentity::kChannelIO;
    config.effectName = SkarnFxIdentity::kEffectName;
    config.productName = SkarnFxIdentity::kProductName;
    config.mfrName = SkarnFxIdentity::kMakerName;
    config.vendorVersion = SkarnFxIdentity::kVendorVersion;
    config.uniqueID = SkarnFxIdentity::kUniqueId;
    config.mfrID = SkarnFxIdentity::kMakerId;
    config.plugDoesChunks = true;
    return config;
}

} // namespace

// Construction applies no value to the units: they keep their own defaults
// until a parameter, preset, state or program file reaches them.
SkarnFx::SkarnFx(const IPlugInstanceInfo& instanceInfo) : IPlugVST3(instanceInfo, SkarnFxConfig())
{
    sweep.SetAmount(0.5);
    for (Morvane::Oversampler& oversampler : oversamplers) {
        oversampler.hostRate = 44100.0;
        oversampler.blockSize = 1024;
        oversampler.factor = 8;
    }
    SetupUnits();
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    TakeInitialProgram(programs);
    DeclareEffectParameters();
    RegisterFactoryPresets(programs);
}

SkarnFx::~SkarnFx()
{
    dryBuffer.Free();
    workBuffer.Free();
}

// Until the editor's section builders exist, the effect parameters are
// declared here from the table, with the running program's values as defaults.
void SkarnFx::DeclareEffectParameters()
{
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) {
        const Morvane::ParameterInfo* info = Morvane::FindParameterInfo(id);
        if (!info) continue;
        DeclareParameter(id, info->displayName, programValues.Value(id), Morvane::kParameterMinimum,
                         Morvane::kParameterMaximum, info->step, info->label, info->group, Morvane::kParameterShape);
    }
}

void SkarnFx::ApplyStreamFormat()
{
    IMutexLock lock(Mutex());
}

void SkarnFx::ParameterChanged(int id)
{
    IMutexLock lock(Mutex());
    ApplyParameter(id);
}

// Stores the value of the ids that programs keep; id 44 is taken only with a
// whole program record.
void SkarnFx::ApplyParameter(int id)
{
    const IParam* param = GetParam(id);
    if (!param || id >= Morvane::Param::kOversampling) return;
    programValues.SetValue(id, param->Value());
}

void SkarnFx::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
    IPlugBase::ProcessBlock(inputs, outputs, nFrames);
}

// A processing call or hook in progress has ended before the flag changes.
void SkarnFx::SetActive(bool isActive)
{
    Mutex().Enter();
    Mutex().Leave();
    active.store(isActive, std::memory_order_relaxed);
}
