/*
 * Holds the remembered editor settings (two file paths, the visible tab, the scope draw mode, its
 * input and output flags and its zoom) and turns them to and from "key = value;" lines. Text
 * builds the section, and Write appends it to a file's existing text. ReadText runs every line
 * through TakeLine, setting values as keys appear. It picks the remembered paths only at the end,
 * by trying to open each candidate.
 */
#include "plugin/program/ConfigurationSection.h"

#include "platform/base/Clamp.h"
#include "platform/base/FileIo.h"
#include "platform/base/NumberText.h"
#include "plugin/program/ProgramFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace Morvane {

namespace {

void CopyPath(char (&field)[ConfigurationSection::kPathFieldSize], std::string_view path)
{
    // At most 1023 bytes are copied and the field is always terminated, so an empty path stores ""
    // and a longer one is cut.
    const std::size_t n = std::min(path.size(), ConfigurationSection::kPathFieldSize - 1);
    std::memcpy(field, path.data(), n);
    field[n] = '\0';
}

bool CanOpenForReading(const std::string& path)
{
    // The callback ignores every piece it is handed; only the success that the read reports
    // decides whether a remembered path is kept.
    return ReadRegularFileInPieces(path.c_str(), 1, SIZE_MAX, [](const char*, std::size_t) { return false; });
}

} // namespace

void ConfigText::AppendLine(std::string& text, const char* key, std::string_view value)
{
    // With key "UiConfig.ScopeZoom" and value "100" this appends "UiConfig.ScopeZoom = 100;" and a
    // line break.
    text += key;
    text += kSeparator;
    text += value;
    text += kTerminator;
    text += '\n';
}

ConfigurationSection::ConfigurationSection()
    : visibleTab_(kDefaultVisibleTab), visibleTabIndex_(TabIndexOf(kDefaultVisibleTab)),
      scopeDrawMode_(kDefaultScopeDrawMode), scopeDrawInput_(1.0), scopeDrawOutput_(1.0), scopeZoom_(kDefaultScopeZoom)
{
    lastProgramFile_[0] = '\0';
    lastCurveFile_[0] = '\0';
}

// The atomic members cannot be copy-constructed, so the default constructor builds them and
// operator= copies the values in.
ConfigurationSection::ConfigurationSection(const ConfigurationSection& other) : ConfigurationSection()
{
    *this = other;
}

ConfigurationSection& ConfigurationSection::operator=(const ConfigurationSection& other)
{
    if (this == &other) return *this;
    std::memcpy(lastProgramFile_, other.lastProgramFile_, kPathFieldSize);
    std::memcpy(lastCurveFile_, other.lastCurveFile_, kPathFieldSize);
    // The index is recomputed from the tab value rather than copied, which keeps the two atomics
    // paired.
    StoreVisibleTab(other.VisibleTab());
    scopeDrawMode_ = other.scopeDrawMode_;
    scopeDrawInput_ = other.scopeDrawInput_;
    scopeDrawOutput_ = other.scopeDrawOutput_;
    scopeZoom_.store(other.ScopeZoom(), std::memory_order_relaxed);
    return *this;
}

std::string ConfigurationSection::Text() const
{
    std::string text = ConfigText::kHeader;
    text += '\n';
    ConfigText::AppendLine(text, ConfigText::kLastProgramFile, SingleLineText(lastProgramFile_));
    ConfigText::AppendLine(text, ConfigText::kLastCurveFile, SingleLineText(lastCurveFile_));
    ConfigText::AppendLine(text, ConfigText::kVisibleTab, FormatG(VisibleTab()));
    ConfigText::AppendLine(text, ConfigText::kScopeDrawMode, FormatG(scopeDrawMode_));
    ConfigText::AppendLine(text, ConfigText::kScopeDrawInput, FormatG(scopeDrawInput_));
    ConfigText::AppendLine(text, ConfigText::kScopeDrawOutput, FormatG(scopeDrawOutput_));
    ConfigText::AppendLine(text, ConfigText::kScopeZoom, FormatG(ScopeZoom()));
    return text;
}

bool ConfigurationSection::Write(const std::string& path) const
{
    if (path.empty()) return false;
    std::string text;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // An existing file that cannot be read whole as a regular file is left untouched; a failed
    // stat counts as a missing file.
    if (exists && !ReadRegularFile(path.c_str(), kLargestTextFile, text)) return false;
    // Earlier sections stay ahead of this one, and a later read takes the last value of each key.
    return WriteFileAtomically(path.c_str(), text + Text());
}

bool ConfigurationSection::Read(const std::string& path)
{
    std::string text;
    if (!ReadTextFile(path, text)) return false;
    ReadText(text);
    return true;
}

// The remembered paths of a file in the order they appear. Only after the
// whole file is read are they tried, from the last back, each distinct one
// once, so that a file repeating a line does not open its file again and
// again.
struct ConfigurationSection::PathCandidates {
    std::vector<std::string> program;
    std::vector<std::string> curve;

    static void Add(std::vector<std::string>& list, std::string path)
    {
        // Only a repeat of the entry just before is dropped, and empty values never enter; other
        // duplicates are left for LastThatOpens to skip.
        if (!path.empty() && (list.empty() || list.back() != path)) list.push_back(std::move(path));
    }
    static const std::string* LastThatOpens(const std::vector<std::string>& list)
    {
        // With [a, b, a] the later a is tried first, then b, and the first a is skipped. The views
        // stay valid because the list is not changed while they are used.
        std::unordered_set<std::string_view> tried;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (tried.insert(*it).second && CanOpenForReading(*it)) return &*it;
        }
        return nullptr;
    }
};

