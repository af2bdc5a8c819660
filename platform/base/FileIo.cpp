#include "platform/base/FileIo.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Morvane {

namespace {

// O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
// A file larger than maxBytes is refused before anything of it is read.
int OpenRegular(const char* path, std::size_t maxBytes)
{
    if (!path || !*path) return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// > 0 bytes read, 0 at the end, < 0 on error.
long ReadSome(int fd, char* buf, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(fd, buf, n);
        if (got < 0 && errno == EINTR) continue;
        return static_cast<long>(got);
    }
}

bool WriteAll(int fd, const char* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// The file a path names once every symbolic link in its last component is
// followed (a link may name a file that does not exist yet). False for a
// chain of links too long to be anything but a loop.
bool ResolveLinks(const char* path, std::string& out)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = std::move(current);
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof link) return false;
        std::string next(link, static_cast<std::size_t>(n));
        const std::size_t slash = current.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next.insert(0, current, 0, slash + 1);
        current = std::move(next);
    }
    return false;
}

// Whether a save may replace the existing file: a regular file that the user
// may write. The permission is judged for the effective user, as the kernel
// would judge an open for writing, and a file that grants writing to nobody
// counts as write-protected even for a privileged user, who is otherwise let
// through.
bool Replaceable(const char* path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// fsync, again where a signal interrupted it.
bool Flush(int fd)
{
    for (;;) {
        if (::fsync(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A file system that cannot flush a folder at all says EINVAL; its renames
// are as lasting as it makes them, and there is nothing more to ask of it.
bool FlushFolder(int folder)
{
    return Flush(folder) || errno == EINVAL;
}

int OpenFolder(const char* path)
{
    for (;;) {
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Random bits for a temporary name. The name need not be secret (O_EXCL makes
// the creation safe); it need only be unlikely to be taken. Where the kernel
// has no random bits to give yet, the time, the process and a count serve.
std::uint64_t RandomBits()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
    static std::atomic<std::uint64_t> count{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
           (static_cast<std::uint64_t>(::getpid()) << 40) ^ (count.fetch_add(1) * 0x9E3779B97F4A7C15u);
    // A 64-bit mix (splitmix64's finaliser), so close inputs give far-apart names.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    return bits ^ (bits >> 31);
}

// Creates a new file under a short random name in folder (".skfx-" and six
// letters or digits, so that a target name of any legal length still leaves
// room beside it), close-on-exec, so that a child process the host starts
// meanwhile does not inherit it, and with rw-rw-rw- less the umask, which the
// kernel applies: reading the umask is not safe while other threads run.
int CreateTemporary(int folder, std::string& name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::uint64_t kCount = sizeof kLetters - 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = RandomBits();
        name = ".skfx-";
        for (int i = 0; i < 6; ++i) {
            name.push_back(kLetters[bits % kCount]);
            bits /= kCount;
        }
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) return -1;
    }
    return -1;
}

} // namespace

bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& out)
{
    const int fd = OpenRegular(path, maxBytes);
    if (fd < 0) return false;
    std::string data;
    char buf[16384];
    bool ok = true;
    for (;;) {
        const long got = ReadSome(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0 || data.size() + static_cast<std::size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        data.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (ok) out.swap(data);
    return ok;
}

bool ReadRegularFileInPieces(const char* path, std::size_t pieceSize, std::size_t maxBytes,
                             const std::function<bool(const char*, std::size_t)>& sink)
{
    const int fd = OpenRegular(path, maxBytes);
    if (fd < 0 || pieceSize == 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::unique_ptr<char[]> piece(new char[pieceSize]);
    bool ok = true;
    std::size_t total = 0;
    for (;;) {
        const long got = ReadSome(fd, piece.get(), pieceSize);
        if (got == 0) break;
        total += static_cast<std::size_t>(got > 0 ? got : 0);
        // A file that grows past the limit while it is read fails as well.
        if (got < 0 || total > maxBytes) {
            ok = false;
            break;
        }
        if (!sink(piece.get(), static_cast<std::size_t>(got))) break;
    }
    ::close(fd);
    return ok;
}

bool WriteFileAtomically(const char* path, std::string_view content)
{
    if (!path || !*path) return false;
    std::string target;
    if (!ResolveLinks(path, target)) return false;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !Replaceable(target.c_str(), old)) return false;

    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return false;
    // The folder is opened first, for its flush after the rename: a folder
    // that cannot be opened (one the user may write but not read) is refused
    // while the old file is still in place, not found out after the rename.
    // Everything below goes through this descriptor, so the file written,
    // renamed and flushed is in the one folder even if it is moved meanwhile.
    const int folder = OpenFolder(folderPath.c_str());
    if (folder < 0) return false;

    std::string temp;
    const int fd = CreateTemporary(folder, temp);
    if (fd < 0) {
        ::close(folder);
        return false;
    }
    bool ok = WriteAll(fd, content.data(), content.size());
    if (exists) {
        // The replacement keeps the owner where the user may give it (only the
        // owner's own groups, or a privileged user), then the permissions,
        // which a change of owner could have cleared of set-id bits. A new
        // file keeps what the umask left of rw-rw-rw-.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The file is still the user's.
        }
        ok = (::fchmod(fd, old.st_mode & 07777) == 0) && ok;
    }
    // The content reaches the disk before the name points at it, so a crash
    // leaves the old file or the whole new one; a write-back error shows here.
    ok = ok && Flush(fd);
    // Linux releases the descriptor whatever close returns: never retried.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        ::close(folder);
        return false;
    }
    // The rename lasts only once the folder is flushed. If that fails, the new
    // content is in place but may not survive a crash, and the old content is
    // gone (the rename replaced it, and putting it back would need the same
    // flush): the save reports failure, so the user knows and saves again.
    ok = FlushFolder(folder);
    ::close(folder);
    return ok;
}

} // namespace Morvane
