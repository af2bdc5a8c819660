#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/DesignWindow.h"
#include "platform/dspfilters/Filter.h"
#include "platform/dspfilters/PairedSeries.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Dsp {

// What a design class offers (see RBJ.h, Butterworth.h, ChebyshevI.h, Bessel.h):
//   static constexpr int kNumParams, kMaxStages, kMaxOrder;
//   static ParamId Id(int index);
//   static int Setup(const Params&, Biquad* stages);  // returns the stage count
// Setup is closed-form and never fails: out-of-range or non-finite values are
// clamped, so the sections it returns are always finite and stable.

// A design may also offer Setup(params, stages, cache) with a nested Cache
// type, which keeps what depends only on parameters that rarely move (a
// prototype, a prewarped frequency) and gives the very same sections.
template <class DesignClass>
concept DesignWithCache = requires
{
    typename DesignClass::Cache;
};

struct NoDesignCache {};

template <class DesignClass>
struct DesignCacheOf {
    using Type = NoDesignCache;
};

template <DesignWithCache DesignClass>
struct DesignCacheOf<DesignClass> {
    using Type = typename DesignClass::Cache;
};

template <class DesignClass>
int SetupWithCache(const Params& p, Biquad* stages, typename DesignCacheOf<DesignClass>::Type& cache)
{
    if constexpr (DesignWithCache<DesignClass>)
        return DesignClass::Setup(p, stages, cache);
    else
        return DesignClass::Setup(p, stages);
}

// A design may also offer SetupWindow(settings, n, out[, cache]), which
// designs the settings of a window's frames together (see DesignWindow.h)
// and gives what n calls of Setup in turn give.
template <class DesignClass>
void SetupWindowWithCache(const Params* settings, int n, const WindowSections& out,
                          typename DesignCacheOf<DesignClass>::Type& cache)
{
    if constexpr (requires { DesignClass::SetupWindow(settings, n, out, cache); })
        DesignClass::SetupWindow(settings, n, out, cache);
    else if constexpr (requires { DesignClass::SetupWindow(settings, n, out); })
        DesignClass::SetupWindow(settings, n, out);
    else
        for (int k = 0; k < n; ++k) {
            out.counts[k] = SetupWithCache<DesignClass>(settings[k], out.At(k), cache);
            out.Alongside();
        }
}

template <class DesignClass>
ParamInfo DesignParamInfo(int index)
{
    if (index < 0 || index >= DesignClass::kNumParams) return ParamInfo();
    return ParamInfo(DesignClass::Id(index), DesignClass::kMaxOrder);
}

template <class DesignClass>
Params DesignDefaultParams()
{
    Params p;
    for (int i = 0; i < DesignClass::kNumParams; ++i) p[i] = DesignParamInfo<DesignClass>(i).getDefaultValue();
    return p;
}

// The sections of a design with their per-channel memory. Two channels are
// kept as stereo sections (see StereoSection), the form every frame loop
// runs on; the designs' own sections stay beside them for the responses.
template <class DesignClass, int Channels, class StateType>
class DesignedCascade {
public:
    static_assert(Channels >= 1, "a filter has at least one channel");
    static constexpr int kStages = DesignClass::kMaxStages;
    static constexpr int kChannels = Channels;
    static constexpr bool kStereo = Channels == 2;
    using State = StateType;
    using Section = StereoSection<StateType>;

    void Design(const Params& p)
    {
        const int count = SetupWithCache<DesignClass>(p, stages_, cache_);
        Designed(count);
    }

    // The sections of a window's settings, to filter with ProcessWindow.
    void DesignWindow(const Params* settings, int n, const WindowSections& out)
    {
        SetupWindowWithCache<DesignClass>(settings, n, out, cache_);
    }

    // Filters frames begin ... begin + n - 1, each with its own sections of
    // the window, as Install and ProcessFrame frame by frame would. While the
    // section count holds, both channels run as a pair with the memory in
    // locals. alongside(k) runs in the same loop at every frame k: work
    // independent of the filter's recursion, which it hides.
    template <class Alongside>
    void ProcessWindow(double* const* channels, int begin, int n, const WindowSections& sections, Alongside&& alongside)
    {
        if constexpr (kStereo) {
            bool sameCount = numStages_ > 0;
            for (int k = 0; k < n; ++k) sameCount = sameCount && sections.counts[k] == numStages_;
            if (sameCount) {
                RunWindow<kStages>(channels[0] + begin, channels[1] + begin, n, sections, alongside);
                return;
            }
        }
        for (int k = 0; k < n; ++k) {
            Install(sections.At(k), sections.counts[k]);
            ProcessFrame(channels, begin + k);
            alongside(k);
        }
    }

