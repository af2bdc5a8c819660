/*
 * Records each parameter edit callback from the host as a string in calls, in the order received,
 * so tests can compare the begin/perform/end sequence an editor produces. Every callback returns
 * kResultOk except queryInterface, which offers no interface. Reference counting always reports 1,
 * so the object's lifetime is set by its owner's scope, not by addRef or release.
 */
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>
#include <vector>

namespace Morvane::Testing {

// The host's side of parameter edits: "begin 3", "perform 3", "end 3".
class EditRecorder : public Steinberg::Vst::IComponentHandler {
public:
    virtual ~EditRecorder() = default;
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override { return Note("begin", id); }
    // The edited value is ignored, so only the id goes into the record.
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        return Note("perform", id);
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override { return Note("end", id); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::string> calls;

private:
    Steinberg::tresult Note(const char* what, Steinberg::Vst::ParamID id)
    {
        calls.push_back(std::string(what) + " " + std::to_string(id));
        return Steinberg::kResultOk;
    }
};

} // namespace Morvane::Testing
