#pragma once

// Filter designs for the effect units, in namespace Dsp.
//
//   Dsp::Filter                 the interface owners hold: getNumParams,
//                               getParamInfo(i), getParams, setParams, reset,
//                               process(n, channels), response(f),
//                               getCurrentParams, getRemainingTransition,
//                               getTransitionLength, SetTransitionLength(n);
//                               helpers findParamId, getDefaultParams, setParam.
//   Dsp::FilterDesign<D, C, S>  design D, C channels, state S: settings apply
//                               at once.
//   Dsp::SmoothedFilterDesign<D, C, S>(transition)
//                               the first setting applies at once, later ones
//                               glide linearly over the transition length.
//   S: Dsp::DirectFormI (input and output history) or Dsp::DirectFormII
//      (transposed: partial sums), both safe under per-sample glides.
//   D, with its parameter order (index 0 is always the sample rate):
//     Dsp::RBJ::Design::LowPass, HighPass          rate, frequency, Q
//     Dsp::RBJ::Design::BandPass1, BandStop        rate, frequency, octaves
//     Dsp::Butterworth::Design::LowPass<N>, HighPass<N>
//                                                  rate, order, frequency
//     Dsp::Butterworth::Design::BandPass<N>, BandStop<N>
//                                                  rate, order, frequency, width Hz
//     Dsp::Butterworth::Design::LowShelf<N>, HighShelf<N>
//                                                  rate, order, frequency, gain dB
//     Dsp::Butterworth::Design::BandShelf<N>       rate, order, frequency, width Hz, gain dB
//     Dsp::ChebyshevI::Design::LowPass<N>, HighPass<N>
//                                                  rate, order, frequency, ripple dB
//     Dsp::Bessel::Design::LowPass<N>, HighPass<N> rate, order, frequency
//   N is the maximum order; the order parameter picks 1 ... N (truncated).
//
// Every design clamps frequencies into [1e-5, 0.4999] x rate and band edges
// into the same range with a minimum width, so any parameter values, NaN
// included, give finite and stable sections.
//
// Example:
//   Dsp::SmoothedFilterDesign<Dsp::ChebyshevI::Design::LowPass<4>, 2, Dsp::DirectFormII> f(512);
//   Dsp::Params p = f.getParams();
//   p[f.findParamId(Dsp::kParamFrequency)] = 1000.0;
//   f.setParams(p);                       // first setting: at once
//   double* ch[2] = {left, right};
//   f.process(n, ch);

#include "platform/dspfilters/Bessel.h"
#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Butterworth.h"
#include "platform/dspfilters/ChebyshevI.h"
#include "platform/dspfilters/Filter.h"
#include "platform/dspfilters/FilterDesign.h"
#include "platform/dspfilters/Params.h"
#include "platform/dspfilters/RBJ.h"
