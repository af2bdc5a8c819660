#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A fresh folder for fake programs, put on PATH (before the rest, or as all of
// it) and made HOME while the object lives, so the real tools are never
// started. It puts back every variable a fake-program test changes (PATH,
// HOME, XDG_CURRENT_DESKTOP, XDG_CONFIG_HOME, LD_PRELOAD, LD_LIBRARY_PATH)
// when it goes, whatever the test set in between.
class FakeProgramFolder {
public:
    enum class OnPath { First, Only };
    FakeProgramFolder(const char* prefix, OnPath onPath);
    ~FakeProgramFolder();
    FakeProgramFolder(const FakeProgramFolder&) = delete;
    FakeProgramFolder& operator=(const FakeProgramFolder&) = delete;

    const std::string& Path() const { return mFolder.Path(); }
    // Writes an executable shell script named name whose lines after "#!/bin/sh" are body.
    void WriteProgram(const std::string& name, const std::string& body) const;

private:
    TempFolder mFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

} // namespace SkarnTest
