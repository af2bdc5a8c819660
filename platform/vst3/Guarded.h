#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Morvane {

// Runs the body of a VST 3 entry point: an exception becomes kInternalError,
// so none crosses into the host.
template <typename F>
Steinberg::tresult Guarded(F&& f)
{
    try {
        return f();
    } catch (...) {
        return Steinberg::kInternalError;
    }
}

} // namespace Morvane
