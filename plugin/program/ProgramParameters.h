#pragma once

#include <cstdint>
#include <string>

namespace Morvane {

// A value that carries descriptive texts along. Only the value is used; the
// texts and the id travel with every copy.
struct NamedParameter {
    double value = 0.0;
    std::string displayName = "Test Parameter";
    std::int32_t id = 0;
    std::string key = "Test";
};

// The values of the 45 effect parameters (ids 0 ... 44), one field each, in a
// fixed order that is not the id order. Reserved ids have no field and read 0.
// Copies are deep; assignment copies values and the named fields' texts.
class ProgramParameters {
public:
    // Every value at its default; the named fields' texts as constructed.
    ProgramParameters();

    // The 45 values := the table defaults; texts and ids untouched.
    void SetDefaults();

    // 0 for every id outside 0 ... 44.
    double Value(int id) const;
    // False (nothing stored) for an id outside 0 ... 44. NaN is stored as 0;
    // no clamping otherwise.
    bool SetValue(int id, double value);
    // The field of an id, for controls that write the running value in place;
    // nullptr for an id outside 0 ... 44.
    double* ValueAddress(int id);
    const double* ValueAddress(int id) const;

    // True when all 45 values are bitwise-equal doubles (texts ignored).
    bool SameValues(const ProgramParameters& other) const;

    double inputVolume;             // 0
    double inputOffset;             // 1
    double inputSaturation;         // 2
    double inputMode;               // 3
    double quantization;            // 21
    double sampleRate;              // 20
    double gate;                    // 22
    double filterOnOff;             // 4
    double filterInputDrive;        // 5
    double filterBalance;           // 6
    double filterCutoff;            // 7
    double filterResonance;         // 8
    double filterType1;             // 9
    double filterType2;             // 10
    double filterTransition;        // 11
    double distortionOnOff;         // 27
    double distortion;              // 23
    double distortionType;          // 24
    double distortionMode;          // 25
    double curveInterpolation;      // 26
    double dynShaper;               // 28
    double dynShaperInvert;         // 29
    double dynShaperWaveform;       // 30
    double dynShaperMode;           // 31
    double dynShaperPolarity;       // 32
    double modulationOnOff;         // 12
    double ringModAmount;           // 13
    double ringModFrequency;        // 14
    double ringModWaveform;         // 15
    NamedParameter phaserDepth;     // 16
    NamedParameter phaserFeedback;  // 17
    NamedParameter phaserRate;      // 18
    NamedParameter phaserTempoSync; // 19
    double eqBass;                  // 33
    double eqMid;                   // 34
    double eqHigh;                  // 35
    double eqLowHighPass;           // 36
    double bypass;                  // 37
    NamedParameter limiterLevel;    // 41
    NamedParameter limiterMode;     // 42
    double pan;                     // 38
    double saturation;              // 39
    double dryWet;                  // 40
    NamedParameter oversampling;    // 44
    NamedParameter volume;          // 43
};

} // namespace Morvane
