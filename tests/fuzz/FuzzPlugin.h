#pragma once

#include "InProcessPlugin.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SkarnFx;

namespace SkarnFuzz {

// One plug-in instance made through the VST 3 module's own factory and driven
// as a host drives it: initialised with a host context, stereo buses, set up
// at 44.1 kHz, active and processing.
class FuzzPlugin {
public:
    static constexpr int kBlockFrames = 64;
    static constexpr int kParameterCount = 63;

    FuzzPlugin();
    FuzzPlugin(const FuzzPlugin&) = delete;
    FuzzPlugin& operator=(const FuzzPlugin&) = delete;

    Steinberg::Vst::IComponent& Component() { return plugin.Component(); }
    Steinberg::Vst::IEditController& Controller() { return plugin.Controller(); }
    // The instance behind the interfaces, for what only the editor reaches.
    SkarnFx& Instance() { return plugin.Instance(); }

    // The component's state as the host stores it; empty when getState fails.
    std::vector<std::uint8_t> GetState() { return plugin.GetState(); }
    // The host's restore: component setState, then the controller's
    // setComponentState with the same stream from its start. The stream
    // hands out its bytes in pieces, as a host reading from disk may.
    Steinberg::tresult SetState(const std::uint8_t* data, std::size_t size);

    // A state as the component writes it: the count, 512 finite curve points,
    // 63 finite parameter values within 0 ... 1 and the bypass value.
    static bool StateIsSound(const std::vector<std::uint8_t>& state);
    // The value of a parameter in a sound state.
    static double StateParameter(const std::vector<std::uint8_t>& state, int id);
    // Every parameter the controller reports is finite and within 0 ... 1.
    bool ParametersInRange();
    // One block of fixed noise; true when the call succeeds and every output
    // sample is finite.
    bool ProcessIsFinite();

private:
    SkarnTest::InProcessPlugin plugin;
    std::vector<float> input[2];
    std::vector<float> output[2];
};

// A stream over fixed bytes that hands out at most pieceSize bytes per read.
class PieceStream : public Steinberg::IBStream {
public:
    PieceStream(const std::uint8_t* data, std::size_t size, std::size_t pieceSize)
        : data(data), size(size), pieceSize(pieceSize)
    {
    }
    virtual ~PieceStream() = default;

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pieceSize;
    std::size_t position = 0;
};

} // namespace SkarnFuzz
