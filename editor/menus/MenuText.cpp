/*
 * Text helpers for the menus: byte-limited UTF-8 trimming for face text, and cleaning of typed
 * program names, which ends in that same trimming.
 */
#include "editor/menus/MenuText.h"

#include <cstring>

namespace Morvane {

namespace {

bool IsContinuationByte(unsigned char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (c & 0xC0u) == 0x80u;
}

} // namespace

std::string Utf8Prefix(const char* text, std::size_t maxBytes)
{
    if (!text) return {};
    // Reads at most one byte past the limit, which is enough to tell whether the text fits,
    // without scanning the rest of a long string.
    std::size_t n = strnlen(text, maxBytes + 1);
    if (n <= maxBytes) return std::string(text, n);
    n = maxBytes;
    // Back off to the start of the sequence that the cut would split.
    while (n > 0 && IsContinuationByte(static_cast<unsigned char>(text[n]))) --n;
    return std::string(text, n);
}

std::string CleanTypedName(const char* typed)
{
    std::string kept;
    if (!typed) return kept;
    for (const char* p = typed; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Drops bytes below 0x20 and DEL; bytes from 0x80 up stay, so multibyte characters
        // survive.
        if (c < 0x20u || c == 0x7Fu) continue;
        kept.push_back(*p);
    }
    return Utf8Prefix(kept.c_str(), kMaxTypedNameBytes);
}

} // namespace Morvane
