/*
 * Builds the ordered list of factory programs that BuildFactoryPrograms returns. ProgramList holds
 * one scratch program, work_, and a vector. Each Add resets the scratch program, sets its volume,
 * drive, distortion type and listed settings, then appends a copy. Each Add* helper appends one
 * menu section, and BuildFactoryPrograms calls the helpers in a fixed order, so that call order
 * becomes each program's index. Headings such as "### HARDCORE ###" are ordinary programs in the
 * list, with settings like any other.
 */
#include "plugin/program/FactoryPrograms.h"

#include "dsp/DistortionType.h"
#include "parameters/ParameterTable.h"

#include <initializer_list>

namespace Morvane {

namespace {

// One parameter change for Add: id is one of the Param indices below, and value is passed
// unchanged to the scratch program's SetValue.
struct Setting {
    int id;
    double value;
};

// Short names for the parameters the programs set, to keep each program on
// a line or two.
constexpr int InVol = Param::kInputVolume;
constexpr int InOffset = Param::kInputDCOffset;
constexpr int InSat = Param::kInputSaturation;
constexpr int FilterOn = Param::kFilterOnOff;
constexpr int FilterDrive = Param::kFilterInputDrive;
constexpr int Balance = Param::kFilterBalance;
constexpr int Cutoff = Param::kFilterCutoff;
constexpr int Reso = Param::kFilterResonance;
constexpr int Filter1 = Param::kFilterMode1;
constexpr int Filter2 = Param::kFilterMode2;
constexpr int Transition = Param::kFilterTransition;
constexpr int ModOn = Param::kModulationOnOff;
constexpr int RingAmount = Param::kRingModulationAmount;
constexpr int RingFreq = Param::kRingModulationFrequency;
constexpr int PhDepth = Param::kPhaserDepth;
constexpr int PhFeedback = Param::kPhaserFeedback;
constexpr int PhRate = Param::kPhaserRate;
constexpr int PhSync = Param::kPhaserTempoSync;
constexpr int Quant = Param::kQuantization;
// The alias names differ from some parameter names (DistMode, LpHp); the Param constant on the
// right is what gets set.
constexpr int DistMode = Param::kDistortionLoudness;
constexpr int Interp = Param::kDistortionInterpMode;
constexpr int DistOn = Param::kDistortionOnOff;
constexpr int Shaper = Param::kDynShaper;
constexpr int ShInvert = Param::kDynShaperInvert;
constexpr int ShWave = Param::kDynShaperType;
constexpr int ShMode = Param::kDynShaperMode;
constexpr int Bass = Param::kBassAmount;
constexpr int Mid = Param::kMidAmount;
constexpr int High = Param::kHighAmount;
constexpr int LpHp = Param::kDumpExpand;
constexpr int OutSat = Param::kSaturation;
constexpr int DryWet = Param::kDryWet;
constexpr int Limiter = Param::kLimiterLevel;

// Filter type settings are the type index over 9.
constexpr double RbjHighPass = 1.0 / 9.0;
// For example, RbjBandPass is index 2, so its setting is 2/9, about 0.222. Programs here use only
// indices 1, 2, 4, 5 and 7.
constexpr double RbjBandPass = 2.0 / 9.0;
constexpr double ChebHighPass12 = 4.0 / 9.0;
constexpr double ChebHighPass24 = 5.0 / 9.0;
constexpr double ChebLowPass24 = 7.0 / 9.0;

// Third and TwoThirds are used only as values of the dynamic shaper mode setting (ShMode).
constexpr double Third = 1.0 / 3.0;
constexpr double TwoThirds = 2.0 / 3.0;
// Used only for PhSync. It equals RbjHighPass in value, but the two belong to different parameters
// and must not be swapped for one another.
constexpr double SyncSixteenth = 1.0 / 9.0;
// An 8-bit quantization written as a ten-digit decimal, not one third.
constexpr double EightBit = 0.3333333333;

// Accumulates programs in call order. Add all programs first, then call Take once.
class ProgramList {
public:
    // Reserving the full factory count means that, with exactly that many Add calls, push_back
    // never reallocates.
    ProgramList() { list_.reserve(kFactoryProgramCount); }

