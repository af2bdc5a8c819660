#pragma once

#include "dsp/AudioProcessingUnit.h"
#include "dsp/Saturator.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"
#include "platform/dspfilters/Filter.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace Morvane {

// Two filters in parallel behind an input drive, mixed by a smoothed balance.
// Each filter is picked from its own bank of ten smoothed designs; cutoff and
// resonance are shared and every change glides over the transition length.
class FilterUnit : public AudioProcessingUnit {
public:
    static constexpr int kTypeCount = 10;
    static constexpr int kPathFrames = 1024;
    static constexpr int kDefaultTransition = 512;
    static constexpr int kSlowTransition = 2048;

    // One filter per type, owned; `list` is the creation order, over which the
    // sample rate and the reset are applied.
    struct FilterBank {
        std::unique_ptr<Dsp::Filter> byType[kTypeCount];
        Dsp::Filter* list[kTypeCount] = {};
    };

    FilterUnit();
    ~FilterUnit() override;

    void SetSampleRate(double rate) override;
    void Process(StereoBuffer& block, int n);
    void ResetFilters();

    Dsp::Filter* SelectFilter1();
    Dsp::Filter* SelectFilter2();

    // The parameter changes that reach the unit (v is the control value 0 ... 1).
    void SetCutoff(double v);
    void SetResonance(double v);
    void SetFilter1Type(double v);
    void SetFilter2Type(double v);
    void SetTransitionSpeed(double v);

    static void ApplyCutoff(Dsp::Filter* filter, double v);
    static void ApplyResonance(Dsp::Filter* filter, int type, double v);
    static void BuildFilterBank(FilterBank& bank);
    static void SetBankSampleRate(FilterBank& bank, double rate);

    // Long and short names; "" for a type outside 0 ... 9.
    static const char* TypeName(int type);
    static const char* TypeShortName(int type);
    // The type whose long name or accepted alias equals the text exactly, else 0.
    static int FindType(std::string_view text);
    static int FindType(const char* text) { return text ? FindType(std::string_view(text)) : 0; }
    static const char* TransitionSpeedName(int speed);

    double cutoff = 1.0;
    double resonance = 0.0;
    double balance = 1.0;
    // Read by the editor without the lock.
    std::atomic<int> type1{0};
    std::atomic<int> type2{4};
    SmoothedValue balanceSmoother;
    StereoBuffer path1;
    StereoBuffer path2;
    FilterBank bank1;
    FilterBank bank2;
    Dsp::Filter* filter1 = nullptr;
    Dsp::Filter* filter2 = nullptr;
    int transitionSpeed = 2;
    int transitionLength = kDefaultTransition;
    Saturator saturator{1};

private:
    using Section = Dsp::StereoSection<Dsp::DirectFormII>;

    void SelectAndTune(int filterIndex);
    bool ProcessSteady(StereoBuffer& block, int n);
    template <int N1, int N2>
    void MixSteady(StereoBuffer& block, int n, Section* one, Section* two);
    template <int N1, int N2>
    void MixFrames(StereoBuffer& block, int n, Section* one, Section* two);
    void ProcessEachFilter(StereoBuffer& block, int n);
    void Mix(StereoBuffer& block, int n);
};

} // namespace Morvane