    // Sections designed beforehand, as Design would have made them.
    void Install(const Biquad* stages, int count)
    {
        for (int s = 0; s < count; ++s) stages_[s] = stages[s];
        Designed(count);
    }

    void Reset()
    {
        if constexpr (kStereo)
            for (int s = 0; s < kStages; ++s) state_[s].memory.reset();
        else
            for (int c = 0; c < Channels; ++c)
                for (int s = 0; s < kStages; ++s) state_[c][s].reset();
    }

    void ProcessFrame(double* const* channels, int i)
    {
        if constexpr (kStereo) {
            StorePair(ProcessFrame(LoadPair(channels[0], channels[1], i)), channels[0], channels[1], i);
        } else {
            for (int c = 0; c < Channels; ++c) {
                double x = channels[c][i];
                for (int s = 0; s < numStages_; ++s) x = state_[c][s].process1(x, stages_[s]);
                channels[c][i] = x;
            }
        }
    }

    // Works on local copies: the output stores could otherwise alias the
    // coefficients and the memory, forcing a reload of each at every sample.
    // Two channels run as one pair through a chain whose length the compiler
    // knows, so the whole chain stays in registers.
    void ProcessRange(double* const* channels, int begin, int end)
    {
        if (begin >= end) return;
        if constexpr (kStereo) {
            PairedSeries<StateType> series;
            if (series.Append(*this)) {
                series.Run(channels[0] + begin, channels[1] + begin, end - begin);
            } else {
                for (int i = begin; i < end; ++i) ProcessFrame(channels, i);
            }
        } else {
            const int count = numStages_;
            Biquad bq[kStages];
            StateType st[Channels][kStages];
            double* ch[Channels];
            for (int s = 0; s < count; ++s) bq[s] = stages_[s];
            for (int c = 0; c < Channels; ++c) {
                ch[c] = channels[c];
                for (int s = 0; s < count; ++s) st[c][s] = state_[c][s];
            }
            for (int i = begin; i < end; ++i)
                for (int c = 0; c < Channels; ++c) {
                    double x = ch[c][i];
                    for (int s = 0; s < count; ++s) x = st[c][s].process1(x, bq[s]);
                    ch[c][i] = x;
                }
            for (int c = 0; c < Channels; ++c)
                for (int s = 0; s < count; ++s) state_[c][s] = st[c][s];
        }
    }

    // One frame of both channels on the cascade's own sections.
    Pair ProcessFrame(Pair x)
    {
        static_assert(kStereo, "a frame holds two channels");
        for (int s = 0; s < numStages_; ++s) x = state_[s].Process(x);
        return x;
    }

    void ProcessFrame(double& left, double& right)
    {
        const Pair y = ProcessFrame(Pair{left, right});
        left = y[0];
        right = y[1];
    }

    // The sections in force, for a loop that runs several cascades at once
    // (see PairedSeries).
    int NumStages() const { return numStages_; }
    Section* Sections()
    {
        static_assert(kStereo, "stereo sections hold two channels");
        return state_;
    }

    std::complex<double> Response(double f) const { return CascadeResponse(stages_, numStages_, f); }
    const Biquad& Stage(int s) const { return stages_[s]; }

private:
    template <int N, class Alongside>
    void RunWindow(double* left, double* right, int n, const WindowSections& sections, Alongside& alongside)
    {
        if (numStages_ == N) {
            typename StateType::template Of<Pair> memory[N];
            for (int s = 0; s < N; ++s) memory[s] = state_[s].memory;
            for (int k = 0; k < n; ++k) {
                const Biquad* stages = sections.At(k);
                Pair x = LoadPair(left, right, k);
                for (int s = 0; s < N; ++s) x = memory[s].process1(x, stages[s]);
                StorePair(x, left, right, k);
                alongside(k);
            }
            for (int s = 0; s < N; ++s) {
                state_[s].memory = memory[s];
                stages_[s] = sections.At(n - 1)[s];
                state_[s].coefficients = BothLanes(stages_[s]);
            }
            return;
        }
        if constexpr (N > 1) RunWindow<N - 1>(left, right, n, sections, alongside);
    }

