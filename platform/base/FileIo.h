#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Morvane {

// The largest text file (program, curve) that is read: far beyond any real
// one, small enough to be read at once.
inline constexpr std::size_t kLargestTextFile = 4 * 1024 * 1024;

// Reads a regular file whole when it holds at most maxBytes; false for
// anything else (missing, a directory or device, too large, read error). A
// file that is too large is refused before any of it is read.
bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& out);

// Reads a regular file of at most maxBytes in bounded pieces, handing each to
// sink until sink returns false or the file ends. False when it cannot be
// opened or read, or is larger (refused before any of it is read).
bool ReadRegularFileInPieces(const char* path, std::size_t pieceSize, std::size_t maxBytes,
                             const std::function<bool(const char*, std::size_t)>& sink);

// Writes content to a new temporary file beside path (close-on-exec, created
// with rw-rw-rw- less the umask), checks every write, flushes it to the disk
// and closes it, renames it over path and flushes the folder, so that after a
// crash path holds the old file or the whole new one. A replaced file keeps
// its permissions and, where the user may give it, its owner. A symbolic link
// is written through: the file it names is replaced and the link stays. An
// existing target that is not a regular file, or that the user may not write
// (see FileIo.cpp for how that is judged), is refused, as is a folder that
// cannot be opened for its flush. On any failure or refusal before the rename
// the result is false, the old file stays and the temporary file is removed.
// A folder flush that fails after the rename gives false as well: the new
// content is then in place but not known to last.
bool WriteFileAtomically(const char* path, std::string_view content);

} // namespace Morvane
