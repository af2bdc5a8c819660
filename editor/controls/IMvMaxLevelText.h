#pragma once

#include "platform/igraphics/ITextControl.h"

namespace Morvane {
class ISkarnPlugin;
}

// The info display's line with the larger of the two output peaks in dB,
// light cyan, red once above 0 dB; brought up to date at every draw.
// Without a plug-in it only draws its text.
class IMvMaxLevelText : public ITextControl {
public:
    static constexpr const char* kSilentText = "MAX LEVEL: -oo dB";

    IMvMaxLevelText(const IRect& rect, const IText& style, Morvane::ISkarnPlugin* plugin);

    bool Render(IGraphics& g) override;

    // The text and colour for a peak (linear); marks the control for redraw
    // only when the text changes.
    void ShowPeak(double peak);

private:
    Morvane::ISkarnPlugin* mPlugin;
};