void ConfigurationSection::ReadText(std::string_view text)
{
    PathCandidates paths;
    ForEachTextLine(text, [&](std::string_view line) { TakeLine(line, paths); });
    // Paths are set only after every line is taken; when no candidate opens, the remembered path
    // stays as it was.
    if (const std::string* path = PathCandidates::LastThatOpens(paths.program)) SetLastProgramFile(*path);
    if (const std::string* path = PathCandidates::LastThatOpens(paths.curve)) SetLastCurveFile(*path);
}

void ConfigurationSection::TakeLine(std::string_view line, PathCandidates& paths)
{
    // A key is matched anywhere in the line, so lines without a key name change nothing, and a
    // line naming two keys sets both from its one value.
    auto has = [line](const char* key) { return line.find(key) != std::string_view::npos; };
    if (has(ConfigText::kLastProgramFile)) PathCandidates::Add(paths.program, TextValue(line));
    if (has(ConfigText::kLastCurveFile)) PathCandidates::Add(paths.curve, TextValue(line));
    if (has(ConfigText::kVisibleTab)) StoreVisibleTab(NumberValue(line));
    if (has(ConfigText::kScopeDrawMode)) scopeDrawMode_ = NumberValue(line);
    if (has(ConfigText::kScopeDrawInput)) scopeDrawInput_ = NumberValue(line);
    if (has(ConfigText::kScopeDrawOutput)) scopeDrawOutput_ = NumberValue(line);
    if (has(ConfigText::kScopeZoom)) scopeZoom_.store(NumberValue(line), std::memory_order_relaxed);
}

std::string ConfigurationSection::TextValue(std::string_view line)
{
    // For "UiConfig.ScopeZoom = 150;\r\n" the LF and CR go, the value starts at 21 just after " =
    // ", and the last character, ";", is dropped, giving "150".
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t separator = line.find(ConfigText::kSeparator);
    if (separator == std::string_view::npos || line.find(ConfigText::kTerminator) == std::string_view::npos) {
        return std::string();
    }
    const std::size_t start = separator + std::strlen(ConfigText::kSeparator);
    if (line.size() < start + 2) return std::string();
    return std::string(line.substr(start, line.size() - 1 - start));
}

double ConfigurationSection::NumberValue(std::string_view line)
{
    return NanToZero(ParseDouble(TextValue(line).c_str()));
}

void ConfigurationSection::SetLastProgramFile(std::string_view path)
{
    CopyPath(lastProgramFile_, path);
}

void ConfigurationSection::SetLastCurveFile(std::string_view path)
{
    CopyPath(lastCurveFile_, path);
}

void ConfigurationSection::SetVisibleTab(double tab)
{
    StoreVisibleTab(NanToZero(tab));
}

void ConfigurationSection::StoreVisibleTab(double tab)
{
    visibleTab_.store(tab, std::memory_order_relaxed);
    visibleTabIndex_.store(TabIndexOf(tab), std::memory_order_relaxed);
}

void ConfigurationSection::SetScopeDrawMode(int mode)
{
    scopeDrawMode_ = mode;
}

void ConfigurationSection::SetScopeShowInput(bool on)
{
    scopeDrawInput_ = on ? 1.0 : 0.0;
}

void ConfigurationSection::SetScopeShowOutput(bool on)
{
    scopeDrawOutput_ = on ? 1.0 : 0.0;
}

void ConfigurationSection::SetScopeZoom(double percent)
{
    scopeZoom_.store(NanToZero(percent), std::memory_order_relaxed);
}

void ConfigurationSection::ZoomScope(bool zoomIn, double amount)
{
    // A NaN amount gives a step of 0. The step starts from the clamped zoom: a stored 600 zoomed
    // out by 2 gives 500 - 20 = 480.
    const double step = 10.0 * NanToZero(amount);
    const double zoom = ScopeZoomInRange() + (zoomIn ? step : -step);
    scopeZoom_.store(Clamp(zoom, kMinScopeZoom, kMaxScopeZoom), std::memory_order_relaxed);
}

int ConfigurationSection::TabIndexOf(double tab)
{
    const int index = SafeToInt(tab);
    return (index >= kPluginTab && index <= kAboutTab) ? index : kNoTab;
}

int ConfigurationSection::ScopeDrawMode() const
{
    return std::clamp(SafeToInt(scopeDrawMode_), 0, kScopeDrawModeCount - 1);
}

double ConfigurationSection::ScopeZoomInRange() const
{
    return Clamp(ScopeZoom(), kMinScopeZoom, kMaxScopeZoom);
}

std::uint32_t ConfigurationSection::ScopeDecimation(double sampleRate) const
{
    constexpr double kScopePoints = 520.0;
    constexpr double kMaxRate = 4294967295.0;
    // The clamp keeps the uint32 cast defined for negative or huge rates. At 48000 Hz, zoom 100
    // gives 48000 / 520 = 92 and zoom 500 gives 9600 / 520 = 18; a rate of 0 gives 1.
    const double span = std::trunc(Clamp(sampleRate * (1.0 / (ScopeZoomInRange() / 100.0)), 0.0, kMaxRate));
    const auto step = static_cast<std::uint32_t>(span) / static_cast<std::uint32_t>(kScopePoints);
    return step < 1 ? 1 : step;
}

} // namespace Morvane
