#pragma once

#include "Vst2Fixture.h"
#include "X11HostFixture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace SkarnTest {

// An instance of the built module and a host window under Xvfb for its editor.
class Vst2EditorTest : public WithX11Host<Vst2ModuleTest> {
protected:
    void SetUp() override
    {
        WithX11Host::SetUp();
        if (HasFatalFailure()) return;
        plugin = NewPlugin();
    }
    void TearDown() override
    {
        plugin.reset();
        WithX11Host::TearDown();
    }

    // Opens the editor on the host's container window.
    VstIntPtr Open()
    {
        const auto window = static_cast<std::uintptr_t>(host->Container());
        return plugin->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window));
    }
    // Idle calls every few milliseconds, as a host's UI thread makes them,
    // until done (false when a hung run never gets there).
    bool IdleUntil(const std::function<bool()>& done)
    {
        return WaitUntil(done, [&] {
            plugin->Dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }

    std::unique_ptr<Vst2Plugin> plugin;
};

} // namespace SkarnTest
