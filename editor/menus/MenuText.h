#pragma once

#include <cstddef>
#include <string>

namespace Morvane {

// The longest prefix of text that has at most maxBytes bytes and does not end
// inside a UTF-8 sequence.
std::string Utf8Prefix(const char* text, std::size_t maxBytes);

// A program name typed by the user, as data: control characters (C0 and DEL)
// are dropped and the rest is cut to 255 bytes on a character boundary.
std::string CleanTypedName(const char* typed);

inline constexpr std::size_t kMaxTypedNameBytes = 255;

} // namespace Morvane
