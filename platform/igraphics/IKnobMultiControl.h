#pragma once

#include "platform/igraphics/IBitmapControl.h"

// A knob drawn from a strip of frames and turned by dragging: moving the mouse by
// the control's height (its width when horizontal) times the gearing sweeps the
// whole range. Up and right increase the value. The wheel moves it by 0.01 per
// notch, 0.001 with control held.
class IKnobMultiControl : public IBitmapControl {
public:
    static constexpr double kDefaultGearing = 4.0;

    IKnobMultiControl(int x, int y, int paramIdx, const IBitmap& bitmap, EDirection direction = EDirection::Vertical,
                      double gearing = kDefaultGearing);

    void HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void HandleMouseWheel(int x, int y, const IMouseMod& mod, double notches) override;

    EDirection Direction() const { return mDirection; }
    double Gearing() const { return mGearing; }

private:
    EDirection mDirection;
    double mGearing;
};
