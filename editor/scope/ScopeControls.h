#pragma once

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/ITextControl.h"

namespace Morvane {
class IScopeController;
}

// Freezes the scope picture while audio goes on; unfreezing leaves a gap.
class IMvFreezeButton : public ISwitchControl {
public:
    IMvFreezeButton(int x, int y, const IBitmap& bitmap, Morvane::IScopeController* scope);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    bool Frozen() const { return mFrozen; }

private:
    Morvane::IScopeController* mScope;
    bool mFrozen = false;
};

// The scope zoom's minus or plus button: 10 % a click, 40 % with the right
// button.
class IMvZoomSwitch : public IContactControl {
public:
    IMvZoomSwitch(int x, int y, const IBitmap& bitmap, Morvane::IScopeController* scope, bool zoomOut);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    Morvane::IScopeController* mScope;
    bool mZoomOut;
};

// The zoom in percent; the wheel over it zooms like the wheel over the display.
class IZoomTextControl : public ITextControl {
public:
    IZoomTextControl(const IRect& rect, const IText& style, Morvane::IScopeController* scope);

    void HandleMouseWheel(int x, int y, const IMouseMod& mod, double notches) override;
    // The zoom as "%3.0f %%" (" 90 %", "140 %"); redraws only when the text
    // changes. Any number fits the bounded text.
    void ShowZoom(double percent);

private:
    Morvane::IScopeController* mScope;
};

namespace Morvane {

// Switches the input (target 1) or output (target 2) trace on and off.
class IMvScopeWaveSwitch : public ISwitchControl {
public:
    static constexpr int kInput = 1;
    static constexpr int kOutput = 2;

    IMvScopeWaveSwitch(int x, int y, const IBitmap& bitmap, IScopeController* scope, int target);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    int Target() const { return mTarget; }

private:
    IScopeController* mScope;
    int mTarget;
};

// Cycles the scope's draw modes: connected curve, filled, bars.
class IMvDrawModeButton : public ISwitchControl {
public:
    IMvDrawModeButton(int x, int y, const IBitmap& bitmap, IScopeController* scope);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    IScopeController* mScope;
};

} // namespace Morvane
