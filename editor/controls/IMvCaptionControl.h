#pragma once

#include "platform/igraphics/ITextControl.h"

#include <cstddef>

// The value caption under a knob: the bound parameter's value (0 ... 1)
// formatted in one of nine display modes, at most 31 characters.
//   0 "%3.1fdB" of 20 log10 v ("-oodB" at 0)   1 "%3.1f%%" of 100 v
//   2 "%4.3f" of 24 v - 12                     3 "%4.3f" of 2 v - 1
//   4 "%4.3f" of v - 0.5                       5 "%4.3f" of v scale + offset, suffix
//   6 "%4.1f" of v scale + offset, suffix      7 "%4.3f" of (v - 0.5) 2
//   8 the tempo multiplier name of floor(9 v + 0.5)
// Any other mode shows the framework caption.
class IMvCaptionControl : public ICaptionControl {
public:
    static constexpr std::size_t kCaptionLength = 31;
    static constexpr std::size_t kSuffixSize = 32;

    IMvCaptionControl(const IRect& rect, int paramIdx, const IText& style, int displayMode, double scale = 1.0,
                      double offset = 0.0, const char* suffix = "");

    bool Render(IGraphics& g) override;

    // The caption for a parameter value in this control's mode.
    void FormatValue(double v, char* buf, std::size_t size) const;

    int DisplayMode() const { return mMode; }

private:
    int mMode;
    double mScale;
    double mOffset;
    char mSuffix[kSuffixSize];
};
