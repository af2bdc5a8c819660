/*
 * Draws a filled triangle whose red brightness follows one channel of the level follower's
 * envelope, read afresh on every render.
 */
#include "editor/about/IMvVuEyeDrawer.h"

#include "dsp/EnvFollower.h"
#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"

#include <cmath>

IMvVuEyeDrawer::IMvVuEyeDrawer(const IRect& rect, const Morvane::EnvFollower* follower, bool left)
    : IControl(rect), mFollower(follower), mLeft(left)
{
}

int IMvVuEyeDrawer::RedFor(double level)
{
    // Example: a level of -0.5 gives 0.5 x 255 = 127.5, which becomes 127; a level of 1.7 clamps
    // to 1.0 and gives 255.
    return Morvane::SafeToInt(Morvane::Clamp(std::fabs(level), 0.0, 1.0) * 255.0);
}

bool IMvVuEyeDrawer::Render(IGraphics& g)
{
    double level = 0.0;
    // The envelope is read as a single atomic value with relaxed ordering. With no follower the
    // level stays 0, so the eye draws black.
    if (mFollower) {
        const auto& envelope = mLeft ? mFollower->envelopeLeft : mFollower->envelopeRight;
        level = envelope.load(std::memory_order_relaxed);
    }
    const IColor colour(255, RedFor(level), 0, 0);
    const IRect& r = mRect;
    // Both triangles share the bottom edge of the rectangle, and the eyes mirror each other around
    // it.
    if (mLeft)
        g.FillTriangle(colour, r.L, r.T, r.L, r.B, r.R, r.B);
    else
        g.FillTriangle(colour, r.L, r.B, r.R, r.B, r.R, r.T);
    return true;
}