    // Every program starts from the defaults; the volume, drive and type are
    // its own, and so are the listed settings.
    void Add(const char* name, double volume, double drive, int type, std::initializer_list<Setting> settings = {})
    {
        // Reset runs first because work_ is reused across calls; without it, settings from the
        // previous program would carry into this one.
        work_.Reset(volume);
        work_.name = name;
        // Drive and type are written before the listed settings, so a Setting that names
        // kDistortion or kDistortionType would override them.
        work_.SetValue(Param::kDistortion, drive);
        // The distortion type index becomes a fraction of the last index. With a type count of 5,
        // type 2 gives 2 / 4.0 = 0.5. Without the cast to double, integer division would give 0.
        work_.SetValue(Param::kDistortionType, type / static_cast<double>(kDistortionTypeCount - 1));
        // Settings apply in list order, so if an id appears twice, the later value wins.
        for (const Setting& s : settings) work_.SetValue(s.id, s.value);
        // push_back copies work_, so the next call's Reset leaves the stored program untouched.
        list_.push_back(work_);
    }

    // Moves the vector out, leaving list_ moved-from. BuildFactoryPrograms calls this only once,
    // after the last Add.
    std::vector<SkarnFxProgram> Take() { return std::move(list_); }

private:
    // Scratch program, overwritten by every Add before it is copied into list_.
    SkarnFxProgram work_;
    std::vector<SkarnFxProgram> list_;
};

// Must remain the first section, and "Initial Preset" its first entry with no settings, because
// callers expect index 0 to be the plain defaults.
void AddBasics(ProgramList& p)
{
    p.Add("Initial Preset", 1, 0, kDistortionLinear);
    p.Add("Soft Compressor", 1, 0.1, kDistortionCompressor);
    p.Add("Soft Limiter", 1, 0.4, kDistortionSoftKneeLimiter);
    p.Add("Hard Compressor", 1, 0.5, kDistortionCompressor);
    // Same drive as Hard Compressor but with the linear type; the only extra change is the
    // interpolation setting.
    p.Add("Linear Distortion", 1, 0.5, kDistortionLinear, {{Interp, 0.5}});
    p.Add("Hard Overload", 0.705, 0.8, kDistortionHardOverload);
    p.Add("Soft Tube Drive", 0.705, 0.5, kDistortionSoftTubeDistort, {{Filter2, ChebHighPass12}});
    p.Add("Tube Drive", 0.705, 0.5, kDistortionTubeDistort, {{InVol, 0.75}, {InSat, 0.5}, {Filter2, ChebHighPass12}});
    p.Add("Transistor 1", 0.705, 0.5, kDistortionTransistor);
    p.Add("Full Clip", 0.705, 0.75, kDistortionFullClip, {{Filter2, ChebHighPass12}});
    p.Add("Fuzz Distortion 1", 0.705, 0.75, kDistortionFuzzDrive1, {{Filter2, ChebHighPass24}, {OutSat, 0.25}});
    // The "(8-bit)" and "+ Triangle Shaper" versions of Glitch Hound 1 repeat these settings
    // rather than sharing them, so an edit here does not carry over to them.
    p.Add("Glitch Hound 1", 0.705, 0.5, kDistortionGlitchHoundFuzz1,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.1},
           {Cutoff, 0.35},
           {Reso, 0.7},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.25}});
    // Differs from Glitch Hound 1 in type, balance, cutoff and resonance, and also sets Interp to
    // 0.
    p.Add("Glitch Hound 2", 0.705, 0.5, kDistortionGlitchHoundFuzz2,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.8},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Interp, 0},
           {OutSat, 0.25}});
}

