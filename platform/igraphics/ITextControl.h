#pragma once

#include "platform/igraphics/FixedText.h"
#include "platform/igraphics/IControl.h"

// Draws its text in its style inside its rectangle; nothing when the text is
// empty. The text lives in a fixed buffer that any thread may set.
class ITextControl : public IControl {
public:
    static constexpr std::size_t kTextSize = 256; // 255 characters

    ITextControl(const IRect& rect, const IText& style, const char* text = "");

    bool Render(IGraphics& g) override;

    void SetText(const char* text) { mTextBuffer.Set(text); }
    void FormatText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::size_t GetText(char* buf, std::size_t size) const { return mTextBuffer.Get(buf, size); }
    bool TextEquals(const char* text) const { return mTextBuffer.Equals(text); }
    // Sets the text and marks the control for redraw (without push) only when it
    // differs from the current one; true when it changed.
    bool SetTextIfChanged(const char* text);

private:
    Morvane::FixedText<kTextSize> mTextBuffer;
};

// A text bound to a parameter: the parameter's display text as the host shows
// it, followed by a blank and the parameter's label when showLabel is set and the
// display text is not a named text of the value.
class ICaptionControl : public ITextControl {
public:
    ICaptionControl(const IRect& rect, int paramIdx, const IText& style, bool showLabel = true);

    bool Render(IGraphics& g) override;

    bool ShowLabel() const { return mShowLabel; }
    void SetShowLabel(bool on) { mShowLabel = on; }
    // The caption for the current value (empty without a host).
    void CaptionText(char* buf, std::size_t size) const;

private:
    bool mShowLabel;
};
