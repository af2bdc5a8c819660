#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "platform/igraphics/BitmapCache.h"
#include "plugin/program/FactoryPrograms.h"
#include "resources/EmbeddedImages.h"

#include <cstring>
#include <mutex>

namespace {

IPlugConfig SkarnFxConfig(const IPlugInstanceInfo& instanceInfo)
{
    IPlugConfig config;
    config.format = instanceInfo.format;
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

// The graphics layer takes its images from the module's table, handed over
// once per process.
void HandOverEmbeddedImages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::size_t count = 0;
        const Morvane::Resources::EmbeddedImage* images = Morvane::Resources::AllImages(count);
        Morvane::SetImageTable(images, count);
    });
}

} // namespace

SkarnFx::SkarnFx(const IPlugInstanceInfo& instanceInfo) : IPlugBase(SkarnFxConfig(instanceInfo))
{
    HandOverEmbeddedImages();
    sweep.SetAmount(0.5);
    for (Morvane::Oversampler& oversampler : oversamplers) {
        oversampler.hostRate = 44100.0;
        oversampler.blockSize = 1024;
        oversampler.factor = 8;
    }
    SetupUnits();
    TakeInitialProgram();
    DeclareEffectParameters();
    // The editor comes first, so applying the program also writes its
    // feedback texts: the first frame shows the program's values. Both curve
    // displays then show the curve in front, as after any recall.
    BuildEditor();
    ApplyAllParameters();
    ShowTraceInFront(0);
    RegisterFactoryPresets();
}

SkarnFx::~SkarnFx()
{
    // The controls point into the units: they go first.
    editorGraphics = nullptr;
    SetGraphicsContext(nullptr);
    dryBuffer.Free();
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
        GetParam(id)->SetStepCount(Morvane::ParameterStepCount(id));
    }
}
