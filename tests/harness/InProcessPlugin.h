#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <vector>

class SkarnFx;

namespace SkarnTest {

// One instance made through the VST 3 module's own factory, linked into the
// test program, as a host makes it: initialised with a host context, the
// handler given (if any) set, stereo buses, set up for 32-bit blocks at the
// rate given, active and processing. Failures throw std::runtime_error, so
// that harnesses outside GoogleTest can use it too.
class InProcessPlugin {
public:
    InProcessPlugin(double sampleRate, int maxBlock, Steinberg::Vst::IComponentHandler* handler = nullptr);
    ~InProcessPlugin();
    InProcessPlugin(const InProcessPlugin&) = delete;
    InProcessPlugin& operator=(const InProcessPlugin&) = delete;

    Steinberg::Vst::IComponent& Component() { return *component; }
    Steinberg::Vst::IAudioProcessor& Processor() { return *processor; }
    Steinberg::Vst::IEditController& Controller() { return *controller; }
    // The instance behind the interfaces, for what only the editor reaches.
    SkarnFx& Instance() { return *instance; }

    // The component's state as the host stores it; empty when getState fails.
    std::vector<std::uint8_t> GetState();

private:
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    SkarnFx* instance = nullptr;
};

} // namespace SkarnTest
