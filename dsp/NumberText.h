#pragma once

#include <cstddef>
#include <string>

namespace Morvane {

// Number text for files and captions, always in the C locale whatever the
// host has set: a decimal point, never a comma.

// printf "%g".
std::string FormatG(double v);
// printf "%.<decimals>f" (decimals 0 ... 17); any magnitude, no fixed buffer.
std::string FormatFixed(double v, int decimals);

// Bounded forms into a caller's buffer (always terminated, cut to fit).
// Return the untruncated length, as snprintf does.
std::size_t FormatG(char* out, std::size_t outSize, double v);
std::size_t FormatFixed(char* out, std::size_t outSize, double v, int decimals);

// The leading-number grammar of atof: blanks, sign, digits, point, exponent
// (also hexadecimal, inf and nan). Nothing readable gives 0. When end is given
// it receives the position after the number (text itself when none was read).
double ParseDouble(const char* text, const char** end = nullptr);

} // namespace Morvane
