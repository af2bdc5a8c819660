#pragma once

#include "dsp/DistortionChain.h"
#include "editor/curve/PreviewTrace.h"

namespace Morvane {

// The four preview traces that the preview chain fills and the two curve
// editors draw: the current curve, one sine period through it, the dynamic
// shaper's transfer and one sine period through the shaper.
struct CurvePreviews {
    PreviewTrace curve{DistortionChain::kCurvePreviewPoints};
    PreviewTrace curveSignal{DistortionChain::kSignalPreviewPoints};
    PreviewTrace shaper{DistortionChain::kShaperPreviewPoints};
    PreviewTrace shaperSignal{DistortionChain::kSignalPreviewPoints};
};

} // namespace Morvane
