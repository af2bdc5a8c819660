#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>

namespace SkarnTest {

// One parameter's points for one process call as a host fills them: in order
// of sample offset, a point at an offset already there replacing it. The room
// is fixed in advance so that filling it allocates nothing.
class FixedQueue : public Steinberg::Vst::IParamValueQueue {
public:
    static constexpr int kMaxPoints = 8;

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

// The parameter changes of one process call, at most kMaxQueues parameters,
// allocation-free for tests that count what the host side allocates too.
// Both directions of the test hosts use it: what the host sends, and what
// the plug-in sends back.
class FixedChanges : public Steinberg::Vst::IParameterChanges {
public:
    static constexpr int kMaxQueues = 128;

    Steinberg::int32 PLUGIN_API getParameterCount() override { return count; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    void Clear() { count = 0; }
    // A change of id to value at a sample offset.
    void Add(Steinberg::Vst::ParamID id, double value, Steinberg::int32 offset = 0);
    // The queue of an id, nullptr when none.
    FixedQueue* Find(Steinberg::Vst::ParamID id);

    Steinberg::int32 count = 0;
    // How many parameters fit, at most kMaxQueues: addParameterData fails
    // beyond it, as with a host's list of a fixed size.
    Steinberg::int32 limit = kMaxQueues;
    std::array<FixedQueue, kMaxQueues> queues{};
};

} // namespace SkarnTest
