#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {

class IScopeController;
class ScopeRing;
struct ScopePoint;

// The scope display: the ring of input and output points as two lanes, left
// channel above, right channel below, one pixel column per point from the
// oldest to the newest. The ring is read while the audio thread writes it;
// every value is read whole and kept within the lane before it becomes a
// pixel, a non-finite one drawn as 0.
class IMvWaveDrawer : public IBitmapControl {
public:
    static constexpr int kInset = 5;

    IMvWaveDrawer(int x, int y, const IBitmap& bitmap, IScopeController* scope, const ScopeRing* ring);

    // Zooms in by 10 % per notch up, out per notch down.
    void HandleMouseWheel(int x, int y, const IMouseMod& mod, double notches) override;
    bool Render(IGraphics& g) override;

    const IRect& DrawRect() const { return mDrawRect; }
    // A quarter of the draw rectangle's height: half a lane.
    double LaneHalfHeight() const { return mQuarter; }

private:
    struct TraceColours;
    void DrawTrace(IGraphics& g, int mode, bool input) const;

    IRect mDrawRect;
    double mQuarter;
    IScopeController* mScope;
    const ScopeRing* mRing;
};

// Wheel notches over the scope's display or zoom text: 10 % per notch.
void ZoomByWheel(IScopeController* scope, double notches);

} // namespace Morvane
