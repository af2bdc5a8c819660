#pragma once

#include "FixedParameterChanges.h"
#include "InProcessPlugin.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class SkarnFx;

namespace SkarnStress {

using SkarnTest::FixedChanges;

// Counts what the plug-in tells the host, and whether any of it came from the
// audio thread, where nothing but the process call's outputs may reach the host.
class CountingHandler : public Steinberg::Vst::IComponentHandler {
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Note(); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Note();
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Note(); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Note(); }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::atomic<std::thread::id> audioThread{};
    std::atomic<int> calls{0};
    std::atomic<int> callsFromAudioThread{0};

private:
    Steinberg::tresult Note();
};

// One instance made through the VST 3 module's own factory, as a host makes
// it: initialised, stereo buses, set up, active and processing.
class StressPlugin {
public:
    static constexpr int kBlockFrames = 256;

    explicit StressPlugin(double sampleRate = 48000.0);
    StressPlugin(const StressPlugin&) = delete;
    StressPlugin& operator=(const StressPlugin&) = delete;

    Steinberg::Vst::IComponent& Component() { return plugin.Component(); }
    Steinberg::Vst::IEditController& Controller() { return plugin.Controller(); }
    SkarnFx& Instance() { return plugin.Instance(); }
    CountingHandler& Handler() { return handler; }

    // One block of the input given (planar, kBlockFrames per channel) with
    // the changes and the tempo; false when the call fails. Allocates nothing.
    bool Process(float* const* in, float* const* out, FixedChanges& changes, double tempo);

    std::vector<std::uint8_t> GetState() { return plugin.GetState(); }
    bool SetState(const std::vector<std::uint8_t>& bytes);

private:
    CountingHandler handler; // before the plug-in, which is given it
    SkarnTest::InProcessPlugin plugin;
    double rate;
    Steinberg::int64 projectTime = 0;
};

} // namespace SkarnStress
