#pragma once

#include "platform/iplug/IPlugVST3.h"
#include "plugin/SkarnFx.h"

#include <memory>

namespace SkarnTest {

// The plug-in core in its VST 3 adapter, as the module makes an instance. The
// adapter is reference counted: its last release deletes it with the core.
inline IPlugVST3* NewSkarnFxVst3()
{
    return new IPlugVST3(std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST3}));
}

inline SkarnFx& CoreOf(IPlugVST3& vst)
{
    return static_cast<SkarnFx&>(vst.Plug());
}

} // namespace SkarnTest
