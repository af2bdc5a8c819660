#pragma once

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"

// Draws the frame of its vertical strip that its value picks:
// floor((frames - 1) * value + 0.5), counted from 0 at the top.
class IBitmapControl : public IControl {
public:
    // The rectangle is one frame of the bitmap with its top-left corner at (x, y).
    IBitmapControl(int x, int y, const IBitmap& bitmap, int paramIdx = -1, const IBlend& blend = IBlend());
    IBitmapControl(const IRect& rect, const IBitmap& bitmap, int paramIdx = -1, const IBlend& blend = IBlend());

    bool Render(IGraphics& g) override;

    const IBitmap& Bitmap() const { return mBitmap; }
    int CurrentFrame() const { return mBitmap.FrameForValue(Value()); }

protected:
    IBitmap mBitmap;
};

// Each click adds 1 / (frames - 1) to the value and wraps to 0 above 1.001.
class ISwitchControl : public IBitmapControl {
public:
    ISwitchControl(int x, int y, int paramIdx, const IBitmap& bitmap, const IBlend& blend = IBlend());

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    // The switch's step: value + 1 / (frames - 1), 0 once above 1.001.
    static double NextValue(double value, int frames);
};

// A switch whose value drops back to 0 when the mouse button is released.
class IContactControl : public ISwitchControl {
public:
    IContactControl(int x, int y, int paramIdx, const IBitmap& bitmap, const IBlend& blend = IBlend());

    void HandleMouseUp(int x, int y, const IMouseMod& mod) override;
};