    // The first count sections of stages_ are new. Sections dropped by a
    // lower order start from silence when they return.
    void Designed(int count)
    {
        for (int s = count; s < numStages_; ++s) {
            if constexpr (kStereo)
                state_[s].memory.reset();
            else
                for (int c = 0; c < Channels; ++c) state_[c][s].reset();
        }
        numStages_ = count;
        if constexpr (kStereo)
            for (int s = 0; s < count; ++s) state_[s].coefficients = BothLanes(stages_[s]);
    }

    Biquad stages_[kStages];
    std::conditional_t<kStereo, Section[kStages], StateType[Channels][kStages]> state_;
    int numStages_ = 0;
    [[no_unique_address]] typename DesignCacheOf<DesignClass>::Type cache_;
};

// A cascade's sections as the Filter interface offers them to run in place:
// only two-channel direct form II cascades take part.
template <class Cascade>
SteadySections SteadyOf(Cascade& cascade)
{
    if constexpr (std::is_same_v<typename Cascade::State, DirectFormII> && Cascade::kStereo)
        return {cascade.Sections(), cascade.NumStages()};
    return {};
}

// A design whose settings take effect at once.
template <class DesignClass, int Channels = 2, class StateType = DirectFormII>
class FilterDesign : public Filter {
public:
    FilterDesign() : params_(DesignDefaultParams<DesignClass>()) { cascade_.Design(params_); }

    int getNumParams() const override { return DesignClass::kNumParams; }
    ParamInfo getParamInfo(int index) const override { return DesignParamInfo<DesignClass>(index); }
    Params getParams() const override { return params_; }
    void setParams(const Params& parameters) override
    {
        params_ = parameters;
        cascade_.Design(params_);
    }
    int getNumChannels() const override { return Channels; }
    void reset() override { cascade_.Reset(); }
    void process(int numSamples, double* const* channels) override { cascade_.ProcessRange(channels, 0, numSamples); }
    std::complex<double> response(double f) const override { return cascade_.Response(f); }
    void SetTransitionLength(int) override {}

    const DesignedCascade<DesignClass, Channels, StateType>& cascade() const { return cascade_; }
    DesignedCascade<DesignClass, Channels, StateType>& cascade() { return cascade_; }
    bool Gliding() const { return false; }
    SteadySections GetSteadySections() override { return SteadyOf(cascade_); }

private:
    Params params_;
    DesignedCascade<DesignClass, Channels, StateType> cascade_;
};

// A design whose settings glide. The first setting takes effect at once; each
// later one moves every parameter linearly, sample by sample, from the values
// in force to the new ones over the transition length, redesigning the
// sections at every sample of the glide.
template <class DesignClass, int Channels = 2, class StateType = DirectFormII>
class SmoothedFilterDesign : public Filter {
public:
    explicit SmoothedFilterDesign(int transitionSamples)
        : target_(DesignDefaultParams<DesignClass>()), current_(target_), transitionLength_(transitionSamples)
    {
        cascade_.Design(current_);
    }

    int getNumParams() const override { return DesignClass::kNumParams; }
    ParamInfo getParamInfo(int index) const override { return DesignParamInfo<DesignClass>(index); }
    Params getParams() const override { return target_; }
    void setParams(const Params& parameters) override
    {
        target_ = parameters;
        if (firstSetting_ || transitionLength_ <= 0) {
            firstSetting_ = false;
            Finish();
            return;
        }
        remaining_ = transitionLength_;
    }
    int getNumChannels() const override { return Channels; }
    void reset() override { cascade_.Reset(); }

