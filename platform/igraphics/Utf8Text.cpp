#include "platform/igraphics/Utf8Text.h"

namespace Morvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool Between(unsigned char b, unsigned lo, unsigned hi)
{
    return b >= lo && b <= hi;
}

// The length of the well-formed character at p (the table of well-formed
// byte sequences of the Unicode standard), 0 when p does not begin one. The
// code point goes to cp.
int WellFormedAt(const unsigned char* p, char32_t& cp)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The range the second byte must lie in; later bytes are 80 ... BF. A NUL
    // ends the text, so a sequence cut off by it is never read past it.
    unsigned lo = 0x80, hi = 0xBF;
    int length = 0;
    if (Between(b0, 0xC2, 0xDF)) {
        length = 2;
    } else if (b0 == 0xE0) {
        length = 3;
        lo = 0xA0;
    } else if (Between(b0, 0xE1, 0xEC) || Between(b0, 0xEE, 0xEF)) {
        length = 3;
    } else if (b0 == 0xED) {
        length = 3;
        hi = 0x9F;
    } else if (b0 == 0xF0) {
        length = 4;
        lo = 0x90;
    } else if (Between(b0, 0xF1, 0xF3)) {
        length = 4;
    } else if (b0 == 0xF4) {
        length = 4;
        hi = 0x8F;
    } else {
        return 0;
    }
    if (!Between(p[1], lo, hi)) return 0;
    for (int i = 2; i < length; ++i)
        if (!Between(p[i], 0x80, 0xBF)) return 0;
    cp = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (int i = 1; i < length; ++i) cp = cp << 6 | (p[i] & 0x3F);
    return length;
}

bool IsNoncharacter(char32_t cp)
{
    return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Only U+FFFD is written at this length; longer characters are copied.
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool IsDrawableUtf8(const char* text)
{
    if (!text) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t cp = 0;
        const int length = WellFormedAt(p, cp);
        if (length == 0 || IsNoncharacter(cp)) return false;
        p += length;
    }
    return true;
}

std::string ToDrawableUtf8(const char* text)
{
    std::string out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t cp = 0;
        const int length = WellFormedAt(p, cp);
        if (length == 0) {
            Append(out, *p++);
        } else if (IsNoncharacter(cp)) {
            Append(out, kReplacement);
            p += length;
        } else {
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
            p += length;
        }
    }
    return out;
}

} // namespace Morvane
