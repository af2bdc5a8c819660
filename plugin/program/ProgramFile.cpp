/*
 * Reads and writes program text files. LineSplitter cuts file or memory text into lines capped at
 * kLinePieceSize - 1 bytes; ForEachFileLine streams a file through it in 64 KiB reads, and
 * ForEachTextLine runs the same splitter over text in memory. Writing joins the program text and
 * the configuration section into one file.
 */
#include "plugin/program/ProgramFile.h"

#include "platform/base/FileIo.h"
#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/SkarnFxProgram.h"

#include <cstring>

namespace Morvane {

namespace {

// Cuts text into lines the way a fixed line buffer of kLinePieceSize bytes
// would: a line longer than the buffer comes out in pieces.
class LineSplitter {
public:
    // Keeps a reference to onLine, so the splitter must not outlive the function object passed in.
    explicit LineSplitter(const std::function<void(std::string_view)>& onLine) : onLine_(onLine)
    {
        line_.reserve(kLinePieceSize);
    }

    void Feed(const char* data, std::size_t size)
    {
        constexpr std::size_t kMaxPiece = kLinePieceSize - 1;
        while (size > 0) {
            // Emit runs whenever line_ reaches kMaxPiece, so room is always at least 1 and the
            // loop always consumes input.
            const std::size_t room = kMaxPiece - line_.size();
            const std::size_t span = size < room ? size : room;
            const void* nl = std::memchr(data, '\n', span);
            // Takes bytes up to and including the newline, or the whole span if there is none. For
            // example, a 300000-byte line with no newline gives one 262143-byte piece, and the
            // remaining 37857 bytes wait for a newline or Finish.
            const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1 : span;
            line_.append(data, take);
            data += take;
            size -= take;
            if (nl || line_.size() == kMaxPiece) Emit();
        }
    }

    void Finish()
    {
        // Flushes a final line that has no line break. Text ending in "\n" leaves line_ empty, so
        // "a\n" yields one line and "" yields none.
        if (!line_.empty()) Emit();
    }

private:
    void Emit()
    {
        std::string_view line(line_);
        // The "\r" is removed only when it comes directly before the removed "\n", so a lone "\r"
        // inside a line is kept.
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        }
        onLine_(line);
        line_.clear();
    }

    const std::function<void(std::string_view)>& onLine_;
    std::string line_;
};

constexpr std::size_t kReadChunk = 65536;

} // namespace

bool ForEachFileLine(const std::string& path, const std::function<void(std::string_view)>& onLine)
{
    if (path.empty()) return false;
    LineSplitter splitter(onLine);
    const bool ok = ReadRegularFileInPieces(path.c_str(), kReadChunk, kLargestTextFile,
                                            [&splitter](const char* data, std::size_t size) {
                                                splitter.Feed(data, size);
                                                return true;
                                            });
    // If a read fails, lines already delivered stay delivered, but Finish is skipped, so a partial
    // last line is not passed on.
    if (!ok) return false;
    splitter.Finish();
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    return !path.empty() && ReadRegularFile(path.c_str(), kLargestTextFile, text);
}

void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& onLine)
{
    LineSplitter splitter(onLine);
    splitter.Feed(text.data(), text.size());
    splitter.Finish();
}

std::string SingleLineText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Only ASCII control bytes are replaced; bytes 0x80 and above pass through, so multibyte
        // UTF-8 text is unchanged. For example, "a\tb\r\n" becomes "a b  ".
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return out;
}

std::string ProgramFileText(const SkarnFxProgram& program, const std::string& curveText,
                            const ConfigurationSection& config)
{
    return program.FileText(curveText) + config.Text();
}

bool WriteProgramFile(const std::string& path, const SkarnFxProgram& program, const std::string& curveText,
                      const ConfigurationSection& config)
{
    if (path.empty()) return false;
    return WriteFileAtomically(path.c_str(), ProgramFileText(program, curveText, config));
}

bool ReadProgramFile(const std::string& path, SkarnFxProgram& program, std::string& curveText)
{
    // This function does not check for an empty path itself; it hands the path straight to
    // ReadFile.
    return program.ReadFile(path, curveText);
}

} // namespace Morvane
