#pragma once

#include "pluginterfaces/base/funknown.h"

namespace SkarnTest {

// queryInterface of a host-side object that offers one interface I besides
// FUnknown and counts no references.
template <typename T, typename I>
Steinberg::tresult AnswerInterface(T* self, const Steinberg::TUID iid, void** obj)
{
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(iid, I::iid)) {
        *obj = static_cast<I*>(self);
        return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

} // namespace SkarnTest
