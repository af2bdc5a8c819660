#pragma once

#include "platform/igraphics/IGeometry.h"
#include "platform/igraphics/IGraphicsWindow.h"
#include "platform/igraphics/x11/X11Keyboard.h"
#include "platform/igraphics/x11/X11Presenter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

class IEventLoop;
class IGraphics;
class IPlatformServices;

namespace Morvane {

// The editor in a window of the host: a child of the window the host gives,
// the size of the graphics context, on an X connection of its own (XCB), so
// the host's own X traffic, error handlers and locks are never touched.
//
// - Presentation: the graphics context draws into a MIT-SHM segment that the
//   server reads (X11Presenter), else rows go over the connection. Expose
//   events put back the last frame without drawing.
// - Input: buttons 1 to 3 with the keyboard modifiers, the wheel (buttons 4
//   and 5) in notches, motion with the implicit grab from press to release,
//   enter and leave, double clicks, keys through xkbcommon-x11.
// - Focus: the window wants the keys only while a menu or a text entry is
//   open. It is a guest in the host's window: where the embedder speaks
//   XEmbed it asks for the focus (REQUEST_FOCUS) and the embedder passes the
//   keys on; elsewhere it takes the X focus, and takes it again when a press
//   in the window finds it gone (a window manager gives the host's top-level
//   the focus on every press). Focus moving between the editor and the
//   host's windows, and XEmbed (de)activation, close nothing; only when the
//   server's focus has left the host's top-level for good (checked at the
//   next tick) does the open menu or entry end.
// - Timing: the connection's descriptor and a timer at the context's frame
//   rate run on the given event loop; a tick draws and presents only when
//   something changed, so an editor with nothing changing costs next to
//   nothing.
// - Errors: X errors on the connection are counted and ignored; a broken
//   connection stops the window without touching the host; the host
//   destroying the parent first is noticed and survived.
//
// While open the window owns the desktop services (file dialogs, browser) and
// hands them and itself to the graphics context. Everything runs on the
// user-interface thread, the loop's thread.
class X11Window : public IGraphicsWindow {
public:
    X11Window(IGraphics& graphics, IEventLoop& loop);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Connects to $DISPLAY and shows the editor inside parent. false, with
    // nothing left open, when there is no display or no such parent window.
    bool Open(std::uint32_t parent);
    void Close();
    bool IsOpen() const { return mConnection != nullptr; }

    xcb_window_t WindowId() const { return mWindow; }
    bool UsesSharedMemory() const { return mPresenter.SharedMemory(); }
    // Runs on every timer tick before the drawing (the framework's idle work).
    void SetTickHook(std::function<void()> hook) { mTickHook = std::move(hook); }

    // One timer tick as the loop runs it: idle work, events, drawing, presenting.
    void Tick();
    // Puts the whole current frame into the window and waits until the server
    // has it (a round trip); for measurements.
    void PresentWholeFrameAndWait();
    int PresentCount() const { return mPresentCount; }
    int XErrorCount() const { return mErrorCount; }
    bool ParentDestroyed() const { return mWindowDestroyed; }
    bool ConnectionBroken() const { return mBroken; }

    // IGraphicsWindow
    void SetKeyboardFocus(bool take) override;

private:
    bool CreateWindow(std::uint32_t parent);
    void DrainEvents();
    void HandleEvent(const xcb_generic_event_t* event);
    void HandleXembed(const xcb_client_message_event_t* event);
    void SendXembed(std::uint32_t message, std::uint32_t detail = 0);
    void TakeFocus();
    // The child of the root that holds this window (the host's top-level, or
    // the window manager's frame around it); 0 when it cannot be found.
    xcb_window_t TopLevel() const;
    xcb_window_t ParentOf(xcb_window_t window) const;
    bool FocusWithinHost() const;
    void WatchTopLevel();
    void CheckFocusLeftHost();
    void HandleButton(const xcb_button_press_event_t* event, bool press);
    void HandleKey(const xcb_key_press_event_t* event);
    void Present(const IRect& rect);
    void StopWatching();

    IGraphics& mGraphics;
    IEventLoop& mLoop;
    // False once destroyed: code that called out (into the plug-in and so the
    // host) checks it before it touches the window again.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::unique_ptr<IPlatformServices> mServices;
    std::function<void()> mTickHook;

    xcb_connection_t* mConnection = nullptr;
    int mFd = -1;
    bool mTimerRunning = false;
    xcb_window_t mWindow = 0;
    xcb_window_t mParent = 0;
    xcb_colormap_t mColormap = 0;
    std::uint8_t mDepth = 24;
    X11Keyboard mKeyboard;
    X11Presenter mPresenter;

    xcb_window_t mFocusBefore = 0;
    bool mHasFocus = false;
    // The graphics context wants the keys (a menu or a text entry is open).
    bool mWantFocus = false;
    // Something hinted that the focus may have left the host: look at the
    // server's focus at the next tick.
    bool mCheckFocus = false;
    xcb_window_t mRoot = 0;
    xcb_window_t mWatchedTop = 0;
    xcb_timestamp_t mLastTime = XCB_CURRENT_TIME;

    // XEmbed: the atom (interned by this window), and the embedder once it
    // spoke the protocol (0 before), with the focus it gave.
    xcb_atom_t mXembedAtom = XCB_ATOM_NONE;
    xcb_window_t mEmbedder = 0;
    bool mXembedFocus = false;
    IRect mExposed;
    bool mWindowDestroyed = false;
    bool mBroken = false;
    int mBusyTicks = 0;
    int mErrorCount = 0;
    int mPresentCount = 0;

    // Double clicks: a second press of the same button soon and near the first.
    std::uint8_t mLastButton = 0;
    xcb_timestamp_t mLastPressTime = 0;
    int mLastPressX = 0, mLastPressY = 0;
};

} // namespace Morvane
