// The VST 2 module's entry: each call of VSTPluginMain makes one instance of
// the plug-in on the framework's VST 2 adapter and hands the host its effect
// record. `main` is the older name of the same entry.
#include "plugin/SkarnFx.h"

#include "platform/iplug/IPlugVST.h"

#include <algorithm>
#include <memory>
#include <mutex>

#define SKARN_VST2_EXPORT extern "C" __attribute__((visibility("default")))

SKARN_VST2_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback);
// The older entry is exported under the name `main`, which C++ keeps for the
// program's own entry.
SKARN_VST2_EXPORT AEffect* LegacyVstMain(audioMasterCallback hostCallback) __asm__("main");

namespace {

// Instances are made one at a time. A function-local static: made once, safe
// against threads that arrive together, gone when the module unloads.
std::mutex& EntryLock()
{
    static std::mutex lock;
    return lock;
}

// A slot the plug-in left empty takes the current state under the name
// "Empty", so every program a host can choose exists.
void FillEmptyPresets(IPlugBase& plug)
{
    for (int slot = 0; slot < plug.NPresets(); ++slot) {
        if (plug.IsPresetFilled(slot)) continue;
        ByteChunk state;
        plug.WriteStateChunk(&state);
        plug.StorePresetChunk("Empty", state);
    }
}

} // namespace

AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
    try {
        std::lock_guard<std::mutex> lock(EntryLock());
        auto plug = std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST2});
        FillEmptyPresets(*plug);
        auto* wrapper = new IPlugVST(std::move(plug), hostCallback);
        AEffect* effect = wrapper->Effect();
        effect->numPrograms = std::max(effect->numPrograms, 1);
        return effect;
    } catch (...) {
        return nullptr;
    }
}

AEffect* LegacyVstMain(audioMasterCallback hostCallback)
{
    return VSTPluginMain(hostCallback);
}