void AddHardcore(ProgramList& p)
{
    // The heading's settings are identical to HC Fuzz 1, the next program, so choosing the heading
    // loads that same sound.
    p.Add("### HARDCORE ###", 0.705, 1, kDistortionHardcoreFuzz1,
          {{Balance, 0.8}, {Cutoff, 0.1}, {Reso, 0.1}, {Filter2, ChebHighPass12}});
    p.Add("HC Fuzz 1", 0.705, 1, kDistortionHardcoreFuzz1,
          {{Balance, 0.8}, {Cutoff, 0.1}, {Reso, 0.1}, {Filter2, ChebHighPass12}});
    p.Add("HC Fuzz 2", 0.705, 0.75, kDistortionHardcoreFuzz2,
          {{Balance, 0.8}, {Cutoff, 0.2}, {Reso, 0.2}, {Filter2, ChebHighPass24}, {OutSat, 0.25}});
    p.Add("Tosk Fuzz", 0.705, 1, kDistortionToskFuzz, {{Balance, 1}, {Cutoff, 0.2}, {Filter2, ChebHighPass12}});
    // VRN Fuzz 1 reverses the usual filter pair: a high-pass type on filter 1 and a 24 dB low-pass
    // on filter 2, with the mix at 0.75.
    p.Add("VRN Fuzz 1", 0.705, 0.5, kDistortionVrnFuzz1,
          {{Balance, 0.2},
           {Cutoff, 0.25},
           {Reso, 0.4},
           {Filter1, RbjHighPass},
           {Filter2, ChebLowPass24},
           {Bass, 0.542},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("VRN Fuzz 2", 0.705, 0.5, kDistortionVrnFuzz2,
          {{Reso, 0.1}, {Filter2, ChebHighPass12}, {Bass, 0.542}, {OutSat, 0.5}, {DryWet, 0.75}});
    p.Add(
        "Industrial 1", 0.705, 0.5, kDistortionIndustrialFuzz1,
        {{Balance, 0.7}, {Cutoff, 0.2}, {Reso, 0.2}, {Filter1, RbjBandPass}, {Filter2, ChebHighPass24}, {OutSat, 0.5}});
    p.Add("Big Bad Drive", 0.705, 0.75, kDistortionBigBadDrive,
          {{Balance, 1}, {Cutoff, 0.2}, {Filter2, ChebHighPass24}});
    // The four programs after this one share its filter settings exactly; only the distortion type
    // changes, and their drive is 0.5 instead of 1.
    p.Add("Big Fat Drive", 0.705, 1, kDistortionBigFatDrive,
          {{Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}});
    p.Add("Vicious Viper", 0.705, 0.5, kDistortionViciousViper,
          {{Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}});
    p.Add("Ass Kicking", 0.705, 0.5, kDistortionAssKicking,
          {{Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}});
    p.Add("Tiger's Blood", 0.705, 0.5, kDistortionTigersBlood,
          {{Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}});
    p.Add("Mad Cat", 0.705, 0.5, kDistortionMadCat, {{Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}});
}

void AddExperimental(ProgramList& p)
{
    // Identical to the Brontal Fuzz program that follows, apart from the name.
    p.Add("### EXPERIMENTAL ###", 0.705, 0.5, kDistortionBrontalFuzz,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 1},
           {Cutoff, 0.25},
           {Reso, 0.2},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.3}});
    p.Add("Brontal Fuzz", 0.705, 0.5, kDistortionBrontalFuzz,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 1},
           {Cutoff, 0.25},
           {Reso, 0.2},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.3}});
    p.Add("Sigmoid Drive 1", 0.705, 0.25, kDistortionMVSigmoid1Drive, {{OutSat, 0.25}});
    p.Add("Sigmoid Drive 2", 0.705, 0.5, kDistortionMVSigmoid2Drive, {{OutSat, 0.25}});
    p.Add("Morvane 1", 0.705, 0.5, kDistortionMorvaneDrive1,
          {{Balance, 0.2},
           {Cutoff, 0.2},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Morvane 2", 0.705, 0.5, kDistortionMorvaneDrive2,
          {{Balance, 0.1},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Invert Input", 0.705, 1, kDistortionInvertAndDrive, {{Filter2, ChebHighPass12}});
    // Drive 0, with the filter, modulation and distortion on/off parameters all at 0. Apart from
    // interpolation and LpHp, the input DC offset is the only change from the defaults.
    p.Add("DC offset control", 0.705, 0, kDistortionLinear,
          {{InOffset, 0.75}, {FilterOn, 0}, {ModOn, 0}, {Interp, 0.5}, {DistOn, 0}, {LpHp, 0.4987}});
}

void AddDirtyNoisy(ProgramList& p)
{
    // The heading uses drive 0 and volume 0.5, with the limiter level at 0.5.
    p.Add("### DIRTY + NOISY ###", 0.5, 0, kDistortionBrontalFuzz, {{Limiter, 0.5}});
    // Each 8-bit program in this section pairs EightBit quantization with Interp 0 on top of the
    // settings of its plain counterpart.
    p.Add("Tube Drive (8-bit)", 0.705, 0.5, kDistortionTubeDistort,
          {{InVol, 0.75}, {InSat, 0.5}, {Filter2, ChebHighPass12}, {Quant, EightBit}, {Interp, 0}});
    // This differs from the "Brontal Fuzz" program in more than quantization: cutoff and resonance
    // are 0.3 here rather than 0.25 and 0.2.
    p.Add("Brontal Fuzz (8-bit)", 0.705, 0.5, kDistortionBrontalFuzz,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 1},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Quant, EightBit},
           {Interp, 0},
           {OutSat, 0.3}});
    p.Add("Glitch Hound 1 (8-bit)", 0.705, 0.5, kDistortionGlitchHoundFuzz1,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.1},
           {Cutoff, 0.35},
           {Reso, 0.7},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Quant, EightBit},
           {Interp, 0},
           {OutSat, 0.25}});
    p.Add("Glitch Hound 2 (8-bit)", 0.705, 0.5, kDistortionGlitchHoundFuzz2,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.8},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Quant, EightBit},
           {Interp, 0},
           {OutSat, 0.25}});
}

