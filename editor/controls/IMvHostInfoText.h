#pragma once

#include "platform/igraphics/ITextControl.h"

namespace Morvane {
class ISkarnPlugin;
}

// The info display's line with the host's sample rate and tempo, brought up
// to date at every draw. Without a plug-in it only draws its text.
class IMvHostInfoText : public ITextControl {
public:
    static constexpr int kInfoLength = 127;

    IMvHostInfoText(const IRect& rect, const IText& style, Morvane::ISkarnPlugin* plugin);

    bool Render(IGraphics& g) override;

    // "SAMPLE RATE: %7.2f Hz    TEMPO: %7.3f BPM"; marks the control for redraw
    // only when the text changes.
    void SetInfo(double sampleRate, double tempo);

private:
    Morvane::ISkarnPlugin* mPlugin;
};
