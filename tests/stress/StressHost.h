#pragma once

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

// One parameter's points for one process call, in room fixed in advance so
// that filling it allocates nothing.
class FixedQueue : public Steinberg::Vst::IParamValueQueue {
public:
    static constexpr int kMaxPoints = 4;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return count; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::Vst::ParamID id = 0;
    Steinberg::int32 count = 0;
    std::array<Steinberg::int32, kMaxPoints> offsets{};
    std::array<double, kMaxPoints> values{};
};

// The parameter changes of one process call, at most kMaxQueues of them.
class FixedChanges : public Steinberg::Vst::IParameterChanges {
public:
    static constexpr int kMaxQueues = 16;

    Steinberg::int32 PLUGIN_API getParameterCount() override { return count; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    void Clear() { count = 0; }
    // A change of id to value at a sample offset.
    void Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value);

    Steinberg::int32 count = 0;
    std::array<FixedQueue, kMaxQueues> queues{};
};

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
    ~StressPlugin();
    StressPlugin(const StressPlugin&) = delete;
    StressPlugin& operator=(const StressPlugin&) = delete;

    Steinberg::Vst::IComponent& Component() { return *component; }
    Steinberg::Vst::IEditController& Controller() { return *controller; }
    SkarnFx& Instance() { return *instance; }
    CountingHandler& Handler() { return handler; }

    // One block of the input given (planar, kBlockFrames per channel) with
    // the changes and the tempo; false when the call fails. Allocates nothing.
    bool Process(float* const* in, float* const* out, FixedChanges& changes, double tempo);

    std::vector<std::uint8_t> GetState();
    bool SetState(const std::vector<std::uint8_t>& bytes);

private:
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    SkarnFx* instance = nullptr;
    CountingHandler handler;
    double rate;
    Steinberg::int64 projectTime = 0;
};

} // namespace SkarnStress