void AddBassAndKicks(ProgramList& p)
{
    // All four programs in this section use volume 1 and drive 0.5 and set RingFreq 0.05 and
    // Limiter 0.5, while leaving the ring modulation amount at its default.
    p.Add("### BASS-/KICK DRUMS ###", 1, 0.5, kDistortionIndustrialFuzz1,
          {{InSat, 0.25},
           {FilterDrive, 0.25},
           {Balance, 0.75},
           {Cutoff, 0.27},
           {Reso, 0.6},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {RingFreq, 0.05},
           {Limiter, 0.5}});
    p.Add("Public Enemy by U:MAK", 1, 0.5, kDistortionPublicEnemy,
          {{InSat, 0.25},
           {FilterDrive, 0.25},
           {Balance, 0.5},
           {Cutoff, 0.275},
           {Reso, 0.7},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {RingFreq, 0.05},
           {Limiter, 0.5}});
    p.Add("Thrashcore by VRN", 1, 0.5, kDistortionThrashcore,
          {{InSat, 0.15},
           {FilterDrive, 0.35},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.5},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {RingFreq, 0.05},
           {Limiter, 0.5}});
    // The only program in this section with output saturation; it also has the highest cutoff and
    // resonance of the four.
    p.Add("High Resonant Raw-Kick", 1, 0.5, kDistortionFuzzDrive1,
          {{InSat, 0.5},
           {FilterDrive, 0.2},
           {Balance, 0.3},
           {Cutoff, 0.51},
           {Reso, 0.9},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {RingFreq, 0.05},
           {OutSat, 0.2},
           {Limiter, 0.5}});
}

