/*
 * Shows the larger output peak as a dB line. Render reads both peaks from the plug-in, and
 * ShowPeak picks the text and the colour from that peak.
 */
#include "editor/controls/IMvMaxLevelText.h"

#include "editor/controls/CaptionNumber.h"
#include "editor/interfaces/ISkarnPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr IColor kLevelColor(255, 127, 255, 255);
constexpr IColor kOverColor(255, 255, 0, 0);
} // namespace

IMvMaxLevelText::IMvMaxLevelText(const IRect& rect, const IText& style, Morvane::ISkarnPlugin* plugin)
    : ITextControl(rect, style, kSilentText), mPlugin(plugin)
{
}

void IMvMaxLevelText::ShowPeak(double peak)
{
    char text[128];
    // NaN fails both tests and shows as silence.
    if (peak > 0.0) {
        char db[64];
        // For example, a peak of 0.5 shows as "MAX LEVEL: -6.021 dB".
        Morvane::FormatCaptionNumber(db, sizeof db, 20.0 * std::log10(peak), 3, 3);
        std::snprintf(text, sizeof text, "MAX LEVEL: %s dB", db);
    } else {
        std::snprintf(text, sizeof text, "%s", kSilentText);
    }
    // A peak of exactly 1.0 (0 dB) keeps the normal colour; only values above 1.0 turn red.
    mText.color = peak > 1.0 ? kOverColor : kLevelColor;
    SetTextIfChanged(text);
}

bool IMvMaxLevelText::Render(IGraphics& g)
{
    if (mPlugin) ShowPeak(std::max(mPlugin->PeakLeft(), mPlugin->PeakRight()));
    return ITextControl::Render(g);
}
