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

// The decimals a parameter value is shown with: as many as its step needs,
// at most maxDecimals (0.001 -> 3, 0.25 -> 2, 1 -> 0).
int DecimalsOfStep(double step, int maxDecimals = 6);
// A parameter value with that many decimals; whole-number values are cut, not
// rounded, as the stepped settings are. NaN shows as 0.
std::size_t FormatValueWithDecimals(char* out, std::size_t outSize, double v, int decimals);
std::string FormatValueWithDecimals(double v, int decimals);

// The leading-number grammar of atof: blanks, sign, digits, point, exponent
// (also hexadecimal, inf and nan). Nothing readable gives 0. When end is given
// it receives the position after the number (text itself when none was read).
double ParseDouble(const char* text, const char** end = nullptr);

} // namespace Morvane