// The same program closes the list.
void AddMorePresets(ProgramList& p)
{
    // Added twice by BuildFactoryPrograms, so the same program sits at index 43 and at index 99,
    // the last slot.
    p.Add("More presets available in PRO version", 1, 0.5, kDistortionMoreInProVersion,
          {{FilterDrive, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.25},
           {Reso, 0.5},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass24},
           {RingFreq, 0.05},
           {Bass, 0.25},
           {Mid, 0.75},
           {High, 0.25},
           {Limiter, 0.5}});
}

void AddWaveShapers(ProgramList& p)
{
    // Every program in this section uses volume 1, drive 0.5 and DistMode 0. Only the distortion
    // type differs.
    p.Add("### WAVE SHAPERS ###", 1, 0.5, kDistortionCompressor, {{DistMode, 0}});
    p.Add("Soft-Knee Limiter Shaper", 1, 0.5, kDistortionSoftKneeLimiter, {{DistMode, 0}});
    p.Add("Warm Saturation Shaper", 1, 0.5, kDistortionWarmSaturation, {{DistMode, 0}});
    p.Add("Tosk-Fuzz Shaper", 1, 0.5, kDistortionToskFuzz, {{DistMode, 0}});
    p.Add("Fuzz-Drive Shaper", 1, 0.5, kDistortionFuzzDrive1, {{DistMode, 0}});
    p.Add("Hardcore Fuzz Shaper", 1, 0.5, kDistortionHardcoreFuzz1, {{DistMode, 0}});
    p.Add("Glitch Hound Shaper", 1, 0.5, kDistortionGlitchHoundFuzz1, {{DistMode, 0}});
    p.Add("Morvane Shaper", 1, 0.5, kDistortionMorvaneDrive3, {{DistMode, 0}});
    p.Add("Big Fat Shaper", 1, 0.5, kDistortionBigFatDrive, {{DistMode, 0}});
    p.Add("Mad Cat Shaper", 1, 0.5, kDistortionMadCat, {{DistMode, 0}});
    p.Add("U:MAK's Public Enemy Shaper", 1, 0.5, kDistortionPublicEnemy, {{DistMode, 0}});
}

void AddDynamicShapers(ProgramList& p)
{
    // All programs here use the linear type with Interp 0.5. Shaper sets the amount, ShWave is
    // left at its default for sine and set to 0.5 for triangle and 1 for pulse, and the "Boost"
    // programs add ShMode TwoThirds.
    p.Add("### DYNAMIC SHAPERS ###", 1, 0.5, kDistortionLinear, {{Interp, 0.5}});
    p.Add("Sine Shaper", 1, 0.5, kDistortionLinear, {{Interp, 0.5}, {Shaper, 0.5}});
    p.Add("Triangle Shaper", 1, 0.5, kDistortionLinear, {{Interp, 0.5}, {Shaper, 0.75}, {ShWave, 0.5}});
    p.Add("Pulse Shaper", 1, 0.5, kDistortionLinear, {{Interp, 0.5}, {Shaper, 1}, {ShWave, 1}});
    p.Add("Boost + Sine Shaper", 1, 0.5, kDistortionLinear, {{Interp, 0.5}, {Shaper, 0.5}, {ShMode, TwoThirds}});
    p.Add("Boost + Triangle Shaper", 1, 0.5, kDistortionLinear,
          {{Interp, 0.5}, {Shaper, 0.6}, {ShWave, 0.5}, {ShMode, TwoThirds}});
    p.Add("Boost + Pulse Shaper", 1, 0.5, kDistortionLinear,
          {{Interp, 0.5}, {Shaper, 0.7}, {ShWave, 1}, {ShMode, TwoThirds}});
}

// Shared body for the ring-modulation programs: full ring amount, fixed phaser feedback and rate,
// and the distortion switched off. Only the name and frequency vary.
void AddRingModulation(ProgramList& p, const char* name, double frequency)
{
    p.Add(name, 0.705, 0, kDistortionLinear,
          {{RingAmount, 1}, {RingFreq, frequency}, {PhFeedback, 0.5}, {PhRate, 0.2}, {Interp, 0.5}, {DistOn, 0}});
}

