/*
 * Runs two filters, each taken by type from its own bank of ten prebuilt smoothed designs, on the
 * same saturated block and cross-fades their outputs with a smoothed balance. Both banks are built
 * once in the constructor; choosing a type only repoints filter1 or filter2 and reapplies
 * resonance, cutoff and transition length, so every filter in a bank keeps its own memory. Process
 * saturates first, then uses a fused per-frame loop when both filters report one or two steady
 * sections, otherwise copies the block into path1 and path2, filters each copy and mixes. Name
 * tables map types to display text and stored text back to types.
 */
#include "dsp/FilterUnit.h"

#include "dsp/Pair.h"
#include "platform/base/Clamp.h"
#include "platform/dspfilters/Dsp.h"

#include <algorithm>

namespace Morvane {

namespace {

template <class Design>
std::unique_ptr<Dsp::Filter> MakeFilter()
{
    // Every filter starts with kDefaultTransition; SelectAndTune later sets the unit's chosen
    // length on the active one.
    return std::make_unique<Dsp::SmoothedFilterDesign<Design, 2, Dsp::DirectFormII>>(FilterUnit::kDefaultTransition);
}

// Types 4 and 5 share one design, as do 6 and 7; kTypeOrder tells them apart by setting order 2 or
// 4. Type 9 and any other value take the default branch.
std::unique_ptr<Dsp::Filter> MakeFilterOfType(int type)
{
    switch (type) {
    case 0: return MakeFilter<Dsp::RBJ::Design::LowPass>();
    case 1: return MakeFilter<Dsp::RBJ::Design::HighPass>();
    case 2: return MakeFilter<Dsp::RBJ::Design::BandPass1>();
    case 3: return MakeFilter<Dsp::RBJ::Design::BandStop>();
    case 4:
    case 5: return MakeFilter<Dsp::ChebyshevI::Design::HighPass<4>>();
    case 6:
    case 7: return MakeFilter<Dsp::ChebyshevI::Design::LowPass<4>>();
    case 8: return MakeFilter<Dsp::Butterworth::Design::BandPass<2>>();
    default: return MakeFilter<Dsp::Butterworth::Design::BandStop<2>>();
    }
}

// Construction order of the filters: list holds them in this order while byType is indexed by
// type, so list[0] is type 1's filter.
constexpr int kCreationOrder[FilterUnit::kTypeCount] = {1, 0, 2, 3, 4, 6, 5, 7, 8, 9};
// Order set on each type after its defaults; 0 leaves the design's own.
constexpr double kTypeOrder[FilterUnit::kTypeCount] = {0, 0, 0, 0, 2, 4, 2, 4, 2, 2};

// Indexed by type, as are kShortNames.
constexpr const char* kLongNames[FilterUnit::kTypeCount] = {
    "RBJ LowPass",
    "RBJ HighPass",
    "RBJ BandPass 1",
    "RBJ BandStop",
    "Chebyshev HighPass 12dB",
    "Chebyshev HighPass 24dB",
    "Chebyshev LowPass 12dB",
    "Chebyshev LowPass 24dB",
    "Butterworth BandPass 12dB",
    "Butterworth BandStop 12dB",
};

constexpr const char* kShortNames[FilterUnit::kTypeCount] = {
    "RBJ-LP", "RBJ-HP", "RBJ-BP1", "RBJ-BS", "CH-HP12", "CH-HP24", "CH-LP12", "CH-LP24", "BW-BP12", "BW-BS12",
};

// One accepted spelling of a stored type and the type it stands for.
struct Alias {
    const char* text;
    int type;
};

// Searched in this order; the menu faces' Chebyshev and Butterworth short
// names are deliberately not accepted, as stored files never carry them.
constexpr Alias kAliases[] = {
    {"RBJ-LP", 0},
    {"RBJ LowPass", 0},
    {"RBJ-HP", 1},
    {"RBJ HighPass", 1},
    {"RBJ-BP", 2},
    {"RBJ-BP1", 2},
    {"RBJ BandPass 1", 2},
    {"RBJ-BS", 3},
    {"RBJ BandStop", 3},
    {"HP 12dB", 4},
    {"Chebyshev HighPass 12dB", 4},
    {"HP 24dB", 5},
    {"Chebyshev HighPass 24dB", 5},
    {"LP 12dB", 6},
    {"Chebyshev LowPass 12dB", 6},
    {"LP 24dB", 7},
    {"Chebyshev LowPass 24dB", 7},
    {"BP 12dB", 8},
    {"Butterworth BandPass 12dB", 8},
    {"BS 12dB", 9},
    {"Butterworth BandStop 12dB", 9},
};

// Tolerates a null filter and the -1 that findParamId gives for a missing id.
void SetParam(Dsp::Filter* filter, int index, double value)
{
    if (filter && index >= 0) filter->setParam(index, value);
}

} // namespace

FilterUnit::FilterUnit()
{
    balanceSmoother.SetStartCoefficients();
    // Both paths hold kPathFrames frames; Process refuses any longer block.
    path1.EnsureSize(kPathFrames);
    path2.EnsureSize(kPathFrames);
    BuildFilterBank(bank1);
    BuildFilterBank(bank2);
    // Index 2 is named Fast by TransitionSpeedName; transitionLength is not recomputed here and
    // keeps its member initial value.
    transitionSpeed = 2;
    filter1 = SelectFilter1();
    filter2 = SelectFilter2();
    for (Dsp::Filter* f : {filter1, filter2}) {
        ApplyResonance(f, f == filter1 ? type1.load() : type2.load(), resonance);
        ApplyCutoff(f, cutoff);
        f->SetTransitionLength(transitionLength);
    }
    // Clears the memories of all twenty filters, the inactive ones included.
    ResetFilters();
}

FilterUnit::~FilterUnit() = default;

void FilterUnit::BuildFilterBank(FilterBank& bank)
{
    for (int i = 0; i < kTypeCount; ++i) {
        const int type = kCreationOrder[i];
        // byType owns each filter; list only borrows the same pointer.
        bank.byType[type] = MakeFilterOfType(type);
        bank.list[i] = bank.byType[type].get();
    }
    // Defaults go in before the order override below, since setParams with the defaults would
    // overwrite it.
    for (Dsp::Filter* f : bank.list) f->setParams(f->getDefaultParams());
    for (int type = 0; type < kTypeCount; ++type)
        if (kTypeOrder[type] > 0.0) {
            Dsp::Filter* f = bank.byType[type].get();
            SetParam(f, f->findParamId(Dsp::kParamOrder), kTypeOrder[type]);
        }
}

void FilterUnit::SetBankSampleRate(FilterBank& bank, double rate)
{
    for (Dsp::Filter* f : bank.list)
        if (f) SetParam(f, f->findParamId(Dsp::kParamSampleRate), rate);
}

void FilterUnit::SetSampleRate(double rate)
{
    sampleRate = rate;
    SetBankSampleRate(bank1, rate);
    SetBankSampleRate(bank2, rate);
}

void FilterUnit::ResetFilters()
{
    for (FilterBank* bank : {&bank1, &bank2})
        for (Dsp::Filter* f : bank->list)
            if (f) f->reset();
}

Dsp::Filter* FilterUnit::SelectFilter1()
{
    const int t = type1.load();
    // Any stored type outside 0 ... kTypeCount-1 selects type 0.
    return bank1.byType[t >= 0 && t < kTypeCount ? t : 0].get();
}

Dsp::Filter* FilterUnit::SelectFilter2()
{
    const int t = type2.load();
    return bank2.byType[t >= 0 && t < kTypeCount ? t : 0].get();
}

void FilterUnit::ApplyCutoff(Dsp::Filter* filter, double v)
{
    if (!filter) return;
    const int index = filter->findParamId(Dsp::kParamFrequency);
    if (index >= 0) filter->setParam(index, filter->getParamInfo(index).toNativeValue(v));
}

void FilterUnit::ApplyResonance(Dsp::Filter* filter, int type, double v)
{
    if (!filter) return;
    int index = -1;
    // The first of these ids the design has receives the resonance control.
    for (Dsp::ParamId id : {Dsp::kParamQ, Dsp::kParamBandwidthOctaves, Dsp::kParamBandwidthHz, Dsp::kParamRippleDb}) {
        index = filter->findParamId(id);
        if (index >= 0) break;
    }
    if (index < 0) return;
    // Raising the control narrows the band-pass (the band-stop widens).
    if (type == 8) v = 1.0 - v;
    filter->setParam(index, filter->getParamInfo(index).toNativeValue(v));
}

void FilterUnit::SetCutoff(double v)
{
    cutoff = v;
    ApplyCutoff(filter1, v);
    ApplyCutoff(filter2, v);
}

void FilterUnit::SetResonance(double v)
{
    resonance = v;
    ApplyResonance(filter1, type1.load(), v);
    ApplyResonance(filter2, type2.load(), v);
}

void FilterUnit::SelectAndTune(int filterIndex)
{
    // The assignment inside the condition updates the member pointer as well as the local one.
    Dsp::Filter* f = filterIndex == 1 ? (filter1 = SelectFilter1()) : (filter2 = SelectFilter2());
    ApplyResonance(f, filterIndex == 1 ? type1.load() : type2.load(), resonance);
    ApplyCutoff(f, cutoff);
    f->SetTransitionLength(transitionLength);
}

void FilterUnit::SetFilter1Type(double v)
{
    // SelectFilter1 guards the stored value, so an out-of-range step still lands on type 0.
    type1.store(SteppedValue(v, 9));
    SelectAndTune(1);
}

void FilterUnit::SetFilter2Type(double v)
{
    type2.store(SteppedValue(v, 9));
    SelectAndTune(2);
}

void FilterUnit::SetTransitionSpeed(double v)
{
    transitionSpeed = SteppedValue(ClampUnit(v), 2);
    // Speed 0 gives the slow transition; 1 and 2 both give the default one.
    transitionLength = transitionSpeed == 0 ? kSlowTransition : kDefaultTransition;
    if (filter1) filter1->SetTransitionLength(transitionLength);
    if (filter2) filter2->SetTransitionLength(transitionLength);
}

void FilterUnit::Process(StereoBuffer& block, int n)
{
    // Checks both path sizes because the fallback route copies the block into them.
    if (FadeSkipsBlock() || n <= 0 || n > path1.size || n > path2.size || !filter1 || !filter2) return;
    // Saturation is in place, so both filters read the saturated block.
    saturator.Process(block, n);
    // Section counts other than one or two make ProcessSteady refuse, and the copy route runs
    // instead.
    if (!ProcessSteady(block, n)) ProcessEachFilter(block, n);
}

// Each filter on its own copy of the block, then the mix.
void FilterUnit::ProcessEachFilter(StereoBuffer& block, int n)
{
    // Each filter gets its own copy so both filter the same input; the block itself keeps the dry
    // signal for FadeMix.
    std::copy_n(block.left, n, path1.left);
    std::copy_n(block.right, n, path1.right);
    std::copy_n(block.left, n, path2.left);
    std::copy_n(block.right, n, path2.right);
    double* const channels1[2] = {path1.left, path1.right};
    double* const channels2[2] = {path2.left, path2.right};
    filter1->process(n, channels1);
    filter2->process(n, channels2);
    Mix(block, n);
}

void FilterUnit::Mix(StereoBuffer& block, int n)
{
    // Local copies: the sample stores could otherwise alias the members.
    SmoothedValue smoother = balanceSmoother;
    const double target = balance;
    double* l = block.left;
    double* r = block.right;
    const double* l1 = path1.left;
    const double* r1 = path1.right;
    const double* l2 = path2.left;
    const double* r2 = path2.right;
    // Balance b weights path2: at b = 0.25 the output is 0.75 of filter 1 plus 0.25 of filter 2.
    if (!FadeRunning()) {
        for (int i = 0; i < n; ++i) {
            const double b = smoother.Step(target);
            l[i] = (1.0 - b) * l1[i] + b * l2[i];
            r[i] = (1.0 - b) * r1[i] + b * r2[i];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const double b = smoother.Step(target);
            // During a fade each frame blends the dry block sample with the mix, and the fade
            // advances one step per frame.
            l[i] = FadeMix(l[i], (1.0 - b) * l1[i] + b * l2[i]);
            r[i] = FadeMix(r[i], (1.0 - b) * r1[i] + b * r2[i]);
            FadeStep();
        }
    }
    // Written back so the next block continues the balance glide where this one stopped.
    balanceSmoother = smoother;
}

// While neither filter glides, both run side by side in one loop with the
// mix, every frame as a pair of channels, for the section counts the types
// have (one or two).
bool FilterUnit::ProcessSteady(StereoBuffer& block, int n)
{
    const Dsp::SteadySections one = filter1->GetSteadySections();
    const Dsp::SteadySections two = filter2->GetSteadySections();
    // The counts form a two-digit key, e.g. 2 and 1 give 21; a count of 0 or above 2 falls to the
    // default.
    switch (one.count * 10 + two.count) {
    case 11: MixSteady<1, 1>(block, n, one.sections, two.sections); return true;
    case 12: MixSteady<1, 2>(block, n, one.sections, two.sections); return true;
    case 21: MixSteady<2, 1>(block, n, one.sections, two.sections); return true;
    case 22: MixSteady<2, 2>(block, n, one.sections, two.sections); return true;
    default: return false;
    }
}

// A lone frame runs on the filters' own sections; longer blocks on local
// copies, so that the sample stores cannot alias them.
template <int N1, int N2>
void FilterUnit::MixSteady(StereoBuffer& block, int n, Section* one, Section* two)
{
    if (n == 1) {
        MixFrames<N1, N2>(block, 1, one, two);
        return;
    }
    // Only the memories go back afterwards; the coefficients in the copies are never changed.
    Section sections1[N1], sections2[N2];
    std::copy_n(one, N1, sections1);
    std::copy_n(two, N2, sections2);
    MixFrames<N1, N2>(block, n, sections1, sections2);
    for (int s = 0; s < N1; ++s) one[s].memory = sections1[s].memory;
    for (int s = 0; s < N2; ++s) two[s].memory = sections2[s].memory;
}

template <int N1, int N2>
void FilterUnit::MixFrames(StereoBuffer& block, int n, Section* one, Section* two)
{
    using Series = Dsp::PairedSeries<Dsp::DirectFormII>;
    // Local copies: the sample stores could otherwise alias the members.
    SmoothedValue smoother = balanceSmoother;
    // A copy of the base part carries the fade state; only fade is written back.
    AudioProcessingUnit fader = *this;
    const bool fading = FadeRunning();
    const double target = balance;
    double* l = block.left;
    double* r = block.right;
    for (int i = 0; i < n; ++i) {
        const Pair x = LoadPair(l, r, i);
        const Pair y1 = Series::Step<N1>(x, one);
        const Pair y2 = Series::Step<N2>(x, two);
        const double b = smoother.Step(target);
        Pair y = (1.0 - b) * y1 + b * y2;
        if (fading) {
            const double f = fader.fade;
            // At a fade of exactly 1 the mix stands as is; otherwise it is blended with the
            // saturated input x.
            if (f != 1.0) y = (1.0 - f) * x + f * y;
            fader.FadeStep();
        }
        StorePair(y, l, r, i);
    }
    balanceSmoother = smoother;
    fade = fader.fade;
}

const char* FilterUnit::TypeName(int type)
{
    // Out-of-range types give an empty name rather than an index past the table.
    return type >= 0 && type < kTypeCount ? kLongNames[type] : "";
}

const char* FilterUnit::TypeShortName(int type)
{
    return type >= 0 && type < kTypeCount ? kShortNames[type] : "";
}

// Matching is exact and case-sensitive; text matching no alias gives type 0, the same as "RBJ-LP".
int FilterUnit::FindType(std::string_view text)
{
    for (const Alias& a : kAliases)
        if (text == a.text) return a.type;
    return 0;
}

const char* FilterUnit::TransitionSpeedName(int speed)
{
    static const char* const names[] = {"Slow", "Medium", "Fast"};
    // Speeds outside 0 ... 2 give an empty name.
    return speed >= 0 && speed <= 2 ? names[speed] : "";
}

} // namespace Morvane
