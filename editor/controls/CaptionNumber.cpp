/*
 * Builds the number's fixed-point text with FormatFixed, then pads it on the left to the width and
 * cuts it to size.
 */
#include "editor/controls/CaptionNumber.h"

#include "platform/base/NumberText.h"

#include <cstdio>

namespace Morvane {

void FormatCaptionNumber(char* out, std::size_t size, double v, int width, int decimals)
{
    if (!out || size == 0) return;
    char number[400];
    FormatFixed(number, sizeof number, v, decimals);
    std::snprintf(out, size, "%*s", width, number);
}

} // namespace Morvane
