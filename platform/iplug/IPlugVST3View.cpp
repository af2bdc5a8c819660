/*
 * Implements the VST 3 editor view. Create admits at most one view per instance through a set
 * guarded by a mutex; the constructor holds a reference to the edit controller and routes the
 * window's idle calls to the plug-in; the destructor undoes all of this. The host hands over its
 * IPlugFrame through setFrame before attached. attached asks that frame for its Linux::IRunLoop,
 * wraps it in an IPlugVST3RunLoop and opens the window on it. removed and the destructor close the
 * window before they drop that run loop. Reference counting is atomic, and the view deletes itself
 * when the count reaches zero.
 */
#include "platform/iplug/IPlugVST3View.h"

#include "platform/iplug/IPlugVST3.h"
#include "platform/iplug/IPlugVST3RunLoop.h"
#include "platform/vst3/Guarded.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

using namespace Steinberg;
using Morvane::Guarded;

namespace {

// The instances that have a view, so that each has one at most.
std::mutex gViewsMutex;
// Keyed by the instance's IPlugBase address. An entry is erased by the destructor, or by Create
// when construction throws.
std::set<const IPlugBase*> gViews;

} // namespace

IPlugVST3View* IPlugVST3View::Create(IPlugVST3& plug)
{
    if (!plug.Plug().GetGraphicsContext()) return nullptr;
    IPlugVST3RunLoop::RunDeferredChanges(); // what an earlier view left to a safe point
    std::lock_guard<std::mutex> lock(gViewsMutex);
    // The insert fails when the instance is already in the set, so a second Create while a view
    // lives gives nullptr.
    if (!gViews.insert(&plug.Plug()).second) return nullptr;
    try {
        return new IPlugVST3View(plug);
    } catch (...) {
        // The lock is still held here, so no other Create can slip in before the failed entry is
        // taken out again.
        gViews.erase(&plug.Plug());
        return nullptr;
    }
}

IPlugVST3View::IPlugVST3View(IPlugVST3& plug) : mPlug(plug), mWindow(plug.Plug())
{
    // Matched by the release in the destructor, so the controller outlives the view.
    static_cast<Vst::IEditController&>(mPlug).addRef();
    mWindow.SetIdleHook([this] { mPlug.OnIdle(); });
}

IPlugVST3View::~IPlugVST3View()
{
    // The window and run loop go first, while mPlug is still referenced and the instance is still
    // marked as having a view.
    Detach();
    {
        std::lock_guard<std::mutex> lock(gViewsMutex);
        gViews.erase(&mPlug.Plug());
    }
    static_cast<Vst::IEditController&>(mPlug).release();
}

tresult PLUGIN_API IPlugVST3View::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugView::iid)) {
        addRef();
        *obj = static_cast<IPlugView*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API IPlugVST3View::addRef()
{
    // mRefs starts at 1, so whoever called Create owns the first reference.
    return ++mRefs;
}

uint32 PLUGIN_API IPlugVST3View::release()
{
    const uint32 left = --mRefs;
    // The destructor is private, so this is the only way a view is destroyed.
    if (left == 0) delete this;
    return left;
}

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
    // A null type gives kResultFalse; only the X11 embed window type is accepted.
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
    return Guarded([&]() -> tresult {
        if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
        // A second attached without an intervening removed is refused.
        if (mWindow.IsOpen()) return kResultFalse;
        Linux::IRunLoop* hostLoop = nullptr;
        // Without a frame, or a frame that offers no run loop, the window has nothing to run on,
        // so the attach fails.
        if (!mFrame || mFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&hostLoop)) != kResultOk ||
            !hostLoop)
            return kResultFalse;
        mRunLoop = std::make_unique<IPlugVST3RunLoop>(hostLoop);
        hostLoop->release(); // the adapter holds its own reference
        // The X window ID arrives as the pointer value and is cut to 32 bits. For example, a
        // pointer value of 0x3a00007 becomes window 0x3a00007.
        const auto window = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(parent));
        if (!mWindow.Open(window, mRunLoop.get())) {
            // Dropping the adapter here leaves the view unattached, so a later attached starts
            // from nothing.
            mRunLoop.reset();
            return kResultFalse;
        }
        return kResultOk;
    });
}

void IPlugVST3View::Detach()
{
    // The window was opened on mRunLoop.get(), so it is closed before the loop it uses goes.
    mWindow.Close();
    mRunLoop.reset();
}

tresult PLUGIN_API IPlugVST3View::removed()
{
    return Guarded([&]() -> tresult {
        Detach();
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3View::onWheel(float)
{
    return kResultFalse; // the window takes the wheel from X itself
}

tresult PLUGIN_API IPlugVST3View::onKeyDown(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::onKeyUp(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
    if (!size) return kInvalidArgument;
    *size = ViewRect(0, 0, mWindow.Width(), mWindow.Height());
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
    if (!newSize) return kInvalidArgument;
    // The size is fixed; a host that lays out a larger frame leaves the rest empty.
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onFocus(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::setFrame(IPlugFrame* frame)
{
    // Stored without addRef.
    mFrame = frame;
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::canResize()
{
    return kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
    if (!rect) return kInvalidArgument;
    *rect = ViewRect(rect->left, rect->top, rect->left + mWindow.Width(), rect->top + mWindow.Height());
    return kResultTrue;
}
