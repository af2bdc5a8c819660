#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Morvane {

// The editor settings an instance remembers, stored as a text section at the
// end of every saved program file and taken back from every loaded one.
namespace ConfigText {
inline constexpr const char* kHeader = "[Velmaro_Config]";
inline constexpr const char* kLastProgramFile = "Config.LastSelectedProgramFile";
inline constexpr const char* kLastCurveFile = "Config.LastSelectedSkarnCurveFile";
inline constexpr const char* kVisibleTab = "UiConfig.VisibleTab";
inline constexpr const char* kScopeDrawMode = "UiConfig.ScopeDrawMode";
inline constexpr const char* kScopeDrawInput = "UiConfig.ScopeDrawInput";
inline constexpr const char* kScopeDrawOutput = "UiConfig.ScopeDrawOutput";
inline constexpr const char* kScopeZoom = "UiConfig.ScopeZoom";
// Shared with the program lines of the program file.
inline constexpr const char* kSeparator = " = ";
inline constexpr const char* kTerminator = ";";

// "key = value;" and a line break: the form of every line of a program file.
void AppendLine(std::string& text, const char* key, std::string_view value);
} // namespace ConfigText

class ConfigurationSection {
public:
    static constexpr std::size_t kPathFieldSize = 1024; // 1023 characters and the terminator

    static constexpr double kDefaultVisibleTab = 0.0;
    static constexpr double kDefaultScopeDrawMode = 1.0;
    static constexpr double kDefaultScopeZoom = 100.0;
    static constexpr double kMinScopeZoom = 10.0;
    static constexpr double kMaxScopeZoom = 500.0;
    static constexpr int kPluginTab = 0;
    static constexpr int kScopeTab = 1;
    static constexpr int kAboutTab = 2;
    static constexpr int kNoTab = -1;
    static constexpr int kScopeDrawModeCount = 3;

    ConfigurationSection();
    ConfigurationSection(const ConfigurationSection& other);
    ConfigurationSection& operator=(const ConfigurationSection& other);

    // The section's text, lines ending in "\n". Control characters in the
    // remembered paths are written as blanks so every line stays one line.
    std::string Text() const;
    // Appends the section to the file (created when missing), replacing it
    // as every save does; false, nothing written, when it cannot be read or
    // replaced.
    bool Write(const std::string& path) const;
    // Takes the values of every key found anywhere in the file (the last
    // occurrence wins; for a remembered path, the last that names a file
    // that can be opened); false when the file is not a readable regular
    // file of at most kLargestTextFile bytes (ReadTextFile).
    bool Read(const std::string& path);
    // The same from a file's text already read.
    void ReadText(std::string_view text);

    // The value part of a line: what follows the first " = " up to the line's
    // last character; "" (and 0) without " = " and ";" or with less than two
    // characters after the separator. A line's trailing CR is not part of it.
    static std::string TextValue(std::string_view line);
    static double NumberValue(std::string_view line);

    // Remembered paths, cut to 1023 characters when set.
    const char* LastProgramFile() const { return lastProgramFile_; }
    const char* LastCurveFile() const { return lastCurveFile_; }
    void SetLastProgramFile(std::string_view path);
    void SetLastCurveFile(std::string_view path);

    // Stored values as read or set (files may carry any number; NaN reads 0).
    double VisibleTab() const { return visibleTab_.load(std::memory_order_relaxed); }
    double ScopeDrawModeValue() const { return scopeDrawMode_; }
    double ScopeDrawInputValue() const { return scopeDrawInput_; }
    double ScopeDrawOutputValue() const { return scopeDrawOutput_; }
    double ScopeZoom() const { return scopeZoom_.load(std::memory_order_relaxed); }

    void SetVisibleTab(double tab);
    void SetScopeDrawMode(int mode);
    void SetScopeShowInput(bool on);
    void SetScopeShowOutput(bool on);
    void SetScopeZoom(double percent);
    // zoom +/- 10 x amount, kept within 10 ... 500.
    void ZoomScope(bool zoomIn, double amount);

    // Range-safe views of the stored values.
    // The tab to show: the stored value truncated toward zero, kNoTab when
    // that is not 0, 1 or 2.
    int VisibleTabIndex() const { return visibleTabIndex_.load(std::memory_order_relaxed); }
    // The draw mode truncated toward zero and kept within 0 ... 2.
    int ScopeDrawMode() const;
    bool ScopeShowsInput() const { return scopeDrawInput_ == 1.0; }
    bool ScopeShowsOutput() const { return scopeDrawOutput_ == 1.0; }
    // The zoom kept within 10 ... 500 (what the scope feed and its caption use).
    double ScopeZoomInRange() const;
    // Frames between two scope points at a sample rate: the zoomed time base
    // spread over 520 points, never less than 1 whatever zoom or rate.
    std::uint32_t ScopeDecimation(double sampleRate) const;

private:
    struct PathCandidates;
    void TakeLine(std::string_view line, PathCandidates& paths);
    void StoreVisibleTab(double tab);
    static int TabIndexOf(double tab);

    char lastProgramFile_[kPathFieldSize];
    char lastCurveFile_[kPathFieldSize];
    // Read by the audio thread without a lock.
    std::atomic<double> visibleTab_;
    std::atomic<int> visibleTabIndex_; // VisibleTabIndex(), kept with the value
    double scopeDrawMode_;
    double scopeDrawInput_;
    double scopeDrawOutput_;
    std::atomic<double> scopeZoom_;
};

} // namespace Morvane
