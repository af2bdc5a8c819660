/*
 * Writes doubles with std::to_chars, which ignores the locale, into a stack buffer, then returns a
 * std::string of it or a copy cut to a caller's buffer with the full length reported. Parsing uses
 * strtod_l with a C locale made once, so a host's decimal comma never changes how files read.
 * DecimalsOfStep picks a decimal count that FormatValueWithDecimals then prints with.
 */
#include "platform/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Morvane {

namespace {

// Large enough for any double in fixed notation with 17 decimals.
constexpr std::size_t kMaxNumberText = 400;

std::size_t ToChars(char* buf, double v, std::chars_format fmt, int precision)
{
    auto res = std::to_chars(buf, buf + kMaxNumberText, v, fmt, precision);
    // A failed conversion gives length 0, so the caller gets empty text.
    return res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - buf) : 0;
}

std::size_t CopyBounded(char* out, std::size_t outSize, const char* text, std::size_t len)
{
    // A null out or an outSize of 0 copies nothing but still reports len, so a caller can measure
    // first; len 7 into outSize 4 copies three characters and returns 7.
    if (out && outSize > 0) {
        std::size_t n = std::min(len, outSize - 1);
        std::memcpy(out, text, n);
        out[n] = '\0';
    }
    return len;
}

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

std::string FormatG(double v)
{
    char buf[kMaxNumberText];
    return std::string(buf, ToChars(buf, v, std::chars_format::general, 6));
}

std::string FormatFixed(double v, int decimals)
{
    char buf[kMaxNumberText];
    return std::string(buf, ToChars(buf, v, std::chars_format::fixed, std::clamp(decimals, 0, 17)));
}

std::size_t FormatG(char* out, std::size_t outSize, double v)
{
    char buf[kMaxNumberText];
    return CopyBounded(out, outSize, buf, ToChars(buf, v, std::chars_format::general, 6));
}

std::size_t FormatFixed(char* out, std::size_t outSize, double v, int decimals)
{
    char buf[kMaxNumberText];
    std::size_t len = ToChars(buf, v, std::chars_format::fixed, std::clamp(decimals, 0, 17));
    return CopyBounded(out, outSize, buf, len);
}

int DecimalsOfStep(double step, int maxDecimals)
{
    double scaled = std::fabs(std::isnan(step) ? 0.0 : step);
    int decimals = 0;
    // A tolerance, because 0.1 and 0.001 have no exact binary form.
    while (decimals < maxDecimals) {
        const double whole = std::round(scaled);
        // The tolerance grows with the whole part. Step 0.25 gives 0.25, then 2.5, then 25, which
        // is whole, so 2 decimals; a NaN step reads as 0, whole at once, so 0.
        if (std::fabs(scaled - whole) <= 1e-12 * std::fmax(1.0, whole)) break;
        scaled *= 10.0;
        ++decimals;
    }
    return decimals;
}

std::size_t FormatValueWithDecimals(char* out, std::size_t outSize, double v, int decimals)
{
    const double shown = std::isnan(v) ? 0.0 : v;
    // Adding 0.0 turns the -0.0 that trunc gives for -0.7 into +0.0, so it shows as 0, not -0; 2.9
    // shows as 2.
    if (decimals <= 0) return FormatFixed(out, outSize, std::trunc(shown) + 0.0, 0);
    return FormatFixed(out, outSize, shown, decimals);
}

std::string FormatValueWithDecimals(double v, int decimals)
{
    const double shown = std::isnan(v) ? 0.0 : v;
    if (decimals <= 0) return FormatFixed(std::trunc(shown) + 0.0, 0);
    return FormatFixed(shown, decimals);
}

double ParseDouble(const char* text, const char** end)
{
    if (!text) {
        if (end) *end = text;
        return 0.0;
    }
    char* stop = nullptr;
    double v = strtod_l(text, &stop, CLocale());
    if (end) *end = stop;
    return v;
}

} // namespace Morvane
