#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Morvane {

class ConfigurationSection;
class SkarnFxProgram;

// The key of the program file's curve line.
inline constexpr const char* kCurveDataKey = "DistortionCurveData";
// The key of the first line, which names the program.
inline constexpr const char* kProgramNameKey = "Name";

// Text files are read a line at a time into a heap buffer of this size; a
// longer line arrives in pieces of at most kLinePieceSize - 1 bytes, each
// handled as a line.
inline constexpr std::size_t kLinePieceSize = 262144;

// Hands every line (or piece of a long line) of a regular file to onLine,
// without its line break ("\n" or "\r\n"). False when the path is empty or
// names no readable regular file, or when a read fails.
bool ForEachFileLine(const std::string& path, const std::function<void(std::string_view)>& onLine);
// The same over text in memory.
void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& onLine);

// The whole of a program or curve text file: false, text untouched, when the
// path is empty or names no readable regular file, when a read fails, or when
// the file is larger than kLargestTextFile (refused before it is read).
bool ReadTextFile(const std::string& path, std::string& text);

// The text with every control character (line breaks included) as a blank,
// so it stays on its line of a text file.
std::string SingleLineText(std::string_view text);

// The whole program file: the program part and then the configuration section.
std::string ProgramFileText(const SkarnFxProgram& program, const std::string& curveText,
                            const ConfigurationSection& config);
// Saves the whole program file through a temporary file beside the target and
// a rename: on any failure (empty path, a failed write) the old file stays as
// it was and the result is false.
bool WriteProgramFile(const std::string& path, const SkarnFxProgram& program, const std::string& curveText,
                      const ConfigurationSection& config);
// Reads the program part of a program file (SkarnFxProgram::ReadFile). The
// configuration section is read separately by ConfigurationSection::Read; a
// caller that wants both reads the file once (ReadTextFile) and hands its
// text to SkarnFxProgram::ReadText and ConfigurationSection::ReadText.
bool ReadProgramFile(const std::string& path, SkarnFxProgram& program, std::string& curveText);

} // namespace Morvane
