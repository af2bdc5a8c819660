#pragma once

#include <cstddef>

namespace Morvane {

// printf "%<width>.<decimals>f" in the C locale whatever the host has set,
// into a bounded buffer.
void FormatCaptionNumber(char* out, std::size_t size, double v, int width, int decimals);

} // namespace Morvane
