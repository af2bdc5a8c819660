// The VST 3 module's entry: the factory with its one plug-in class, and the
// create function that makes instances (the plug-in core in its VST 3 adapter).
#include "platform/iplug/IPlugVST3.h"
#include "platform/iplug/IPlugVST3RunLoop.h"
#include "platform/vst3/PluginFactory.h"
#include "platform/vst3/Vst3ModuleEntry.h"
#include "platform/vst3/Vst3Strings.h"
#include "plugin/SkarnFx.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstring>
#include <memory>
#include <mutex>

using namespace Steinberg;

Steinberg::PClassInfo2 BuildPluginClassInfo(const Steinberg::TUID classId);
Steinberg::FUnknown* CreateSkarnFxInstance(void* context);
SKARN_VST3_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace {

// Bytes 0-7 a fixed prefix, then the maker code and the plug-in code.
constexpr unsigned char kClassIdPrefix[8] = {0x5A, 0x1C, 0x93, 0x7E, 0x2B, 0xD4, 0x41, 0x08};
constexpr int32 kFactoryFlagsUnicode = PFactoryInfo::kUnicode;
constexpr const char* kSdkVersionText = "VST 3.6.9";

void SkarnFxClassId(TUID out)
{
    std::memcpy(out, kClassIdPrefix, 8);
    std::memcpy(out + 8, SkarnFxIdentity::kMakerCode, 4);
    std::memcpy(out + 12, SkarnFxIdentity::kPluginCode, 4);
}

// Function-local statics: built once per process, and a thread that arrives
// while the first build runs waits for it.
const PFactoryInfo& FactoryInfo()
{
    static const PFactoryInfo info = [] {
        PFactoryInfo built{};
        CopyToField(built.vendor, sizeof(built.vendor), SkarnFxIdentity::kMakerName);
        CopyToField(built.url, sizeof(built.url), SkarnFxIdentity::kMakerUrl);
        CopyToField(built.email, sizeof(built.email), SkarnFxIdentity::kMakerEmail);
        built.flags = kFactoryFlagsUnicode;
        return built;
    }();
    return info;
}

const PClassInfo2& PluginClassInfo()
{
    static const PClassInfo2 info = [] {
        TUID cid;
        SkarnFxClassId(cid);
        return BuildPluginClassInfo(cid);
    }();
    return info;
}

std::mutex& FactoryMutex()
{
    static std::mutex m;
    return m;
}

std::mutex& CreationLock()
{
    static std::mutex m;
    return m;
}

class SkarnFxFactory;
SkarnFxFactory* gFactory = nullptr; // guarded by FactoryMutex

// Clears the module's pointer when it goes, so a later GetPluginFactory makes
// a new factory instead of handing out freed memory.
class SkarnFxFactory : public CPluginFactory {
public:
    using CPluginFactory::CPluginFactory;
    ~SkarnFxFactory() override
    {
        {
            std::lock_guard<std::mutex> lock(FactoryMutex());
            if (gFactory == this) gFactory = nullptr;
        }
        // With the factory gone the host may unload the module: for a host
        // that never calls ModuleExit this is the last chance to tell it what
        // the last view left waiting.
        IPlugVST3RunLoop::SettleDeferredChanges(IPlugVST3RunLoop::Settle::LastViewGone);
    }
};

} // namespace

PClassInfo2 BuildPluginClassInfo(const TUID classId)
{
    PClassInfo2 info{};
    std::memcpy(info.cid, classId, sizeof(TUID));
    info.cardinality = PClassInfo::kManyInstances;
    CopyToField(info.category, sizeof(info.category), kVstAudioEffectClass);
    CopyToField(info.name, sizeof(info.name), SkarnFxIdentity::kEffectName);
    info.classFlags = Vst::kSimpleModeSupported;
    CopyToField(info.subCategories, sizeof(info.subCategories), "Fx|Distortion|Filter");
    CopyToField(info.vendor, sizeof(info.vendor), "");
    CopyToField(info.version, sizeof(info.version), SkarnFxIdentity::kVersionText);
    CopyToField(info.sdkVersion, sizeof(info.sdkVersion), kSdkVersionText);
    return info;
}

FUnknown* CreateSkarnFxInstance(void*)
{
    try {
        std::lock_guard<std::mutex> lock(CreationLock());
        auto* instance = new IPlugVST3(std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST3}));
        return static_cast<Vst::IAudioProcessor*>(instance);
    } catch (...) {
        return nullptr;
    }
}

SKARN_VST3_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
    try {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        if (gFactory && gFactory->tryAddRef()) return gFactory;
        auto* factory = new SkarnFxFactory(FactoryInfo());
        factory->registerClass(PluginClassInfo(), CreateSkarnFxInstance);
        gFactory = factory;
        return factory;
    } catch (...) {
        return nullptr;
    }
}

bool InitDll()
{
    return true;
}

// The last ModuleExit: the host may unload the module next, from this thread
// or any other, so nothing of ours may stay registered with it.
bool ExitDll()
{
    IPlugVST3RunLoop::SettleDeferredChanges(IPlugVST3RunLoop::Settle::ModuleLeft);
    return true;
}
