/*
 * Implements the stress host's two helpers. CountingHandler counts every call the plug-in makes to
 * the host, and separately those made on the thread stored in audioThread. StressPlugin drives one
 * in-process instance one block per Process call. It keeps a running project time across those
 * calls, and it restores state from a copy of the given bytes.
 */
#include "StressHost.h"

#include "InterfaceAnswer.h"
#include "ProcessCall.h"

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using SkarnTest::ProcessCall;

namespace SkarnStress {

tresult PLUGIN_API CountingHandler::queryInterface(const TUID iid, void** obj)
{
    // Answers only for the handler's own interface; addRef and release return a constant, so the
    // handler's lifetime is that of its owner.
    return SkarnTest::AnswerInterface<CountingHandler, IComponentHandler>(this, iid, obj);
}

tresult CountingHandler::Note()
{
    calls.fetch_add(1, std::memory_order_relaxed);
    // A default-constructed thread id matches no running thread, so until the audio thread stores
    // its id, no call counts as coming from it.
    if (std::this_thread::get_id() == audioThread.load()) callsFromAudioThread.fetch_add(1);
    return kResultOk;
}

// The handler is a member declared before plugin, so it is already constructed when its address is
// passed to the plug-in.
StressPlugin::StressPlugin(double sampleRate) : plugin(sampleRate, kBlockFrames, &handler), rate(sampleRate) {}

bool StressPlugin::Process(float* const* in, float* const* out, FixedChanges& changes, double tempo)
{
    FixedChanges outputChanges;
    ProcessCall<float> call(in, out, kBlockFrames);
    call.WithContext(rate, tempo).WithChanges(&changes, &outputChanges);
    call.context.state |= ProcessContext::kPlaying;
    // Each call starts where the last one ended, so successive blocks look like continuous
    // playback: the first starts at 0, the second at 256.
    call.context.projectTimeSamples = projectTime;
    projectTime += kBlockFrames;
    return call.Run(&plugin.Processor()) == kResultOk;
}

bool StressPlugin::SetState(const std::vector<std::uint8_t>& bytes)
{
    // MemoryStream wraps a writable buffer, so the const input is copied first and left untouched.
    std::vector<std::uint8_t> copy = bytes;
    MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
    return plugin.Component().setState(&stream) == kResultOk;
}

} // namespace SkarnStress
