/*
 * A contact button that opens the maker's web address and tries the short form only when the full
 * one is empty or fails to open.
 */
#include "editor/about/IMvUrlButton.h"

#include "platform/igraphics/IGraphics.h"

IMvUrlButton::IMvUrlButton(int x, int y, const IBitmap& bitmap, const char* primaryAddress, const char* fallbackAddress)
    : IContactControl(x, y, -1, bitmap), mPrimary(primaryAddress ? primaryAddress : ""),
      mFallback(fallbackAddress ? fallbackAddress : "")
{
}

void IMvUrlButton::HandleMouseDown(int, int, const IMouseMod&)
{
    SetValue(1.0);
    if (IGraphics* g = Graphics()) {
        const bool opened = !mPrimary.empty() && g->OpenWebAddress(mPrimary.c_str());
        if (!opened && !mFallback.empty()) g->OpenWebAddress(mFallback.c_str());
    }
    MarkDirty(false);
}
