#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Morvane {

// Reads a regular file whole when it holds at most maxBytes; false for
// anything else (missing, a directory or device, too large, read error).
bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& out);

// Reads a regular file in bounded pieces, handing each to sink until sink
// returns false or the file ends. False when it cannot be opened or read.
bool ReadRegularFileInPieces(const char* path, std::size_t pieceSize,
                             const std::function<bool(const char*, std::size_t)>& sink);

// Writes content to a temporary file beside path, checks every write and the
// close, then renames it over path. On any failure the old file stays and the
// temporary file is removed.
bool WriteFileAtomically(const char* path, std::string_view content);

} // namespace Morvane
