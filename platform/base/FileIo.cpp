#include "platform/base/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Morvane {

namespace {

// O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
int OpenRegular(const char* path)
{
    if (!path || !*path) return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

} // namespace

bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& out)
{
    const int fd = OpenRegular(path);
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

bool ReadRegularFileInPieces(const char* path, std::size_t pieceSize,
                             const std::function<bool(const char*, std::size_t)>& sink)
{
    const int fd = OpenRegular(path);
    if (fd < 0 || pieceSize == 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::unique_ptr<char[]> piece(new char[pieceSize]);
    bool ok = true;
    for (;;) {
        const long got = ReadSome(fd, piece.get(), pieceSize);
        if (got == 0) break;
        if (got < 0) {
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
    std::string temp = std::string(path) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, content.data(), content.size());
    // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
    struct stat old {};
    const mode_t mode = ::stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644;
    ok = (::fchmod(fd, mode) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace Morvane
