#pragma once

#include "platform/iplug/IPlugVSTInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SkarnTest {

// The VST 2 module loaded as a Linux host loads it: dlopen, then the
// exported entry creates instances.
class Vst2Module {
public:
    explicit Vst2Module(const char* path);
    ~Vst2Module();
    Vst2Module(const Vst2Module&) = delete;
    Vst2Module& operator=(const Vst2Module&) = delete;

    bool Loaded() const { return handle != nullptr; }
    const std::string& Error() const { return error; }
    using Entry = AEffect* (*)(audioMasterCallback);
    Entry PluginMain() const { return pluginMain; }
    Entry Main() const { return legacyMain; }
    // Any symbol the module exports, nullptr when it does not.
    void* Symbol(const char* name) const;

private:
    void* handle = nullptr;
    Entry pluginMain = nullptr;
    Entry legacyMain = nullptr;
    std::string error;
};

// One effect instance and the host side of it: the host callback records what
// the plug-in tells the host, answers time information with a settable tempo
// (or none), and every string buffer handed to the plug-in is followed by poisoned bytes
// that must survive the call.
class Vst2Plugin {
public:
    struct HostCall {
        int opcode;
        int index;
        float opt;
        std::thread::id thread;
        VstIntPtr value;
    };

    // Creates an instance through the module's entry (VSTPluginMain unless
    // another is given) and opens it; Effect() is nullptr when that fails.
    explicit Vst2Plugin(const Vst2Module& module, Vst2Module::Entry entry = nullptr);
    ~Vst2Plugin();
    Vst2Plugin(const Vst2Plugin&) = delete;
    Vst2Plugin& operator=(const Vst2Plugin&) = delete;

    AEffect* Effect() const { return effect; }
    VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    void SetParameter(int index, float value) { effect->setParameter(effect, index, value); }
    float GetParameter(int index) { return effect->getParameter(effect, index); }

    // Sample rate, block size, mains on and start process.
    void Prepare(float sampleRate, int blockSize);
    void Suspend();
    // Processes in place from in to out with processReplacing (two channels).
    void Process(std::vector<float>& left, std::vector<float>& right);
    void Process(std::vector<double>& left, std::vector<double>& right);

    // A string opcode with a buffer of limit bytes followed by poisoned ones;
    // fails the test when the plug-in wrote past the limit or left the string
    // unterminated.
    std::string GetString(int opcode, int index, std::size_t limit);

    // The chunk of a bank (isBank) or a program, copied out.
    std::vector<std::uint8_t> GetChunk(bool isBank);
    VstIntPtr SetChunk(const std::vector<std::uint8_t>& bytes, bool isBank);

    void SetTempo(double bpm, bool valid = true);
    // Without time information audioMasterGetTime answers nullptr.
    void SetTimeInfoAvailable(bool available) { timeInfoAvailable = available; }
    // Whether the host answers the "sizeWindow" can-do with yes (it does by default).
    void SetCanSizeWindow(bool can) { canSizeWindow = can; }
    std::vector<HostCall> Calls() const;
    std::vector<HostCall> CallsOf(int opcode) const;
    void ClearCalls();

private:
    static VstIntPtr Callback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr Answer(int opcode, int index, VstIntPtr value, void* ptr, float opt);

    AEffect* effect = nullptr;
    mutable std::mutex callsMutex;
    std::vector<HostCall> calls;
    VstTimeInfo timeInfo{};
    std::atomic<bool> timeInfoAvailable{true};
    std::atomic<bool> canSizeWindow{true};
    float sampleRate = 44100.0f;
    int blockSize = 512;
};

} // namespace SkarnTest
