/*
 * Turns a knob's parameter value into its caption text. FormatValue picks the mapping, the number
 * format and the suffix by display mode. Render refreshes the control's text from the current
 * value before every draw. Numbers go through FormatCaptionNumber, so their digits follow the C
 * locale, and the suffix is appended after the padded number.
 */
#include "editor/controls/IMvCaptionControl.h"

#include "editor/controls/CaptionNumber.h"
#include "platform/base/Clamp.h"

#include <cmath>
#include <cstdio>

namespace {

const char* TempoMultiplierName(int k)
{
    static constexpr const char* kNames[] = {"off",  "1/16x", "1/8x", "1/4x", "1/2x",
                                             "1.0x", "2.0x",  "4.0x", "8.0x", "16.0x"};
    // Indices outside 0 ... 9 fall back to "1.0x".
    return k >= 0 && k < 10 ? kNames[k] : "1.0x";
}

// printf "%<width>.<decimals>f" followed by suffix, in the C locale.
void FormatNumber(char* buf, std::size_t size, double v, int width, int decimals, const char* suffix)
{
    char number[400];
    Morvane::FormatCaptionNumber(number, sizeof number, v, width, decimals);
    std::snprintf(buf, size, "%s%s", number, suffix);
}

} // namespace

IMvCaptionControl::IMvCaptionControl(const IRect& rect, int paramIdx, const IText& style, int displayMode, double scale,
                                     double offset, const char* suffix)
    : ICaptionControl(rect, paramIdx, style, false), mMode(displayMode), mScale(scale), mOffset(offset)
{
    // The suffix is cut to 31 characters plus the terminator; a null suffix becomes empty.
    std::snprintf(mSuffix, sizeof mSuffix, "%s", suffix ? suffix : "");
}

void IMvCaptionControl::FormatValue(double v, char* buf, std::size_t size) const
{
    if (!buf || size == 0) return;
    switch (mMode) {
    // Zero, negative values and NaN fail v > 0 and so have no logarithm. For example, v = 0.5
    // gives 20 log10 0.5 = -6.02, shown as "-6.0dB".
    case 0:
        if (v > 0.0)
            FormatNumber(buf, size, 20.0 * std::log10(v), 3, 1, "dB");
        else
            std::snprintf(buf, size, "-oodB");
        break;
    case 1: FormatNumber(buf, size, 100.0 * v, 3, 1, "%"); break;
    case 2: FormatNumber(buf, size, 24.0 * v - 12.0, 4, 3, ""); break;
    case 3: FormatNumber(buf, size, 2.0 * v - 1.0, 4, 3, ""); break;
    case 4: FormatNumber(buf, size, v - 0.5, 4, 3, ""); break;
    case 5: FormatNumber(buf, size, v * mScale + mOffset, 4, 3, mSuffix); break;
    case 6: FormatNumber(buf, size, v * mScale + mOffset, 4, 1, mSuffix); break;
    case 7: FormatNumber(buf, size, (v - 0.5) * 2.0, 4, 3, ""); break;
    // Rounds 9 v to the nearest of the ten names. For example, v = 0.5 gives floor(5.0) = 5, which
    // is "1.0x", and v = 1 gives 9, which is "16.0x".
    case 8: std::snprintf(buf, size, "%s", TempoMultiplierName(Morvane::SafeToInt(std::floor(9.0 * v + 0.5)))); break;
    default: CaptionText(buf, size); break;
    }
}

bool IMvCaptionControl::Render(IGraphics& g)
{
    // kCaptionLength + 1 bytes, so every mode's caption is cut at 31 characters.
    char caption[kCaptionLength + 1];
    FormatValue(Value(), caption, sizeof caption);
    // The text is set before the base Render, so the drawn text is the one just formatted.
    SetText(caption);
    return ITextControl::Render(g);
}
