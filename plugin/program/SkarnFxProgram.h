#pragma once

#include "plugin/program/ProgramParameters.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Morvane {

struct ParameterKeyEntry {
    std::string key;
    std::int32_t id;
};

// A named set of the 45 effect parameter values: a factory program, or the
// program written to and read from a program text file.
class SkarnFxProgram {
public:
    static constexpr double kDefaultVolume = 0.705;
    // Longest name taken from a program file.
    static constexpr std::size_t kMaxReadNameLength = 32;

    // "Basic Distortion": the defaults after Reset(0.705), with quantization,
    // filter cutoff and resonance, distortion amount, type and mode and curve
    // interpolation at 0, and the filter balance at 1.
    SkarnFxProgram();
    SkarnFxProgram(const SkarnFxProgram&) = default;
    SkarnFxProgram& operator=(const SkarnFxProgram&) = default;
    virtual ~SkarnFxProgram();

    // Every value := its default, except LimiterMode and Oversampling which
    // keep theirs; then Volume := volume.
    void Reset(double volume);

    // The stored value of an id; 0 for any id outside 0 ... 44.
    double ValueOf(int id) const;
    // False for an id outside 0 ... 44; NaN is stored as 0.
    bool SetValue(int id, double value);

    // The distortion type id the program selects: its type value clamped to
    // 0 ... 1, in steps of 1/41.
    int DistortionTypeId() const;
    // The doubles of a preset chunk after its count: the 512 curve points
    // given, then the values of ids 0 ... 62 (the reserved ones 0).
    static constexpr int kStateValueCount = 512 + 63;
    std::array<double, kStateValueCount> StateValues(const double* curvePoints) const;

    // The id of a key (exact, case-sensitive); 63 when no parameter has it.
    int IdOfKey(std::string_view key) const;
    // The key of an id; "" for an id outside 0 ... 62.
    const char* KeyOf(int id) const;
    const std::vector<ParameterKeyEntry>& KeyTable() const { return keyTable_; }

    // The program file's program part (name, 63 values, curve line), the
    // curve text given as it is to be stored.
    std::string FileText(const std::string& curveText) const;
    // Replaces the file at path with the program part alone (through a
    // temporary file); false when the path is empty or the save failed.
    bool WriteFile(const std::string& path, const std::string& curveText) const;
    // Reads a program text file into this program; the curve text comes back
    // ("" when the file has none). False, nothing changed, when the path is
    // empty, names no readable regular file, or a read fails (ReadTextFile).
    bool ReadFile(const std::string& path, std::string& curveText);
    // The same from a program file's text already read.
    void ReadText(std::string_view text, std::string& curveText);

    ProgramParameters values;
    std::string name;

private:
    void BuildKeyTable();
    void NameParameters();
    void TakeLine(std::string_view line, bool firstLine, std::string& curveText);
    void TakeValue(int id, std::string_view value);

    std::vector<ParameterKeyEntry> keyTable_;
};

} // namespace Morvane
