/*
 * Holds one effect program, a name plus its values in a ProgramParameters, and converts it to and
 * from line-based program text. Construction builds a key table that maps each parameter key to
 * its id, names four of the named fields and resets the values to their defaults. IdOfKey and
 * KeyOf walk that table in order. FileText writes a name line, one line per id through ConfigText
 * and a closing curve line. ReadText feeds each line to TakeLine, which splits it and passes known
 * keys to TakeValue. The filter modes and the distortion type appear as names in the file and as
 * fractions of their step counts in memory.
 */
#include "plugin/program/SkarnFxProgram.h"

#include "dsp/DistortionType.h"
#include "dsp/FilterUnit.h"
#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"
#include "platform/base/FileIo.h"
#include "platform/base/NumberText.h"
#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/ProgramFile.h"

namespace Morvane {

namespace {

// Each step count is one less than its count, so index k maps to k / steps and the last type reads
// back as exactly 1.0.
constexpr int kFilterTypeSteps = FilterUnit::kTypeCount - 1;
constexpr int kDistortionTypeSteps = kDistortionTypeCount - 1;

// The order in which the key table is laid out (the keys are unique, so the
// order only matters to whoever walks the table).
constexpr int kKeyTableOrder[kParameterCount] = {
    0,  1,  2,  3,  33, 34, 35, 36, 21, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
    4,  6,  7,  8,  9,  10, 5,  11, 12, 13, 14, 15, 16, 17, 18, 19, 37, 38, 39, 40, 41,
    42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
};

// Sets only the id and the two texts; the value is left as it is.
void NameParameter(NamedParameter& p, int id, const char* displayName, const char* key)
{
    p.id = id;
    p.displayName = displayName;
    p.key = key;
}

} // namespace

SkarnFxProgram::SkarnFxProgram()
{
    BuildKeyTable();
    NameParameters();
    Reset(kDefaultVolume);
    name = "Basic Distortion";
    values.quantization = 0.0;
    values.sampleRate = 1.0;
    values.filterBalance = 1.0;
    values.filterCutoff = 0.0;
    values.filterResonance = 0.0;
    values.distortion = 0.0;
    values.distortionType = 0.0;
    values.distortionMode = 0.0;
    values.curveInterpolation = 0.0;
}

SkarnFxProgram::~SkarnFxProgram() = default;

void SkarnFxProgram::BuildKeyTable()
{
    keyTable_.reserve(kParameterCount);
    // Adds one entry per id, in kKeyTableOrder's order. The result of FindParameterInfo is
    // dereferenced directly, so every listed id needs a parameter info entry.
    for (int id : kKeyTableOrder) keyTable_.push_back({FindParameterInfo(id)->key, id});
}

void SkarnFxProgram::NameParameters()
{
    NameParameter(values.limiterLevel, Param::kLimiterLevel, "Output Limiter Level", "LimiterLevel");
    NameParameter(values.limiterMode, Param::kLimiterMode, "Output Limiter Mode", "LimiterMode");
    NameParameter(values.oversampling, Param::kOversampling, "Oversampling Mode", "Oversampling");
    NameParameter(values.volume, Param::kVolume, "Output Volume", "Volume");
}

void SkarnFxProgram::Reset(double volume)
{
    for (int id = 0; id < kProgramParameterCount; ++id) {
        // These two are skipped, so a reset leaves the current limiter mode and oversampling
        // values in place.
        if (id == Param::kLimiterMode || id == Param::kOversampling) continue;
        values.SetValue(id, ParameterDefault(id));
    }
    // Volume is written last, so it replaces the table default that the loop just set.
    values.SetValue(Param::kVolume, volume);
}

double SkarnFxProgram::ValueOf(int id) const
{
    return values.Value(id);
}

bool SkarnFxProgram::SetValue(int id, double value)
{
    return values.SetValue(id, value);
}

int SkarnFxProgram::DistortionTypeId() const
{
    return SteppedValue(ClampUnit(ValueOf(Param::kDistortionType)), kDistortionTypeSteps);
}

std::array<double, SkarnFxProgram::kStateValueCount> SkarnFxProgram::StateValues(const double* curvePoints) const
{
    constexpr int kCurvePoints = kStateValueCount - kParameterCount;
    std::array<double, kStateValueCount> out{};
    // A null curvePoints fills the curve slots with zeros.
    for (int i = 0; i < kCurvePoints; ++i) out[i] = curvePoints ? curvePoints[i] : 0.0;
    // Ids past the stored values read 0 through ValueOf.
    for (int id = 0; id < kParameterCount; ++id) out[kCurvePoints + id] = ValueOf(id);
    return out;
}

int SkarnFxProgram::IdOfKey(std::string_view key) const
{
    for (const ParameterKeyEntry& entry : keyTable_) {
        // This is a linear scan, and the first entry with an exact, case-sensitive match wins.
        if (key == entry.key) return entry.id;
    }
    return kUnknownParameterId;
}

const char* SkarnFxProgram::KeyOf(int id) const
{
    for (const ParameterKeyEntry& entry : keyTable_) {
        // The pointer stays valid only while this program's key table is unchanged.
        if (entry.id == id) return entry.key.c_str();
    }
    return "";
}

std::string SkarnFxProgram::FileText(const std::string& curveText) const
{
    std::string text;
    text.reserve(2048 + curveText.size());
    ConfigText::AppendLine(text, kProgramNameKey, SingleLineText(name));
    for (int id = 0; id < kParameterCount; ++id) {
        // The clamped v is used only for the name lookups; the numeric branch writes the unclamped
        // value, with NaN turned into 0.
        const double v = ClampUnit(ValueOf(id));
        if (id == Param::kFilterMode1 || id == Param::kFilterMode2) {
            ConfigText::AppendLine(text, KeyOf(id), FilterUnit::TypeName(SteppedValue(v, kFilterTypeSteps)));
        } else if (id == Param::kDistortionType) {
            ConfigText::AppendLine(text, KeyOf(id), GetDistortionTypeName(SteppedValue(v, kDistortionTypeSteps)));
        } else {
            ConfigText::AppendLine(text, KeyOf(id), FormatG(NanToZero(ValueOf(id))));
        }
    }
    // The reader works line by line, so the name and the curve text both pass through
    // SingleLineText.
    ConfigText::AppendLine(text, kCurveDataKey, SingleLineText(curveText));
    return text;
}

bool SkarnFxProgram::WriteFile(const std::string& path, const std::string& curveText) const
{
    if (path.empty()) return false;
    return WriteFileAtomically(path.c_str(), FileText(curveText));
}

bool SkarnFxProgram::ReadFile(const std::string& path, std::string& curveText)
{
    std::string text;
    if (!ReadTextFile(path, text)) return false;
    // Once the file is read, the call reports success whatever lines the text holds.
    ReadText(text, curveText);
    return true;
}

void SkarnFxProgram::ReadText(std::string_view text, std::string& curveText)
{
    // The curve text is gathered locally and moved out at the end, so the caller gets "" when no
    // curve line appears and the last one when several do.
    std::string curve;
    bool firstLine = true;
    ForEachTextLine(text, [&](std::string_view line) {
        TakeLine(line, firstLine, curve);
        // The flag is cleared after the first line whether or not that line parsed, so no later
        // line can set the name.
        firstLine = false;
    });
    curveText = std::move(curve);
}

void SkarnFxProgram::TakeLine(std::string_view line, bool firstLine, std::string& curveText)
{
    const std::size_t eq = line.find('=');
    const std::size_t semi = line.find(';');
    // This needs an '=', then a ';' more than two characters later. For "Abcd = 0.5;" eq is 5 and
    // semi is 10, so the value is substr(7, 3) = "0.5" and the key is substr(0, 4) = "Abcd".
    const bool valuePart = eq != std::string_view::npos && semi != std::string_view::npos && semi > eq + 2;
    if (!valuePart) return;
    const std::string_view value = line.substr(eq + 2, semi - eq - 2);
    // On any line but the first, the curve key found anywhere in the line marks the curve line,
    // and its value never reaches TakeValue.
    if (!firstLine && line.find(kCurveDataKey) != std::string_view::npos) {
        curveText.assign(value);
        return;
    }
    // With eq below 3, at most two characters stand before the '=', so such lines are dropped,
    // including a first line of that shape.
    if (eq < 3) return;
    if (firstLine) {
        // The first line's key is not checked; its value becomes the name, cut to
        // kMaxReadNameLength characters.
        name.assign(value.substr(0, kMaxReadNameLength));
        return;
    }
    // The key is what stands before the "=" less the blank of " = ".
    TakeValue(IdOfKey(line.substr(0, eq - 1)), value);
}

void SkarnFxProgram::TakeValue(int id, std::string_view value)
{
    if (id == Param::kDistortionType) {
        // The distortion name's index, divided by the step count, is written straight into the
        // field.
        values.distortionType = FindDistortionType(std::string(value)) / static_cast<double>(kDistortionTypeSteps);
    } else if (id == Param::kFilterMode1 || id == Param::kFilterMode2) {
        values.SetValue(id, FilterUnit::FindType(value) / static_cast<double>(kFilterTypeSteps));
    } else if (id >= 0 && id < kProgramParameterCount) {
        // Ids below kProgramParameterCount are parsed and clamped to 0...1. Ids at or above it,
        // including the unknown-key id, are ignored.
        values.SetValue(id, ClampUnit(ParseDouble(std::string(value).c_str())));
    }
}

} // namespace Morvane
