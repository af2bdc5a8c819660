/*
 * Converts between UTF-8 and UTF-16 one code point at a time through DecodeUtf8 and EncodeUtf8. It
 * writes only whole code points that fit before the terminator, and it copies narrow strings into
 * zero-padded fixed fields.
 */
#include "platform/vst3/Vst3Strings.h"

#include <cstdint>
#include <cstring>

namespace Steinberg {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from UTF-8; advances p. Overlong forms, surrogates and
// truncated sequences give the replacement character.
char32_t DecodeUtf8(const unsigned char*& p)
{
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else
        return kReplacement;
    for (int i = 0; i < extra; ++i) {
        // A missing continuation byte is not consumed, so it is read again as the next lead byte.
        // A terminator fails this test, so decoding never passes the end of the string.
        if ((*p & 0xC0) != 0x80) return kReplacement;
        // Example: C3 A9 starts with cp 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    // An overlong form stays below its minimum; for example, C0 80 decodes to 0, which is below
    // 0x80, and gives U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

std::size_t EncodeUtf8(char32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

} // namespace

void Utf8ToUtf16(const char* in, char16* out, std::size_t outChars)
{
    if (!out || outChars == 0) return;
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in ? in : "");
    while (*p) {
        const char32_t cp = DecodeUtf8(p);
        const std::size_t units = cp >= 0x10000 ? 2 : 1;
        // One unit is kept for the terminator, and a pair that would not fit whole is dropped, so
        // with outChars 128 at most 127 units are written and never half a pair.
        if (n + units >= outChars) break;
        if (units == 2) {
            const char32_t v = cp - 0x10000;
            // Example: U+1F600 gives v = 0xF600, so the units are 0xD83D and 0xDE00.
            out[n++] = static_cast<char16>(0xD800 + (v >> 10));
            out[n++] = static_cast<char16>(0xDC00 + (v & 0x3FF));
        } else {
            out[n++] = static_cast<char16>(cp);
        }
    }
    out[n] = 0;
}

void Utf16ToUtf8(const char16* in, std::size_t inChars, char* out, std::size_t outSize)
{
    if (!out || outSize == 0) return;
    std::size_t n = 0;
    for (std::size_t i = 0; in && i < inChars && in[i]; ++i) {
        char32_t cp = static_cast<char16_t>(in[i]);
        // A high surrogate is combined only when a low one follows within inChars; any other
        // surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < inChars && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(in[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        char encoded[4];
        const std::size_t length = EncodeUtf8(cp, encoded);
        // A code point whose bytes would not fit ends the output, so the text is cut on a
        // character boundary with room left for the terminator.
        if (n + length >= outSize) break;
        std::memcpy(out + n, encoded, length);
        n += length;
    }
    out[n] = '\0';
}

void CopyToField(char8* field, std::size_t fieldSize, const char* text)
{
    if (!field || fieldSize == 0) return;
    // The field is zeroed first and at most fieldSize - 1 bytes are copied, so the last byte is
    // always zero. A null text leaves the field all zeros.
    std::memset(field, 0, fieldSize);
    if (!text) return;
    const std::size_t length = std::strlen(text);
    std::memcpy(field, text, length < fieldSize - 1 ? length : fieldSize - 1);
}

} // namespace Steinberg
