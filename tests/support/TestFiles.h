#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Files for the tests that read and write them.
namespace SkarnTest {

// The whole file, or "" when it cannot be read.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// Runs write while a file may grow to at most bytes, so a write fails half-way
// as on a full disk (the signal such a write raises ignored); what write
// returned.
bool WithFileSizeLimit(std::size_t bytes, const std::function<bool()>& write);

// A fresh folder under the test temporary folder, removed with its content.
class TempFolder {
public:
    explicit TempFolder(const char* prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(const char* name) const;

private:
    std::string path_;
};

} // namespace SkarnTest
