/*
 * Shows the plug-in's IGraphics context inside a host X11 window, driven either by the host's
 * event loop or by a PolledEventLoop this class owns and pumps from Idle. Open builds the image
 * prefetcher, loop and window, then runs EditorOpened and draws a first frame. Close tears these
 * down and runs EditorClosed.
 */
#include "platform/iplug/IPlugEditorWindow.h"

#include "platform/igraphics/BitmapCache.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/PolledEventLoop.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugBase.h"

namespace {

// Threads that decode images beside the one making the first window.
constexpr int kPrefetchThreads = 3;

} // namespace

IPlugEditorWindow::IPlugEditorWindow(IPlugBase& plug) : mPlug(plug) {}

IPlugEditorWindow::~IPlugEditorWindow()
{
    Close();
}

IGraphics* IPlugEditorWindow::Graphics() const
{
    // nullptr when no context is set or it is not an IGraphics, which makes Open refuse.
    return dynamic_cast<IGraphics*>(mPlug.GetGraphicsContext());
}

bool IPlugEditorWindow::Open(std::uint32_t parent, IEventLoop* hostLoop)
{
    IGraphics* graphics = Graphics();
    if (!graphics || mWindow || parent == 0) return false;
    mPrefetch = std::make_unique<Morvane::ImagePrefetch>(kPrefetchThreads);
    IEventLoop* loop = hostLoop;
    if (!loop) {
        mOwnLoop = std::make_unique<PolledEventLoop>();
        loop = mOwnLoop.get();
    }
    mWindow = std::make_unique<Morvane::X11Window>(*graphics, *loop);
    mWindow->SetTickHook([this] {
        if (mIdleHook) mIdleHook();
    });
    // A failed open frees everything made so far, so IsOpen stays false and Open can be tried
    // again.
    if (!mWindow->Open(parent)) {
        mWindow.reset();
        mOwnLoop.reset();
        mPrefetch.reset();
        return false;
    }
    mPlug.EditorOpened();
    mWindow->Tick(); // the first frame, as the plug-in just arranged it
    return true;
}

void IPlugEditorWindow::Close()
{
    if (!mWindow) return;
    mWindow->Close();
    // Dispatch of mOwnLoop is still on the stack here, so the window and loop are moved aside
    // rather than destroyed under it.
    if (mInIdle) {
        mRetiredWindow = std::move(mWindow);
        mRetiredLoop = std::move(mOwnLoop);
    }
    mWindow.reset();
    mOwnLoop.reset();
    mPrefetch.reset();
    mPlug.EditorClosed();
}

bool IPlugEditorWindow::IsOpen() const
{
    return mWindow != nullptr;
}

void IPlugEditorWindow::Idle()
{
    // The mInIdle check stops a nested Idle from dispatching the loop again.
    if (!mWindow || !mOwnLoop || mInIdle) return;
    mInIdle = true;
    mOwnLoop->Dispatch();
    mInIdle = false;
    // Dispatch has returned, so a window retired by Close can be freed now.
    mRetiredWindow.reset();
    mRetiredLoop.reset();
}

int IPlugEditorWindow::Width() const
{
    const IGraphics* g = Graphics();
    return g ? g->Width() : 0;
}

int IPlugEditorWindow::Height() const
{
    const IGraphics* g = Graphics();
    return g ? g->Height() : 0;
}
