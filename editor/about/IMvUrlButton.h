#pragma once

#include "platform/igraphics/IBitmapControl.h"

#include <string>

// Opens the maker's web address in the desktop's browser, or its short form
// when the full one cannot be opened. Never waits for the browser.
class IMvUrlButton : public IContactControl {
public:
    IMvUrlButton(int x, int y, const IBitmap& bitmap, const char* primaryAddress, const char* fallbackAddress);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    const std::string& PrimaryAddress() const { return mPrimary; }
    const std::string& FallbackAddress() const { return mFallback; }

private:
    std::string mPrimary;
    std::string mFallback;
};
