#pragma once

#include "platform/base/Clamp.h"
#include "platform/igraphics/BitmapCache.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A loaded bitmap: the shared decoded image of its id and the frame count that
// the request gave. Frames are stacked vertically, frame 0 on top.
struct IBitmap {
    std::shared_ptr<const Morvane::DecodedImage> image;
    int id = 0;
    int W = 0; // image width
    int H = 0; // image height, all frames
    int N = 1; // frame count as requested

    bool Valid() const { return image != nullptr; }

    // The frame count actually used: at least 1 and never more than the image has rows.
    int Frames() const { return H > 0 ? std::clamp(N, 1, H) : std::max(N, 1); }
    int FrameHeight() const { return H / Frames(); }

    // floor((frames - 1) * value + 0.5), kept inside the strip whatever the value.
    int FrameForValue(double value) const
    {
        const int frames = Frames();
        if (frames <= 1) return 0;
        const int frame = Morvane::SafeToInt(std::floor((frames - 1) * Morvane::NanToZero(value) + 0.5));
        return std::clamp(frame, 0, frames - 1);
    }
};
