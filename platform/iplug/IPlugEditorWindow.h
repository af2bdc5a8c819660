#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class IEventLoop;
class IGraphics;
class IPlugBase;
class PolledEventLoop;
namespace Morvane {
class ImagePrefetch;
class X11Window;
} // namespace Morvane

// The plug-in's editor in a window of the host, the same for every plug-in
// format: it shows the graphics context that the plug-in handed to
// IPlugBase::SetGraphicsContext inside the host's X11 window.
//
// A VST 3 host gives its run loop (the view adapts Linux::IRunLoop); the X
// connection and the 25-per-second timer then run on it. A VST 2 host gives
// none: Open without a loop, then call Idle from effEditIdle, which handles
// what arrived and runs the timer by the time that has passed:
//
//     case effEditOpen:  return window.Open(reinterpret_cast<std::uintptr_t>(ptr)) ? 1 : 0;
//     case effEditIdle:  window.Idle(); return 0;
//     case effEditClose: window.Close(); return 0;
//     case effEditGetRect: a rectangle of Width() x Height()
//
// After the window opened the plug-in's EditorOpened runs, after it closed its
// EditorClosed; both on the user-interface thread, without the plug-in mutex.
// No X connection exists while the window is closed, so hosts may scan the
// plug-in without a display. All calls come from the user-interface thread.
class IPlugEditorWindow {
public:
    explicit IPlugEditorWindow(IPlugBase& plug);
    ~IPlugEditorWindow(); // closes
    IPlugEditorWindow(const IPlugEditorWindow&) = delete;
    IPlugEditorWindow& operator=(const IPlugEditorWindow&) = delete;

    // Shows the editor inside the X11 window parent. false, with nothing left
    // open, when the plug-in has no graphics context, the window is already
    // open, there is no display or no such parent.
    bool Open(std::uint32_t parent, IEventLoop* hostLoop = nullptr);
    void Close();
    bool IsOpen() const;

    // Without a host loop: X events, dialog answers and, once 1/25 s has passed
    // since the last, a timer tick. Does nothing with a host loop.
    void Idle();

    // The editor's size in pixels (the graphics context's; 0 without one).
    int Width() const;
    int Height() const;

    // Runs on every timer tick before the drawing: the wrapper's idle work
    // (host notifications that waited for the user-interface thread).
    void SetIdleHook(std::function<void()> hook) { mIdleHook = std::move(hook); }

    // The open window, for tests and measurements; nullptr while closed.
    Morvane::X11Window* Window() const { return mWindow.get(); }

private:
    IGraphics* Graphics() const;

    IPlugBase& mPlug;
    std::function<void()> mIdleHook;
    std::unique_ptr<PolledEventLoop> mOwnLoop;
    std::unique_ptr<Morvane::X11Window> mWindow;
    // Images not decoded yet decode in the background while the window is
    // being made; closing stops what is left.
    std::unique_ptr<Morvane::ImagePrefetch> mPrefetch;
    // A window closed from inside Idle (a host that closes the editor while
    // the plug-in calls it) lives on until Idle returns.
    bool mInIdle = false;
    std::unique_ptr<PolledEventLoop> mRetiredLoop;
    std::unique_ptr<Morvane::X11Window> mRetiredWindow;
};
