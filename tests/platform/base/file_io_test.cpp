// Saves replace only what the user may replace: a write-protected file is
// refused and kept, a symbolic link is written through and stays a link, and
// a target name of any legal length saves. A save is on the disk before it
// counts: the new file is flushed before it takes the target's name and the
// folder after, and a flush or close that fails keeps the old file.
//
// Permissions mean nothing to a privileged user, so where they matter the
// save runs in a child process that has dropped to the unprivileged user
// "nobody" (when the test runs as root) and reports its result.
//
// The flushes and closes a save makes are seen from inside this program: the
// definitions of fsync, fdatasync and close below come before the C
// library's, so the save's calls reach them first, and each hands the call on
// to the next definition (the C library's, or a sanitizer's around it) unless
// a test makes it fail.
#include "platform/base/FileIo.h"

#include "ChildOutcome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the calls below do while a test watches them: each is asked before the
// real call is made and fails the call with the errno it returns (0: go on).
struct CallWatch {
    std::function<int(int fd)> flush;
    // A failed close has released the descriptor all the same, as on Linux.
    std::function<int(int fd)> close;
};

std::atomic<CallWatch*> gWatch{nullptr};
thread_local bool tInWatch = false; // a watcher's own calls pass straight on

int Ask(int fd, std::function<int(int)> CallWatch::*which)
{
    CallWatch* watch = gWatch.load();
    if (!watch || !(watch->*which) || tInWatch) return 0;
    tInWatch = true;
    const int error = (watch->*which)(fd);
    tInWatch = false;
    return error;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// A flush of either kind, failed as the watching test says or handed on.
int Flush(int (*next)(int), int fd)
{
    if (const int error = Ask(fd, &CallWatch::flush)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    return Flush(next, fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    return Flush(next, fd);
}

extern "C" int close(int fd)
{
    static const auto next = Next<int (*)(int)>("close");
    const int error = Ask(fd, &CallWatch::close);
    const int result = next(fd);
    if (error == 0) return result;
    errno = error;
    return -1;
}

namespace {

using Morvane::WriteFileAtomically;
using SkarnTest::ReadFileText;
using SkarnTest::WriteFileText;
using namespace std::string_literals;

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What a save run as an unprivileged user gave; Broken when the child ended
// any other way (a signal, a sanitizer's error code, an unknown code), which
// the helper has reported as a failure.
enum class Outcome { Saved, Refused, NoUnprivilegedUser, Broken };

std::ostream& operator<<(std::ostream& out, Outcome outcome)
{
    static constexpr const char* kNames[] = {"saved", "refused", "no unprivileged user", "broken"};
    return out << kNames[static_cast<int>(outcome)];
}

// The child's exit codes, one for each outcome, none that a sanitizer or a
// signal could give.
enum ChildCode : int { kSaved = SkarnTest::kFirstOutcomeCode, kRefused, kNotNobody };

// Runs save as the user itself when that is not privileged; as root, in a
// child that has become "nobody" and has checked that a file it may not write
// really cannot be opened for writing.
Outcome SaveUnprivileged(const std::function<bool()>& save, const std::string& protectedProbe)
{
    if (::geteuid() != 0) return save() ? Outcome::Saved : Outcome::Refused;
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const SkarnTest::ChildEnd end = SkarnTest::RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) return kNotNobody;
        const int probe = ::open(protectedProbe.c_str(), O_WRONLY);
        if (probe >= 0) return kNotNobody; // still privileged: nothing to learn here
        return save() ? kSaved : kRefused;
    });
    if (end.ExitedWith(kSaved)) return Outcome::Saved;
    if (end.ExitedWith(kRefused)) return Outcome::Refused;
    if (end.ExitedWith(kNotNobody)) return Outcome::NoUnprivilegedUser;
    ADD_FAILURE() << "the saving child " << end.Describe();
    return Outcome::Broken;
}

// The calls are watched while one of these lives.
class Watching {
public:
    explicit Watching(CallWatch& watch) { gWatch.store(&watch); }
    ~Watching() { gWatch.store(nullptr); }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
};

// The file a descriptor is open on, as the kernel names it.
std::string PathOf(int fd)
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool IsFolder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// A regular file open for writing: what a save writes and closes.
bool IsFileBeingWritten(int fd)
{
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

std::optional<std::string> Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ReadFileText(path);
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Sets the umask while it lives. The save itself never reads it.
class Umask {
public:
    explicit Umask(mode_t mask) : mOld(::umask(mask)) {}
    ~Umask() { ::umask(mOld); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t mOld;
};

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

// Bytes that are no text, so that "unchanged" means byte for byte.
const std::string kOldBytes = "old\0\xff\r\n kept"s;
const std::string kNewBytes = "new\0\x01 saved\n"s;

TEST_F(FileIo, SaveFlushesTheFileBeforeTheRenameAndTheFolderAfter)
{
    struct Flush {
        std::string file; // what was flushed: the folder, or the file's name
        bool closeOnExec = false;
        std::optional<std::string> written;
        std::optional<std::string> target; // what the target held meanwhile
    };
    for (const bool replacing : {true, false}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
        const std::string target = Path(replacing ? "replaced.bin" : "new.bin");
        if (replacing) WriteFileText(target, kOldBytes);
        std::vector<Flush> flushes;
        CallWatch watch;
        watch.flush = [&](int fd) {
            Flush flush;
            flush.file = IsFolder(fd) ? "folder" : PathOf(fd);
            const int flags = ::fcntl(fd, F_GETFD);
            flush.closeOnExec = flags >= 0 && (flags & FD_CLOEXEC) != 0;
            if (!IsFolder(fd)) flush.written = Content("/proc/self/fd/" + std::to_string(fd));
            flush.target = Content(target);
            if (IsFolder(fd)) {
                struct stat flushed {
                }, folder{};
                if (::fstat(fd, &flushed) != 0 || ::stat(dir.c_str(), &folder) != 0 || flushed.st_ino != folder.st_ino)
                    flush.file = "another folder";
            }
            flushes.push_back(flush);
            return 0;
        };
        {
            const Watching watching(watch);
            ASSERT_TRUE(WriteFileAtomically(target.c_str(), kNewBytes));
        }
        ASSERT_EQ(flushes.size(), 2u) << "one flush of the file and one of its folder";
        const std::optional<std::string> before = replacing ? std::optional(kOldBytes) : std::nullopt;
        EXPECT_EQ(flushes[0].file.rfind(dir + "/", 0), 0u) << flushes[0].file << ": not a file in the folder";
        EXPECT_NE(flushes[0].file, target);
        EXPECT_EQ(flushes[0].written, kNewBytes) << "the file is flushed once it is written";
        EXPECT_EQ(flushes[0].target, before) << "the file is flushed before it takes the target's name";
        EXPECT_TRUE(flushes[0].closeOnExec) << "a child process started meanwhile would inherit the file";
        EXPECT_EQ(flushes[1].file, "folder");
        EXPECT_EQ(flushes[1].target, kNewBytes) << "the folder is flushed after the rename";
        EXPECT_TRUE(flushes[1].closeOnExec);
        EXPECT_EQ(Content(target), kNewBytes);
    }
    EXPECT_EQ(Entries(), 3) << "a temporary file was left behind";
}

TEST_F(FileIo, FailedFlushOrCloseKeepsTheOldFileAndReportsFailure)
{
    enum class Call { FileFlush, FileClose, FolderFlush };
    struct Case {
        const char* what;
        Call call;
        int error;
        int times; // the calls that fail, one after the other
        bool replacing;
        bool saved;
        std::optional<std::string> after; // the target's content after the save
    } cases[] = {
        {"a write-back error at the file's flush", Call::FileFlush, EIO, 1, true, false, kOldBytes},
        {"a full disk at the file's flush", Call::FileFlush, ENOSPC, 1, true, false, kOldBytes},
        {"a write-back error at the close", Call::FileClose, EIO, 1, true, false, kOldBytes},
        {"a new file whose flush fails", Call::FileFlush, EIO, 1, false, false, std::nullopt},
        {"a new file whose close fails", Call::FileClose, EIO, 1, false, false, std::nullopt},
        {"a file flush interrupted by signals", Call::FileFlush, EINTR, 3, true, true, kNewBytes},
        // Renamed already, the new content stays, but it is not known to last.
        {"a write-back error at the folder's flush", Call::FolderFlush, EIO, 1, true, false, kNewBytes},
        {"a folder flush interrupted by a signal", Call::FolderFlush, EINTR, 1, true, true, kNewBytes},
        {"a file system that cannot flush folders", Call::FolderFlush, EINVAL, 1, true, true, kNewBytes},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = Path("target-" + std::to_string(++n));
        if (c.replacing) WriteFileText(target, kOldBytes);
        const ino_t oldInode = InodeOf(target);
        const int entriesBefore = Entries();
        int failuresLeft = c.times;
        auto failWhen = [&](bool thisCall) {
            if (!thisCall || failuresLeft == 0) return 0;
            --failuresLeft;
            return c.error;
        };
        CallWatch watch;
        watch.flush = [&](int fd) {
            return failWhen(IsFolder(fd) ? c.call == Call::FolderFlush : c.call == Call::FileFlush);
        };
        watch.close = [&](int fd) {
            return failWhen(c.call == Call::FileClose && IsFileBeingWritten(fd) && PathOf(fd).rfind(dir + "/", 0) == 0);
        };
        bool saved = false;
        {
            const Watching watching(watch);
            saved = WriteFileAtomically(target.c_str(), kNewBytes);
        }
        EXPECT_EQ(failuresLeft, 0) << "the call that fails was not made";
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Content(target), c.after);
        if (c.after == kOldBytes) {
            EXPECT_EQ(InodeOf(target), oldInode) << "the old file was replaced";
        }
        EXPECT_EQ(Entries(), entriesBefore + (c.after ? 1 : 0) - (c.replacing ? 1 : 0))
            << "a temporary file was left behind";
    }
}

TEST_F(FileIo, NewFileTakesTheUmaskAndReplacedFileKeepsItsMode)
{
    struct Case {
        mode_t umask;
        std::optional<mode_t> oldMode; // none: a new file
        mode_t mode;
    } cases[] = {
        {077, std::nullopt, 0600}, {022, std::nullopt, 0644}, {0, std::nullopt, 0666}, {027, std::nullopt, 0640},
        {077, 0664, 0664},         {0, 0600, 0600},           {022, 0620, 0620},       {027, 0606, 0606},
    };
    int n = 0;
    for (const Case& c : cases) {
        testing::Message what;
        what << std::oct << std::showbase << "umask " << c.umask;
        if (c.oldMode) what << ", replacing a file of mode " << *c.oldMode;
        SCOPED_TRACE(what);
        const std::string target = Path("mode-" + std::to_string(++n));
        if (c.oldMode) {
            WriteFileText(target, kOldBytes);
            ASSERT_EQ(::chmod(target.c_str(), *c.oldMode), 0);
        }
        {
            const Umask umask(c.umask);
            ASSERT_TRUE(WriteFileAtomically(target.c_str(), kNewBytes));
        }
        EXPECT_EQ(Content(target), kNewBytes);
        EXPECT_EQ(ModeOf(target), c.mode) << std::oct << ModeOf(target);
    }
}

TEST_F(FileIo, ReplacedFileKeepsItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged user can give a file to another owner";
    const std::string target = Path("owned.txt");
    WriteFileText(target, kOldBytes);
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileAtomically(target.c_str(), kNewBytes));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(Content(target), kNewBytes);
}

} // namespace
