/*
 * Hosts the VST 2 module as a Linux host does. Vst2Module opens the library and looks up both
 * entry symbols. Each Vst2Plugin calls an entry with its static Callback and then opens the
 * effect. Callbacks find their instance through effect->user, or through a thread-local pointer
 * while the entry is still running. Answer logs every call under a mutex before answering the few
 * opcodes it knows, and the helpers wrap string, chunk and audio calls with checks on what the
 * plug-in wrote.
 */
#include "Vst2TestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace SkarnTest {

namespace {

constexpr std::uint8_t kPoison = 0xA5;
constexpr std::size_t kGuardBytes = 256;

// The instance being created on this thread: the plug-in may call the host
// before the host has its effect record.
thread_local Vst2Plugin* tlsCreating = nullptr;

} // namespace

Vst2Module::Vst2Module(const char* path)
{
    // RTLD_NOW resolves every undefined symbol at once, so an unresolved one fails here with a
    // dlerror message rather than later inside a call.
    handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = ::dlerror();
        error = message ? message : "dlopen failed";
        return;
    }
    pluginMain = reinterpret_cast<Entry>(::dlsym(handle, "VSTPluginMain"));
    legacyMain = reinterpret_cast<Entry>(::dlsym(handle, "main"));
}

Vst2Module::~Vst2Module()
{
    if (handle) ::dlclose(handle);
}

void* Vst2Module::Symbol(const char* name) const
{
    return handle ? ::dlsym(handle, name) : nullptr;
}

Vst2Plugin::Vst2Plugin(const Vst2Module& module, Vst2Module::Entry entry)
{
    timeInfo.sampleRate = sampleRate;
    timeInfo.tempo = 120.0;
    timeInfo.flags = kVstTempoValid;
    if (!entry) entry = module.PluginMain();
    if (!entry) return;
    // Set only while the entry runs, so a callback that arrives before effect->user is set still
    // reaches this instance.
    tlsCreating = this;
    effect = entry(&Vst2Plugin::Callback);
    tlsCreating = nullptr;
    if (!effect) return;
    // Set before effOpen, so callbacks made while opening find this instance through user.
    effect->user = this;
    Dispatch(effOpen);
}

Vst2Plugin::~Vst2Plugin()
{
    if (!effect) return;
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
}

VstIntPtr Vst2Plugin::Callback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    Vst2Plugin* host = effect && effect->user ? static_cast<Vst2Plugin*>(effect->user) : tlsCreating;
    // With no instance to ask, only the version is answered.
    if (!host) return opcode == audioMasterVersion ? 2400 : 0;
    return host->Answer(opcode, index, value, ptr, opt);
}

VstIntPtr Vst2Plugin::Answer(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back({opcode, index, opt, std::this_thread::get_id(), value});
    }
    switch (opcode) {
    case audioMasterVersion: return 2400;
    // The pointer is to this instance's own timeInfo, so it stays valid for as long as the
    // instance lives.
    case audioMasterGetTime: return timeInfoAvailable ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
    case audioMasterCanDo:
        return ptr && ::strncmp(static_cast<const char*>(ptr), "sizeWindow", 64) == 0 && canSizeWindow ? 1 : 0;
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(sampleRate);
    case audioMasterGetBlockSize: return blockSize;
    case audioMasterSizeWindow: return 1;
    default: return 0;
    }
}

VstIntPtr Vst2Plugin::Dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void Vst2Plugin::Prepare(float rate, int frames)
{
    // Kept so that audioMasterGetSampleRate and audioMasterGetBlockSize answer what the plug-in
    // was just told.
    sampleRate = rate;
    blockSize = frames;
    timeInfo.sampleRate = rate;
    Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    Dispatch(effSetBlockSize, 0, frames);
    Dispatch(effMainsChanged, 0, 1);
    Dispatch(effStartProcess);
}

void Vst2Plugin::Suspend()
{
    Dispatch(effStopProcess);
    Dispatch(effMainsChanged, 0, 0);
}

namespace {

template <typename Sample, typename Proc>
void ProcessWith(AEffect* effect, Proc proc, std::vector<Sample>& left, std::vector<Sample>& right)
{
    // Outputs start at 0.25, so any sample the plug-in leaves unwritten shows as 0.25 rather than
    // as the input or as zero.
    std::vector<Sample> outLeft(left.size(), Sample(0.25));
    std::vector<Sample> outRight(right.size(), Sample(0.25));
    Sample* in[2] = {left.data(), right.data()};
    Sample* out[2] = {outLeft.data(), outRight.data()};
    // The frame count comes from left alone, so right must be at least as long.
    proc(effect, in, out, static_cast<int>(left.size()));
    left.swap(outLeft);
    right.swap(outRight);
}

} // namespace

void Vst2Plugin::Process(std::vector<float>& left, std::vector<float>& right)
{
    timeInfo.samplePos += static_cast<double>(left.size());
    ProcessWith(effect, effect->processReplacing, left, right);
}

void Vst2Plugin::Process(std::vector<double>& left, std::vector<double>& right)
{
    timeInfo.samplePos += static_cast<double>(left.size());
    ProcessWith(effect, effect->processDoubleReplacing, left, right);
}

std::string Vst2Plugin::GetString(int opcode, int index, std::size_t limit)
{
    // Only the 256 guard bytes are checked. With limit 8, a byte anywhere from index 8 to 263 that
    // no longer holds kPoison fails the test.
    std::vector<std::uint8_t> buffer(limit + kGuardBytes, kPoison);
    Dispatch(opcode, index, 0, buffer.data());
    for (std::size_t i = limit; i < buffer.size(); ++i) {
        if (buffer[i] != kPoison) {
            ADD_FAILURE() << "opcode " << opcode << " index " << index << " wrote byte " << i << " past its " << limit
                          << "-byte buffer";
            break;
        }
    }
    const auto* text = reinterpret_cast<const char*>(buffer.data());
    // With no NUL within limit, length equals limit: the whole buffer is returned and a failure is
    // added.
    const std::size_t length = ::strnlen(text, limit);
    if (length == limit) ADD_FAILURE() << "opcode " << opcode << " index " << index << " left no terminator";
    return std::string(text, length);
}

std::vector<std::uint8_t> Vst2Plugin::GetChunk(bool isBank)
{
    void* data = nullptr;
    // Index 0 asks for the bank and 1 for the program. The plug-in points data at memory it owns,
    // so the bytes are copied out at once.
    const VstIntPtr size = Dispatch(effGetChunk, isBank ? 0 : 1, 0, &data);
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

VstIntPtr Vst2Plugin::SetChunk(const std::vector<std::uint8_t>& bytes, bool isBank)
{
    return Dispatch(effSetChunk, isBank ? 0 : 1, static_cast<VstIntPtr>(bytes.size()),
                    const_cast<std::uint8_t*>(bytes.data()));
}

void Vst2Plugin::SetTempo(double bpm, bool valid)
{
    timeInfo.tempo = bpm;
    timeInfo.flags = valid ? kVstTempoValid : 0;
}

std::vector<Vst2Plugin::HostCall> Vst2Plugin::Calls() const
{
    std::lock_guard<std::mutex> lock(callsMutex);
    return calls;
}

std::vector<Vst2Plugin::HostCall> Vst2Plugin::CallsOf(int opcode) const
{
    std::vector<HostCall> matching;
    for (const HostCall& call : Calls()) {
        if (call.opcode == opcode) matching.push_back(call);
    }
    return matching;
}

void Vst2Plugin::ClearCalls()
{
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.clear();
}

} // namespace SkarnTest
