/*
 * Turns drag and wheel movement into value changes for a knob drawn from a bitmap strip, marking
 * the knob dirty after each change.
 */
#include "platform/igraphics/IKnobMultiControl.h"

// A gearing of zero or less falls back to kDefaultGearing, which keeps the drag divisor above
// zero.
IKnobMultiControl::IKnobMultiControl(int x, int y, int paramIdx, const IBitmap& bitmap, EDirection direction,
                                     double gearing)
    : IBitmapControl(x, y, bitmap, paramIdx), mDirection(direction), mGearing(gearing > 0.0 ? gearing : kDefaultGearing)
{
    mHandlesMouse = true;
}

void IKnobMultiControl::HandleMouseDrag(int, int, int dX, int dY, const IMouseMod&)
{
    const bool vertical = mDirection == EDirection::Vertical;
    const int span = vertical ? mRect.H() : mRect.W();
    // Screen y grows downward, so dY is negated to make an upward drag positive.
    const int moved = vertical ? -dY : dX;
    if (moved == 0) return;
    // Example: with the knob 50 pixels tall and gearing 4, a 10-pixel drag up adds 10 / (50 * 4) =
    // 0.05. A zero span counts as 1.
    SetValue(Value() + static_cast<double>(moved) / (static_cast<double>(span > 0 ? span : 1) * mGearing));
    MarkDirty(true);
}

void IKnobMultiControl::HandleMouseWheel(int, int, const IMouseMod& mod, double notches)
{
    // Notches may be fractional; holding control gives the finer step.
    SetValue(Value() + (mod.C ? 0.001 : 0.01) * notches);
    MarkDirty(true);
}
