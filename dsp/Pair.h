#pragma once

#include "platform/dspfilters/Pair.h"

// The units use the filter layer's pair of lanes under their own namespace.
namespace Morvane {
using Dsp::AbsPair;
using Dsp::Both;
using Dsp::ClampPair;
using Dsp::LoadPair;
using Dsp::MaxPair;
using Dsp::MinPair;
using Dsp::Pair;
using Dsp::PairMask;
using Dsp::Select;
using Dsp::StorePair;
} // namespace Morvane
