/*
 * Bitmap controls that show the frame of a vertical strip that their value picks. The base control
 * draws that frame, the switch moves the value one frame forward per press and wraps to 0, and the
 * contact switch also drops back to 0 on release. Each click writes the value and then calls
 * MarkDirty(true), which asks for a redraw and, for a control bound to a parameter, sends the
 * value to the plug-in.
 */
#include "platform/igraphics/IBitmapControl.h"

#include "platform/igraphics/IGraphics.h"

IBitmapControl::IBitmapControl(int x, int y, const IBitmap& bitmap, int paramIdx, const IBlend& blend)
    : IControl(IRect(x, y, x + bitmap.W, y + bitmap.FrameHeight()), paramIdx, blend), mBitmap(bitmap)
{
}

IBitmapControl::IBitmapControl(const IRect& rect, const IBitmap& bitmap, int paramIdx, const IBlend& blend)
    : IControl(rect, paramIdx, blend), mBitmap(bitmap)
{
}

bool IBitmapControl::Render(IGraphics& g)
{
    const IBlend blend = DrawBlend();
    // Through DrawBlend, a greyed control draws its frame at the greyed weight.
    g.DrawBitmapFrame(mBitmap, mRect, CurrentFrame(), &blend);
    return true;
}

ISwitchControl::ISwitchControl(int x, int y, int paramIdx, const IBitmap& bitmap, const IBlend& blend)
    : IBitmapControl(x, y, bitmap, paramIdx, blend)
{
    // Set so that a switch takes presses even when it is bound to no parameter.
    mHandlesMouse = true;
}

double ISwitchControl::NextValue(double value, int frames)
{
    // With 3 frames the step is 0.5: 0 goes to 0.5, then 1.0, then 1.5, which is above 1.001 and
    // wraps to 0. The small margin keeps a value that lands just past 1 through rounding on the
    // last frame. With one frame the step is 1, so the value goes 0, 1, 0.
    double next = value + (frames > 1 ? 1.0 / (frames - 1) : 1.0);
    return next > 1.001 ? 0.0 : next;
}

void ISwitchControl::HandleMouseDown(int, int, const IMouseMod&)
{
    SetValue(NextValue(Value(), mBitmap.Frames()));
    MarkDirty(true);
}

IContactControl::IContactControl(int x, int y, int paramIdx, const IBitmap& bitmap, const IBlend& blend)
    : ISwitchControl(x, y, paramIdx, bitmap, blend)
{
}

void IContactControl::HandleMouseUp(int, int, const IMouseMod&)
{
    // The release reaches this control because it took the press, and the reset is sent to the
    // plug-in like any click.
    SetValue(0.0);
    MarkDirty(true);
}
