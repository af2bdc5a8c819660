/*
 * Oscilloscope view. Over its background bitmap it draws two centre lines, one per channel, then
 * the input and/or output traces read from a ScopeRing, in one of three draw modes the scope
 * controller picks. The left channel is centred a quarter of the way down the inset area and the
 * right three quarters down, each swinging up to a quarter of the height. The mouse wheel forwards
 * zoom requests to the controller. With no controller or ring only the background and centre lines
 * are drawn.
 */
#include "editor/scope/IMvWaveDrawer.h"

#include "editor/interfaces/IScopeController.h"
#include "editor/scope/ScopeRing.h"
#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"

namespace Morvane {

namespace {

// Drawn at half weight on top of its own alpha.
constexpr IColor kCentreLine(127, 255, 255, 255);
constexpr double kCentreLineOpacity = 0.5;
// Colour for points flagged as gaps in modes 0 and 2.
constexpr IColor kGap(127, 63, 63, 63);

} // namespace

// Input and output each get a line colour and a darker fill colour, the fill used only by mode 1.
struct IMvWaveDrawer::TraceColours {
    IColor trace;
    IColor fill;
};

// Positive notches zoom in by that amount, and others zoom out by their magnitude, so zero sends
// Zoom(false, 0).
void ZoomByWheel(IScopeController* scope, double notches)
{
    if (!scope) return;
    if (notches > 0.0)
        scope->Zoom(true, notches);
    else
        scope->Zoom(false, -notches);
}

// An inset area 200 high gives mQuarter 50: centres at T+50 and T+150, each trace reaching ±50.
IMvWaveDrawer::IMvWaveDrawer(int x, int y, const IBitmap& bitmap, IScopeController* scope, const ScopeRing* ring)
    : IBitmapControl(x, y, bitmap), mDrawRect(mRect.Inset(kInset)), mQuarter(mDrawRect.H() / 4), mScope(scope),
      mRing(ring)
{
    mHandlesMouse = true;
}

void IMvWaveDrawer::HandleMouseWheel(int, int, const IMouseMod&, double notches)
{
    ZoomByWheel(mScope, notches);
}

bool IMvWaveDrawer::Render(IGraphics& g)
{
    // The background is drawn first so the lines and traces land on top of it.
    IBitmapControl::Render(g);
    const double left = mDrawRect.L, right = mDrawRect.R, top = mDrawRect.T;
    const IBlend half = IBlend::Weight(kCentreLineOpacity);
    g.DrawLine(kCentreLine, left, top + mQuarter, right, top + mQuarter, &half);
    g.DrawLine(kCentreLine, left, top + 3 * mQuarter, right, top + 3 * mQuarter, &half);
    if (!mScope || !mRing) return true;
    const int mode = mScope->DrawMode();
    if (mScope->ShowsInput()) DrawTrace(g, mode, true);
    if (mScope->ShowsOutput()) DrawTrace(g, mode, false);
    return true;
}

// Point i of the drawing is slot (write index + i) of the ring, so the oldest
// point, the one the audio thread writes next, is left out.
void IMvWaveDrawer::DrawTrace(IGraphics& g, int mode, bool input) const
{
    const TraceColours colours = input ? TraceColours{IColor(255, 127, 127, 127), IColor(255, 63, 63, 63)}
                                       : TraceColours{IColor(255, 255, 250, 250), IColor(255, 127, 127, 127)};
    const double left = mDrawRect.L, top = mDrawRect.T;
    const double centreL = top + mQuarter, centreR = top + 3 * mQuarter;
    const int count = mRing->PointCount();
    const int write = mRing->WriteIndex();
    // Starting at the centre line makes the first segment rise from the centre.
    double prevL = centreL, prevR = centreR;
    // One pixel column per point, from left + 1 onward.
    for (int i = 1; i < count; ++i) {
        const ScopePoint p = mRing->Point((write + i) % count);
        // Clamping keeps each channel inside its own half.
        const double vL = Clamp(input ? p.inputLeft : p.outputLeft, -1.0, 1.0) * mQuarter;
        const double vR = Clamp(input ? p.inputRight : p.outputRight, -1.0, 1.0) * mQuarter;
        const double x = left + i;
        const double yL = centreL - vL, yR = centreR - vR;
        const IColor& colour = p.gap ? kGap : colours.trace;
        // Mode 0 joins the previous y to this one, mode 1 fills from the centre and then draws
        // that same line in trace colours, and mode 2 draws a bar symmetric about the centre.
        // Other modes draw nothing.
        switch (mode) {
        case 0:
            g.DrawLine(colour, x, prevL, x, yL);
            g.DrawLine(colour, x, prevR, x, yR);
            break;
        case 1:
            g.DrawLine(colours.fill, x, centreL, x, yL);
            g.DrawLine(colours.fill, x, centreR, x, yR);
            g.DrawLine(colours.trace, x, prevL, x, yL);
            g.DrawLine(colours.trace, x, prevR, x, yR);
            break;
        case 2:
            g.DrawLine(colour, x, centreL + vL, x, centreL - vL);
            g.DrawLine(colour, x, centreR + vR, x, centreR - vR);
            break;
        default: break;
        }
        // Updated in every mode, so switching modes never leaves a stale previous point.
        prevL = yL;
        prevR = yR;
    }
}

} // namespace Morvane