void AddModulations(ProgramList& p)
{
    p.Add("### MODULATIONS ###", 1, 0.5, kDistortionLinear, {{Interp, 0.5}});
    // In each call, the hertz value in the name is 4000 times the frequency setting: 0.025 goes
    // with 100 Hz, and 0.4 goes with 1600 Hz.
    AddRingModulation(p, "100 Hz Ring Modulation", 0.025);
    AddRingModulation(p, "200 Hz Ring Modulation", 0.05);
    AddRingModulation(p, "400 Hz Ring Modulation", 0.1);
    AddRingModulation(p, "800 Hz Ring Modulation", 0.2);
    AddRingModulation(p, "1000 Hz Ring Modulation", 0.25);
    AddRingModulation(p, "1600 Hz Ring Modulation", 0.4);
    // Sets RingFreq even though the ring amount stays at its default. Its phaser rate of 0.05 is a
    // quarter of the ring-modulation programs' 0.2.
    p.Add("Slow Phaser", 0.705, 0, kDistortionLinear,
          {{RingFreq, 0.2}, {PhDepth, 0.75}, {PhFeedback, 0.5}, {PhRate, 0.05}, {Interp, 0.5}});
    // Uses the tempo-sync setting (PhSync) where Slow Phaser uses the free-running rate (PhRate).
    p.Add("Tempo-Synced Singing Phaser", 0.705, 0, kDistortionLinear,
          {{RingFreq, 0.2}, {PhDepth, 0.9}, {PhFeedback, 0.95}, {PhSync, SyncSixteenth}, {Interp, 0.5}, {LpHp, 0.55}});
}

void AddDistortedShapersFuzz(ProgramList& p)
{
    // The heading uses volume 0.5 and the limiter at 0.5, like the DIRTY + NOISY heading, but with
    // drive 0.5.
    p.Add("### DISTORTED SHAPERS ###", 0.5, 0.5, kDistortionLinear, {{Interp, 0.5}, {Limiter, 0.5}});
    p.Add("Tosk Fuzz I/O sat", 0.705, 0.5, kDistortionToskFuzz,
          {{InVol, 0.5}, {InSat, 0.5}, {Balance, 1}, {Cutoff, 0}, {Filter2, ChebHighPass12}, {OutSat, 0.25}});
    // Programs that add a shaper to a fuzz often drop the volume to 0.315 and lower the drive.
    // That is not always true: the HC Fuzz shaper programs below keep 0.705.
    p.Add("VRN Fuzz 1 + Pulse Shaper", 0.315, 0.4, kDistortionVrnFuzz1,
          {{Balance, 0.2},
           {Cutoff, 0.25},
           {Reso, 0.4},
           {Filter1, RbjHighPass},
           {Filter2, ChebLowPass24},
           {Shaper, 0.85},
           {ShInvert, 1},
           {ShWave, 1},
           {ShMode, TwoThirds},
           {Bass, 0.542},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("VRN Fuzz 2 + Pulse Shaper", 0.315, 0.44, kDistortionVrnFuzz2,
          {{Reso, 0.1},
           {Filter2, ChebHighPass12},
           {Shaper, 0.88},
           {ShInvert, 1},
           {ShWave, 1},
           {Bass, 0.542},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Full Clip I/O sat", 0.705, 0.75, kDistortionFullClip,
          {{InVol, 0.75}, {InSat, 0.25}, {Balance, 1}, {Cutoff, 0}, {Filter2, ChebHighPass12}, {OutSat, 0.25}});
    p.Add("Fuzz Distortion 1 I/O sat", 0.705, 0.85, kDistortionFuzzDrive1,
          {{InSat, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.25},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    p.Add("HC Fuzz 1 I/O sat", 0.705, 1, kDistortionHardcoreFuzz1,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12}});
    // Matches HC Fuzz 1 I/O sat except for the lower drive and the inverted shaper at 0.9.
    p.Add("HC Fuzz 1 + Triangle Shaper", 0.705, 0.4, kDistortionHardcoreFuzz1,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Shaper, 0.9},
           {ShInvert, 1}});
    p.Add("HC Fuzz 2 I/O sat", 0.705, 0.75, kDistortionHardcoreFuzz2,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass24},
           {OutSat, 0.25}});
    p.Add("HC Fuzz 2 + Triangle Shaper", 0.705, 0.4, kDistortionHardcoreFuzz2,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass24},
           {Shaper, 0.9},
           {ShInvert, 1},
           {ShWave, 0.5},
           {OutSat, 0.25}});
    p.Add("Industrial 1 I/O sat", 0.705, 0.5, kDistortionIndustrialFuzz1,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.7},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    // The only program here with ShMode 1, the top of the mode setting. Other shaper programs use
    // Third or TwoThirds, or leave the mode at its default.
    p.Add("Industrial 1 + Triangle Shaper", 0.315, 0.5, kDistortionIndustrialFuzz1,
          {{InVol, 0.7},
           {InSat, 0.3},
           {Balance, 0.7},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Shaper, 0.85},
           {ShInvert, 1},
           {ShWave, 0.5},
           {ShMode, 1},
           {OutSat, 0.5}});
}

