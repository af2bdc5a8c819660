/*
 * Gives the tests plain file reading and writing, a run under a lowered file-size limit, a
 * temporary folder that removes itself, and a folder of fake shell programs that takes over PATH
 * and HOME. FakeProgramFolder owns a TempFolder and saves six environment variables before it
 * changes any of them, then restores them in its destructor. WriteProgram writes the script
 * through WriteFileText and then marks it executable.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace SkarnTest {

std::string ReadFileText(const std::string& path)
{
    // Binary mode keeps line endings byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileText(const std::string& path, const std::string& text)
{
    // trunc drops any earlier content, so the file holds exactly text afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool WithFileSizeLimit(std::size_t bytes, const std::function<bool()>& write)
{
    struct rlimit saved {};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The old limit and the old SIGXFSZ handler are saved so that both can be put back. With the
    // signal ignored, a write past the limit fails with an error instead of ending the process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so setting saved again afterwards is allowed.
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool result = write();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return result;
}

TempFolder::TempFolder(const char* prefix)
{
    // mkdtemp replaces the six X with random characters and creates the folder, e.g. prefix "dlg"
    // gives <TempDir>/dlg-ab12Cd. If it fails, path_ stays empty.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::PathOf(const char* name) const
{
    return (std::filesystem::path(path_) / name).string();
}

FakeProgramFolder::FakeProgramFolder(const char* prefix, OnPath onPath) : mFolder(prefix)
{
    // Saved before any change, with nullopt for unset variables, so the destructor can unset those
    // again rather than set them to empty.
    for (const char* name :
         {"PATH", "HOME", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "LD_PRELOAD", "LD_LIBRARY_PATH"}) {
        const char* value = std::getenv(name);
        mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const char* path = std::getenv("PATH");
    // Without a PATH, the fallback still lets First find the ordinary shell tools after the fake
    // ones.
    const std::string rest = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", (onPath == OnPath::Only ? Path() : Path() + ":" + rest).c_str(), 1);
    ::setenv("HOME", Path().c_str(), 1);
}

FakeProgramFolder::~FakeProgramFolder()
{
    for (const auto& [name, value] : mSaved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void FakeProgramFolder::WriteProgram(const std::string& name, const std::string& body) const
{
    const std::string path = Path() + "/" + name;
    // Mode 0755 makes the script runnable once PATH finds it.
    WriteFileText(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

} // namespace SkarnTest
