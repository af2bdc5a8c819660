#pragma once

#include "platform/dspfilters/Biquad.h"
#include "platform/dspfilters/Params.h"

#include <complex>

namespace Dsp {

// Sections of a filter, to run in place (see Filter::GetSteadySections).
struct SteadySections {
    StereoSection<DirectFormII>* sections = nullptr;
    int count = 0;
};

// A multi-channel filter processing doubles in place, seen through its
// parameter array. Owners hold filters through this interface.
class Filter {
public:
    virtual ~Filter() = default;

    virtual int getNumParams() const = 0;
    virtual ParamInfo getParamInfo(int index) const = 0;
    // The parameters last set (for a smoothed design: the target of a glide).
    virtual Params getParams() const = 0;
    virtual void setParams(const Params& parameters) = 0;
    virtual int getNumChannels() const = 0;
    // Clears the memory of every channel; coefficients and glides stay.
    virtual void reset() = 0;
    // Filters channels[0 ... getNumChannels()-1][0 ... numSamples-1] in place.
    virtual void process(int numSamples, double* const* channels) = 0;
    // Response of the coefficients in force now, cycles per sample.
    virtual std::complex<double> response(double normalizedFrequency) const = 0;
    // The values in force now (part-way through a glide on a smoothed
    // design), the samples left of that glide and the stored glide length.
    virtual Params getCurrentParams() const { return getParams(); }
    virtual int getRemainingTransition() const { return 0; }
    virtual int getTransitionLength() const { return 0; }
    // Smoothed designs: the glide length for later settings, and the
    // remaining length of a glide in progress. Plain designs ignore it.
    virtual void SetTransitionLength(int samples) = 0;

    // For an owner that runs filters side by side in one loop of its own: a
    // two-channel direct form II design that no glide moves gives its
    // sections in force, to run in place; any other gives none (count 0).
    virtual SteadySections GetSteadySections() { return {}; }

    // Every parameter at its default.
    Params getDefaultParams() const;
    // Index of the last parameter of that kind (scanning from the end), or -1.
    int findParamId(ParamId id) const;
    // Sets the whole array with one entry replaced (ignored for index < 0).
    void setParam(int index, double nativeValue);
};

} // namespace Dsp