    // A glide designs the sections of a window of frames before filtering
    // them (see DesignWindow.h). It steps the next window's values alongside
    // the design's library calls and the filter's recursion, both of which
    // leave the processor room for that chain.
    void process(int numSamples, double* const* channels) override
    {
        int i = 0;
        int frames = std::min({kDesignWindow, numSamples, remaining_});
        Params* settings = windowSettings_[0];
        Params* ahead = windowSettings_[1];
        if (frames > 0) Stepper(*this, settings, frames).Finish();
        while (frames > 0) {
            const int next = std::min({kDesignWindow, numSamples - i - frames, remaining_});
            Stepper step(*this, ahead, next);
            const WindowSections sections{
                windowStages_[0], DesignClass::kMaxStages, windowCounts_, {&Stepper::Step, &step}};
            cascade_.DesignWindow(settings, frames, sections);
            cascade_.ProcessWindow(channels, i, frames, sections, [&](int) { step.Next(); });
            step.Finish();
            std::swap(settings, ahead);
            i += frames;
            frames = next;
        }
        cascade_.ProcessRange(channels, i, numSamples);
    }

    std::complex<double> response(double f) const override { return cascade_.Response(f); }

    // Before any setting this only makes the next setting glide; afterwards a
    // glide in progress ends `samples` frames from now.
    void SetTransitionLength(int samples) override
    {
        transitionLength_ = samples;
        if (firstSetting_) {
            firstSetting_ = false;
            return;
        }
        if (remaining_ == 0) return;
        if (samples <= 0) {
            Finish();
            return;
        }
        remaining_ = samples;
    }

    int getTransitionLength() const override { return transitionLength_; }
    int getRemainingTransition() const override { return remaining_; }
    Params getCurrentParams() const override { return current_; }
    const DesignedCascade<DesignClass, Channels, StateType>& cascade() const { return cascade_; }
    DesignedCascade<DesignClass, Channels, StateType>& cascade() { return cascade_; }
    bool Gliding() const { return remaining_ > 0; }
    SteadySections GetSteadySections() override { return Gliding() ? SteadySections{} : SteadyOf(cascade_); }

private:
    // The glide frame by frame: each frame moves every parameter by
    // (target - value) / frames left. The values stay in locals, two to a
    // pair (lane by lane as one at a time), until Finish writes them back.
    class Stepper {
    public:
        // Steps the next `frames` frames into settings[0 ... frames - 1]
        // (only the design's parameters are written).
        Stepper(SmoothedFilterDesign& filter, Params* settings, int frames)
            : filter_(filter), settings_(settings), frames_(frames), remaining_(filter.remaining_)
        {
            for (int j = 0; j < kPairs; ++j) {
                value_[j] = LanesAt(filter.current_.value, 2 * j);
                target_[j] = LanesAt(filter.target_.value, 2 * j);
            }
        }

        // One more frame, if any is left.
        void Next()
        {
            if (done_ == frames_) return;
            const Pair r = Both(static_cast<double>(remaining_));
            for (int j = 0; j < kPairs; ++j) value_[j] += (target_[j] - value_[j]) / r;
            if (--remaining_ == 0)
                for (int j = 0; j < kPairs; ++j) value_[j] = target_[j];
            Params& p = settings_[done_++];
            for (int m = 0; m < DesignClass::kNumParams; ++m) p[m] = value_[m / 2][m % 2];
        }

        static void Step(void* stepper) { static_cast<Stepper*>(stepper)->Next(); }

        // The frames left, then the values back into the filter.
        void Finish()
        {
            while (done_ < frames_) Next();
            filter_.remaining_ = remaining_;
            if (remaining_ == 0)
                filter_.current_ = filter_.target_;
            else
                for (int m = 0; m < DesignClass::kNumParams; ++m) filter_.current_[m] = value_[m / 2][m % 2];
        }

    private:
        static constexpr int kPairs = (DesignClass::kNumParams + 1) / 2;
        static_assert(2 * kPairs <= kMaxParameters);
        SmoothedFilterDesign& filter_;
        Params* settings_;
        int frames_;
        int done_ = 0;
        int remaining_;
        Pair value_[kPairs];
        Pair target_[kPairs];
    };

    void Finish()
    {
        remaining_ = 0;
        current_ = target_;
        cascade_.Design(current_);
    }

    Params target_;
    Params current_;
    int transitionLength_;
    int remaining_ = 0;
    bool firstSetting_ = true;
    DesignedCascade<DesignClass, Channels, StateType> cascade_;
    // A glide's window: kept here, as arrays on the stack would be cleared
    // at every window first.
    Params windowSettings_[2][kDesignWindow];
    Biquad windowStages_[kDesignWindow][DesignClass::kMaxStages];
    int windowCounts_[kDesignWindow] = {};
};

} // namespace Dsp
