#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace SkarnTest {

// One process call on planar buffers the caller holds, with one input and one
// output bus: the buses, the context and the call record live in this object,
// so a call made on the stack allocates nothing. `data` points into the
// object, which therefore neither copies nor moves.
template <typename Sample>
class ProcessCall {
public:
    ProcessCall(const Sample* const* in, Sample* const* out, int frames, int channels = 2)
    {
        static_assert(sizeof(Sample) == 4 || sizeof(Sample) == 8, "32- or 64-bit samples");
        inBus.numChannels = channels;
        outBus.numChannels = channels;
        if constexpr (sizeof(Sample) == 4) {
            inBus.channelBuffers32 = const_cast<Steinberg::Vst::Sample32**>(in);
            outBus.channelBuffers32 = const_cast<Steinberg::Vst::Sample32**>(out);
        } else {
            inBus.channelBuffers64 = const_cast<Steinberg::Vst::Sample64**>(in);
            outBus.channelBuffers64 = const_cast<Steinberg::Vst::Sample64**>(out);
        }
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = sizeof(Sample) == 4 ? Steinberg::Vst::kSample32 : Steinberg::Vst::kSample64;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }
    ProcessCall(const ProcessCall&) = delete;
    ProcessCall& operator=(const ProcessCall&) = delete;

    // Sends the context with the call: the rate, and the tempo as valid when
    // it is above 0.
    ProcessCall& WithContext(double sampleRate, double tempo)
    {
        context.sampleRate = sampleRate;
        if (tempo > 0.0) {
            context.state |= Steinberg::Vst::ProcessContext::kTempoValid;
            context.tempo = tempo;
        }
        data.processContext = &context;
        return *this;
    }

    ProcessCall& WithChanges(Steinberg::Vst::IParameterChanges* in, Steinberg::Vst::IParameterChanges* out)
    {
        data.inputParameterChanges = in;
        data.outputParameterChanges = out;
        return *this;
    }

    Steinberg::tresult Run(Steinberg::Vst::IAudioProcessor* processor) { return processor->process(data); }

    Steinberg::Vst::ProcessData data{};
    Steinberg::Vst::ProcessContext context{};

private:
    Steinberg::Vst::AudioBusBuffers inBus{};
    Steinberg::Vst::AudioBusBuffers outBus{};
};

} // namespace SkarnTest
