#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace SkarnTest {

// The component handler of a host that serialises its engine: it holds its own
// lock (EngineLock) around every process call, and every call the plug-in
// makes into it takes that lock, so a plug-in that calls the host while its
// audio thread waits for the plug-in's mutex deadlocks. On every call it also
// asks pluginMutexHeld whether the calling thread holds the plug-in mutex.
class LockingComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    struct Edit {
        char kind; // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
    };

    std::mutex& EngineLock() { return engine; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override { return Call('b', id); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        return Call('p', id);
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override { return Call('e', id); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override
    {
        ++restarts;
        return Call('r', 0);
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Edit> Edits()
    {
        std::lock_guard<std::mutex> lock(record);
        return edits;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(record);
        edits.clear();
        restarts = 0;
    }

    std::function<bool()> pluginMutexHeld;
    std::atomic<int> calls{0};
    std::atomic<int> callsUnderPluginMutex{0};
    std::atomic<int> restarts{0};

private:
    Steinberg::tresult Call(char kind, Steinberg::Vst::ParamID id)
    {
        if (pluginMutexHeld && pluginMutexHeld()) ++callsUnderPluginMutex;
        std::lock_guard<std::mutex> lock(engine);
        ++calls;
        if (kind != 'r') {
            std::lock_guard<std::mutex> recording(record);
            edits.push_back({kind, id});
        }
        return Steinberg::kResultOk;
    }

    std::mutex engine;
    std::mutex record;
    std::vector<Edit> edits;
};

} // namespace SkarnTest
