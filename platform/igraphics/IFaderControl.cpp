/*
 * A slider whose rectangle spans len pixels along its direction and one handle across it.
 * HandleRect and ValueAt convert between the value and pixel positions over a travel of len minus
 * the headroom. The mouse handlers keep a dragging flag from press to release, so drags move the
 * handle only after an accepted press. Every change is clamped by SetValue and pushed to the
 * plug-in through MarkDirty(true).
 */
#include "platform/igraphics/IFaderControl.h"

#include "platform/igraphics/IGraphics.h"

namespace {

IRect FaderRect(int x, int y, int len, const IBitmap& handle, EDirection direction)
{
    // When vertical, the rectangle is the handle's width by len pixels; when horizontal, it is len
    // pixels by one frame of the handle.
    return direction == EDirection::Vertical ? IRect(x, y, x + handle.W, y + len)
                                             : IRect(x, y, x + len, y + handle.FrameHeight());
}

} // namespace

IFaderControl::IFaderControl(int x, int y, int len, int paramIdx, const IBitmap& handle, EDirection direction,
                             bool onlyHandle)
    : IControl(FaderRect(x, y, len, handle, direction), paramIdx), mHandle(handle), mDirection(direction), mLength(len),
      mHeadroom(direction == EDirection::Vertical ? handle.FrameHeight() : handle.W), mOnlyHandle(onlyHandle)
{
    mHandlesMouse = true;
}

IRect IFaderControl::HandleRect() const
{
    // Example, vertical with len 100, headroom 20 and bottom 200: the travel is 80, so value 0.5
    // gives an offset of 40 and a top of 200 - 20 - 40 = 140, and the handle covers 140 to 160.
    // The offset is truncated toward zero.
    const int travel = mLength - mHeadroom;
    const int offset = static_cast<int>(Value() * travel);
    if (mDirection == EDirection::Vertical) {
        const int top = mRect.B - mHeadroom - offset;
        return IRect(mRect.L, top, mRect.L + mHandle.W, top + mHeadroom);
    }
    const int left = mRect.L + offset;
    return IRect(left, mRect.T, left + mHeadroom, mRect.T + mHandle.FrameHeight());
}

double IFaderControl::ValueAt(int x, int y) const
{
    const double travel = mLength - mHeadroom;
    // A handle as long as the track (travel 0 or less) gives 0 instead of dividing by zero.
    if (travel <= 0.0) return 0.0;
    const double half = mHeadroom / 2.0;
    // The inverse of HandleRect, measured from the handle's centre: in the example above, y 150
    // gives (200 - 10 - 150) / 80 = 0.5. Positions past either end give values outside 0 to 1,
    // which SetValue clamps.
    if (mDirection == EDirection::Vertical) return (mRect.B - half - y) / travel;
    return (x - mRect.L - half) / travel;
}

void IFaderControl::HandleMouseDown(int x, int y, const IMouseMod&)
{
    if (mOnlyHandle) {
        // In handle-only mode a press sets no value; it only decides whether the drags that follow
        // will move the handle.
        mDragging = HandleRect().Contains(x, y);
        return;
    }
    mDragging = true;
    SetValue(ValueAt(x, y));
    MarkDirty(true);
}

void IFaderControl::HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod&)
{
    if (!mDragging) return;
    const double travel = mLength - mHeadroom;
    if (mOnlyHandle) {
        if (travel <= 0.0) return;
        // Screen y grows downward, so moving up (a negative dY) raises the value. With a travel of
        // 80, moving 8 pixels adds 0.1.
        const int moved = mDirection == EDirection::Vertical ? -dY : dX;
        SetValue(Value() + moved / travel);
    } else {
        SetValue(ValueAt(x, y));
    }
    MarkDirty(true);
}

void IFaderControl::HandleMouseUp(int, int, const IMouseMod&)
{
    // No MarkDirty here, because a release does not change the value.
    mDragging = false;
}

void IFaderControl::HandleMouseWheel(int, int, const IMouseMod& mod, double notches)
{
    // With control held, each notch moves the value by 0.001 instead of 0.01; negative notches
    // lower it.
    SetValue(Value() + (mod.C ? 0.001 : 0.01) * notches);
    MarkDirty(true);
}

bool IFaderControl::Render(IGraphics& g)
{
    const IBlend blend = DrawBlend();
    // Only frame 0 of the handle is drawn; the track itself is not drawn.
    g.DrawBitmapFrame(mHandle, HandleRect(), 0, &blend);
    return true;
}
