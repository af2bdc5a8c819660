#pragma once

#include "platform/igraphics/IControl.h"

namespace Morvane {
class EnvFollower;
}

// One of the two eyes set into the About tab's logo: a triangle of its
// rectangle that glows red with the level follower's envelope of its channel
// (left eye: the lower-left half, right eye: the lower-right half).
class IMvVuEyeDrawer : public IControl {
public:
    IMvVuEyeDrawer(const IRect& rect, const Morvane::EnvFollower* follower, bool left);

    bool Render(IGraphics& g) override;

    // trunc(|level| x 255), kept within 0 ... 255 (NaN as 0).
    static int RedFor(double level);

private:
    const Morvane::EnvFollower* mFollower;
    bool mLeft;
};
