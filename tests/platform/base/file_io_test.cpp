// Saves replace only what the user may replace: a write-protected file is
// refused and kept, a symbolic link is written through and stays a link, and
// a target name of any legal length saves.
//
// Permissions mean nothing to a privileged user, so where they matter the
// save runs in a child process that has dropped to the unprivileged user
// "nobody" (when the test runs as root) and reports its result.
#include "platform/base/FileIo.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using Morvane::WriteFileAtomically;
using SkarnTest::ReadFileText;
using SkarnTest::WriteFileText;

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What a save run as an unprivileged user gave.
enum class Outcome { Saved, Refused, NoUnprivilegedUser };

// Runs save as the user itself when that is not privileged; as root, in a
// child that has become "nobody" and has checked that a file it may not write
// really cannot be opened for writing.
Outcome SaveUnprivileged(const std::function<bool()>& save, const std::string& protectedProbe)
{
    if (::geteuid() != 0) return save() ? Outcome::Saved : Outcome::Refused;
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        const int probe = ::open(protectedProbe.c_str(), O_WRONLY);
        if (probe >= 0) ::_exit(3); // still privileged: nothing to learn here
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Outcome::NoUnprivilegedUser;
    switch (WEXITSTATUS(status)) {
    case 0: return Outcome::Saved;
    case 1: return Outcome::Refused;
    default: return Outcome::NoUnprivilegedUser;
    }
}

class FileIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/skarn-file-io-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // Anyone may create and replace files here (no sticky bit), so only a
        // file's own permission can stop the unprivileged user's save.
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        WriteFileText(Path("probe"), "");
        ASSERT_EQ(::chmod(Path("probe").c_str(), 0444), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    int Entries() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
        return n;
    }

    std::string dir;
};

TEST_F(FileIo, WriteProtectedFileIsRefusedAndKept)
{
    const std::string target = Path("protected.txt");
    WriteFileText(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

    const Outcome outcome = SaveUnprivileged([&] { return WriteFileAtomically(target.c_str(), "new"); }, Path("probe"));
    if (outcome == Outcome::NoUnprivilegedUser) GTEST_SKIP() << "cannot run a save as an unprivileged user here";
    EXPECT_EQ(outcome, Outcome::Refused);
    EXPECT_EQ(ReadFileText(target), "old");
    EXPECT_EQ(Entries(), 2) << "a temporary file was left behind";

    // A file that grants writing to nobody is write-protected for a privileged
    // user as well.
    EXPECT_FALSE(WriteFileAtomically(target.c_str(), "new"));
    EXPECT_EQ(ReadFileText(target), "old");
}

TEST_F(FileIo, WritableFileOfAnotherOwnerIsReplacedKeepingItsMode)
{
    const std::string target = Path("shared.txt");
    WriteFileText(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);

    const Outcome outcome = SaveUnprivileged([&] { return WriteFileAtomically(target.c_str(), "new"); }, Path("probe"));
    if (outcome == Outcome::NoUnprivilegedUser) GTEST_SKIP() << "cannot run a save as an unprivileged user here";
    EXPECT_EQ(outcome, Outcome::Saved);
    EXPECT_EQ(ReadFileText(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

TEST_F(FileIo, SymbolicLinkIsWrittenThrough)
{
    std::filesystem::create_directory(Path("real"));
    WriteFileText(Path("real/file.txt"), "old");
    struct Case {
        const char* what;
        std::string link;
        std::string linkTarget;
        std::string file;
    } cases[] = {
        {"absolute link", Path("absolute"), Path("real/file.txt"), Path("real/file.txt")},
        {"relative link", Path("relative"), "real/file.txt", Path("real/file.txt")},
        {"link to a link", Path("second"), "relative", Path("real/file.txt")},
        {"link to a file not made yet", Path("ahead"), "real/new.txt", Path("real/new.txt")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::symlink(c.linkTarget.c_str(), c.link.c_str()), 0);
        const std::string content = "saved " + std::to_string(++n);
        ASSERT_TRUE(WriteFileAtomically(c.link.c_str(), content));
        EXPECT_TRUE(IsLink(c.link));
        EXPECT_EQ(ReadFileText(c.file), content);
    }

    // A loop of links names no file.
    ASSERT_EQ(::symlink("loop-b", Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", Path("loop-b").c_str()), 0);
    EXPECT_FALSE(WriteFileAtomically(Path("loop-a").c_str(), "x"));
    EXPECT_TRUE(IsLink(Path("loop-a")));
}

TEST_F(FileIo, LongestLegalNamesSave)
{
    for (const std::size_t length : {252u, 255u}) {
        SCOPED_TRACE(length);
        const std::string target = Path(std::string(length, 'n'));
        ASSERT_TRUE(WriteFileAtomically(target.c_str(), "first"));
        ASSERT_TRUE(WriteFileAtomically(target.c_str(), "second"));
        EXPECT_EQ(ReadFileText(target), "second");
    }
}

TEST_F(FileIo, WhatIsNoRegularFileIsRefused)
{
    std::filesystem::create_directory(Path("folder"));
    EXPECT_FALSE(WriteFileAtomically(Path("folder").c_str(), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
    EXPECT_FALSE(WriteFileAtomically(Path("fifo").c_str(), "x"));
    EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo")));
    EXPECT_FALSE(WriteFileAtomically(Path("missing/file").c_str(), "x"));
    EXPECT_FALSE(WriteFileAtomically("", "x"));
}

} // namespace
