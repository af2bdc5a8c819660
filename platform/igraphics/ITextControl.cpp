/*
 * Provides two text controls: a plain one that draws its stored text into its rectangle, and a
 * caption that rebuilds its text from the host's display text for a parameter on every draw.
 */
#include "platform/igraphics/ITextControl.h"

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsHost.h"

#include <cstdarg>
#include <cstdio>

// The style is copied into the control's text record.
ITextControl::ITextControl(const IRect& rect, const IText& style, const char* text) : IControl(rect), mTextBuffer(text)
{
    mText = style;
}

void ITextControl::FormatText(const char* format, ...)
{
    char local[kTextSize];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts output longer than kTextSize - 1 characters.
    std::vsnprintf(local, sizeof local, format, args);
    va_end(args);
    mTextBuffer.Set(local);
}

bool ITextControl::SetTextIfChanged(const char* text)
{
    // Unchanged text returns false without marking, which spares a redraw.
    if (mTextBuffer.Equals(text)) return false;
    // Text first, then the mark: a redraw that the mark triggers on another
    // thread must find the new text, never the old one.
    mTextBuffer.Set(text);
    MarkDirty(false);
    return true;
}

bool ITextControl::Render(IGraphics& g)
{
    char text[kTextSize];
    // Empty text draws nothing but still reports success.
    if (GetText(text, sizeof text) == 0) return true;
    g.DrawText(mText, text, mRect);
    return true;
}

ICaptionControl::ICaptionControl(const IRect& rect, int paramIdx, const IText& style, bool showLabel)
    : ITextControl(rect, style), mShowLabel(showLabel)
{
    mParamIdx = paramIdx;
}

void ICaptionControl::CaptionText(char* buf, std::size_t size) const
{
    if (!buf || size == 0) return;
    buf[0] = '\0';
    const IGraphicsHost* host = Host();
    // With no host or no parameter, the caption stays empty.
    if (!host || mParamIdx < 0) return;
    char display[kTextSize] = {};
    const bool named = host->GetParamDisplayText(mParamIdx, display, sizeof display);
    char label[kTextSize] = {};
    // The label is fetched only when it is wanted and the display text is not a named one.
    // Example: display "440.0" with label "Hz" gives "440.0 Hz", while a named "Off" stays alone.
    if (mShowLabel && !named) host->GetParamLabel(mParamIdx, label, sizeof label);
    if (label[0])
        std::snprintf(buf, size, "%s %s", display, label);
    else
        std::snprintf(buf, size, "%s", display);
}

bool ICaptionControl::Render(IGraphics& g)
{
    char caption[kTextSize];
    CaptionText(caption, sizeof caption);
    // The caption is stored through SetText so that the base Render draws it, which makes it
    // follow the host value at each draw.
    SetText(caption);
    return ITextControl::Render(g);
}