void AddDistortedShapersDrive(ProgramList& p)
{
    p.Add("Morvane 1 I/O sat", 0.705, 0.5, kDistortionMorvaneDrive1,
          {{InVol, 0.7},
           {InSat, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    // The Morvane shaper versions raise the balance from 0.1 or 0.2 to 0.75 or 0.8, add filter
    // drive, and use ShMode Third.
    p.Add("Morvane 1 + Sine Shaper", 0.315, 0.3, kDistortionMorvaneDrive1,
          {{InVol, 0.7},
           {InSat, 0.5},
           {FilterDrive, 0.1},
           {Balance, 0.8},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {Shaper, 0.9},
           {ShInvert, 1},
           {ShMode, Third},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Morvane 2 I/O sat", 0.705, 0.5, kDistortionMorvaneDrive2,
          {{InVol, 0.7},
           {InSat, 0.5},
           {Balance, 0.1},
           {Cutoff, 0.3},
           {Reso, 0.4},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Morvane 2 + Triangle Shaper", 0.315, 0.3, kDistortionMorvaneDrive2,
          {{InVol, 0.7},
           {InSat, 0.5},
           {FilterDrive, 0.2},
           {Balance, 0.75},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Transition, 0},
           {Shaper, 0.9},
           {ShInvert, 1},
           {ShWave, 0.5},
           {ShMode, Third},
           {OutSat, 0.5},
           {DryWet, 0.75}});
    p.Add("Glitch Hound 1 + Triangle Shaper", 0.705, 0.4, kDistortionGlitchHoundFuzz1,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.1},
           {Cutoff, 0.35},
           {Reso, 0.7},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Shaper, 0.85},
           {ShWave, 0.5},
           {ShMode, TwoThirds},
           {OutSat, 0.25}});
    // Only this shaper program and Glitch Hound 2 itself set Interp 0 among the Glitch Hound
    // entries outside the 8-bit section.
    p.Add("Glitch Hound 2 + Pulse Shaper", 0.705, 0.4, kDistortionGlitchHoundFuzz2,
          {{InVol, 0.5},
           {InSat, 0.5},
           {Balance, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.8},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Interp, 0},
           {Shaper, 0.95},
           {ShWave, 1},
           {ShMode, TwoThirds},
           {OutSat, 0.25}});
    p.Add("Invert Input I/O sat", 0.705, 1, kDistortionInvertAndDrive,
          {{InVol, 0.5}, {InSat, 0.5}, {Balance, 1}, {Cutoff, 0}, {Filter2, ChebHighPass24}, {OutSat, 0.5}});
    p.Add("Big Bad Drive I/O sat", 0.705, 0.5, kDistortionBigBadDrive,
          {{InVol, 0.75}, {InSat, 0.1}, {Balance, 1}, {Cutoff, 0}, {Filter2, ChebHighPass24}, {OutSat, 0.5}});
    p.Add("Big Bad + Sine Shaper", 0.315, 0.4, kDistortionBigBadDrive,
          {{InVol, 0.75},
           {InSat, 0.1},
           {FilterDrive, 0.2},
           {Balance, 1},
           {Cutoff, 0},
           {Filter2, ChebHighPass24},
           {Shaper, 0.875},
           {ShInvert, 1},
           {ShMode, TwoThirds},
           {OutSat, 0.5}});
    p.Add(
        "Big Fat Drive I/O sat", 0.705, 0.5, kDistortionBigFatDrive,
        {{InVol, 0.5}, {InSat, 0.25}, {Cutoff, 0.25}, {Filter1, RbjHighPass}, {Filter2, ChebLowPass24}, {OutSat, 0.5}});
    p.Add("Big Fat + Triangle Shaper", 0.315, 0.4, kDistortionBigFatDrive,
          {{InVol, 0.5},
           {InSat, 0.25},
           {FilterDrive, 0.2},
           {Cutoff, 0.25},
           {Filter1, RbjHighPass},
           {Filter2, ChebLowPass24},
           {Shaper, 0.875},
           {ShInvert, 1},
           {ShWave, 0.5},
           {ShMode, TwoThirds},
           {OutSat, 0.5}});
}

