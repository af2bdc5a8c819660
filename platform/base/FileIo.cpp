#include "platform/base/FileIo.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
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

    // A short name in the target's folder, so that a target name of any legal
    // length still leaves room for it.
    const std::size_t slash = target.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".skfx-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, content.data(), content.size());
    // The replacement keeps the permissions and, where the user may give it,
    // the owner of the file it replaces; a new file gets rw-r--r--.
    ok = (::fchmod(fd, exists ? (old.st_mode & 07777) : 0644) == 0) && ok;
    if (exists && (::fchown(fd, old.st_uid, old.st_gid) != 0)) {
        // Only the owner's own groups or a privileged user can keep them; the
        // file is still the user's.
    }
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace Morvane
