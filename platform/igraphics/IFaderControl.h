#pragma once

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"

// A handle bitmap that slides along a track of len pixels. The handle's width
// (its height when vertical) is the headroom: the handle's near edge lies at
// value * (len - headroom) from the track's start (the left edge, or the bottom
// edge when vertical, where value 0 lies). A press puts the handle's centre under
// the mouse and a drag follows it; with onlyHandle, presses off the handle are
// ignored and a drag moves the handle by the mouse's movement.
class IFaderControl : public IControl {
public:
    IFaderControl(int x, int y, int len, int paramIdx, const IBitmap& handle,
                  EDirection direction = EDirection::Vertical, bool onlyHandle = false);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    void HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void HandleMouseUp(int x, int y, const IMouseMod& mod) override;
    void HandleMouseWheel(int x, int y, const IMouseMod& mod, double notches) override;
    bool Render(IGraphics& g) override;

    const IBitmap& Handle() const { return mHandle; }
    int Length() const { return mLength; }
    int Headroom() const { return mHeadroom; }
    // Where the handle is drawn for the current value.
    IRect HandleRect() const;
    // The value that puts the handle's centre at the mouse position.
    double ValueAt(int x, int y) const;

private:
    IBitmap mHandle;
    EDirection mDirection;
    int mLength;
    int mHeadroom;
    bool mOnlyHandle;
    bool mDragging = false;
};