void AddDistortedShapersCrunch(ProgramList& p)
{
    // Last section before the closing AddMorePresets program. Tiger's Blood and Mad Cat leave the
    // balance at its default, unlike the first two.
    p.Add("Vicious Viper I/O sat", 0.705, 0.5, kDistortionViciousViper,
          {{InVol, 0.75},
           {InSat, 0.25},
           {Balance, 0.1},
           {Cutoff, 0.3},
           {Reso, 0.2},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    p.Add("Ass Kicking I/O sat", 0.705, 0.5, kDistortionAssKicking,
          {{InVol, 0.75},
           {InSat, 0.25},
           {Balance, 0.1},
           {Cutoff, 0.3},
           {Reso, 0.2},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    p.Add("Tiger's Blood I/O sat", 0.705, 0.5, kDistortionTigersBlood,
          {{InVol, 0.75},
           {InSat, 0.25},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    p.Add("Mad Cat I/O sat", 0.705, 0.5, kDistortionMadCat,
          {{InVol, 0.75},
           {InSat, 0.25},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {OutSat, 0.5}});
    p.Add("Mad Cat + Pulse Shaper", 0.315, 0.4, kDistortionMadCat,
          {{InVol, 0.75},
           {InSat, 0.25},
           {FilterDrive, 0.2},
           {Cutoff, 0.3},
           {Reso, 0.3},
           {Filter1, RbjBandPass},
           {Filter2, ChebHighPass12},
           {Shaper, 0.9},
           {ShInvert, 1},
           {ShWave, 1},
           {ShMode, TwoThirds},
           {OutSat, 0.5}});
}

} // namespace

// The sections add 13, 13, 8, 5, 4, 1, 11, 7, 9, 12, 11, 5 and 1 programs, which totals 100, equal
// to kFactoryProgramCount. Adding more only costs a reallocation in the vector, but every program
// after an insertion moves to a new index.
std::vector<SkarnFxProgram> BuildFactoryPrograms()
{
    ProgramList list;
    AddBasics(list);
    AddHardcore(list);
    AddExperimental(list);
    AddDirtyNoisy(list);
    AddBassAndKicks(list);
    AddMorePresets(list);
    AddWaveShapers(list);
    AddDynamicShapers(list);
    AddModulations(list);
    AddDistortedShapersFuzz(list);
    AddDistortedShapersDrive(list);
    AddDistortedShapersCrunch(list);
    // Repeats the program already added after the bass and kick section, to fill the final slot.
    AddMorePresets(list);
    return list.Take();
}

} // namespace Morvane
