#include "platform/igraphics/x11/X11Window.h"

#include "platform/igraphics/DesktopServices.h"
#include "platform/igraphics/IEventLoop.h"
#include "platform/igraphics/IGraphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Morvane {

namespace {

constexpr xcb_timestamp_t kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;
// Ticks to wait for the server to finish reading a frame before drawing anyway.
constexpr int kMaxBusyTicks = 5;

constexpr std::uint32_t kXembedMapped = 1;
// XEmbed messages and the details of FOCUS_IN.
constexpr std::uint32_t kXembedEmbeddedNotify = 0;
constexpr std::uint32_t kXembedWindowDeactivate = 2;
constexpr std::uint32_t kXembedRequestFocus = 3;
constexpr std::uint32_t kXembedFocusIn = 4;
constexpr std::uint32_t kXembedFocusOut = 5;
constexpr std::uint32_t kXembedFocusNext = 6;
constexpr std::uint32_t kXembedFocusPrev = 7;
constexpr std::uint32_t kXembedFocusFirst = 1;
constexpr std::uint32_t kXembedFocusLast = 2;

template <typename Reply>
struct FreeReply {
    void operator()(Reply* r) const { std::free(r); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

const xcb_screen_t* ScreenOfRoot(xcb_connection_t* c, xcb_window_t root)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root) return it.data;
    return nullptr;
}

// A TrueColor visual whose pixels are the image's ARGB32 words: depth 24 (or 32),
// red, green and blue in the bytes the image has them.
bool FindVisual(const xcb_screen_t* screen, xcb_visualid_t& visual, std::uint8_t& depth)
{
    for (std::uint8_t wanted : {std::uint8_t(24), std::uint8_t(32)}) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != wanted) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                const xcb_visualtype_t* t = v.data;
                if (t->_class == XCB_VISUAL_CLASS_TRUE_COLOR && t->red_mask == 0xFF0000u && t->green_mask == 0xFF00u &&
                    t->blue_mask == 0xFFu) {
                    // The root visual first: it needs no conversion anywhere.
                    if (t->visual_id == screen->root_visual || !visual) {
                        visual = t->visual_id;
                        depth = wanted;
                    }
                }
            }
        }
        if (visual) return true;
    }
    return false;
}

IMouseMod ModifiersOf(std::uint16_t state)
{
    IMouseMod mod;
    mod.L = (state & XCB_KEY_BUT_MASK_BUTTON_1) != 0;
    mod.R = (state & XCB_KEY_BUT_MASK_BUTTON_3) != 0;
    mod.S = (state & XCB_KEY_BUT_MASK_SHIFT) != 0;
    mod.C = (state & XCB_KEY_BUT_MASK_CONTROL) != 0;
    mod.A = (state & XCB_KEY_BUT_MASK_MOD_1) != 0;
    return mod;
}

IRect Union(const IRect& a, const IRect& b)
{
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return IRect(std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B));
}

} // namespace

X11Window::X11Window(IGraphics& graphics, IEventLoop& loop) : mGraphics(graphics), mLoop(loop) {}

X11Window::~X11Window()
{
    *mAlive = false;
    Close();
}

bool X11Window::Open(std::uint32_t parent)
{
    if (IsOpen()) return false;
    mConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(mConnection) || !CreateWindow(parent)) {
        Close();
        return false;
    }
    // The loop watches a descriptor of its own, which it closes when it lets
    // go of it: that may come after the connection closed.
    const int fd = fcntl(xcb_get_file_descriptor(mConnection), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0 && mLoop.WatchFd(fd, [this] { DrainEvents(); }))
        mFd = fd;
    else if (fd >= 0)
        close(fd);
    mTimerRunning = mFd >= 0 && mLoop.StartTimer(1000 / std::max(1, mGraphics.FPS()), [this] { Tick(); });
    if (!mTimerRunning) {
        Close();
        return false;
    }
    mKeyboard.Open(mConnection);
    mPresenter.Open(mConnection, mWindow, mDepth, mGraphics.Width(), mGraphics.Height(),
                    std::getenv("SKARN_X11_NO_SHM") == nullptr);
    if (mPresenter.SharedMemory()) mGraphics.UseSurfaceMemory(mPresenter.SharedPixels(), mPresenter.SharedStride());
    mServices = std::make_unique<DesktopServices>(mLoop);
    mGraphics.SetWindow(this);
    mGraphics.SetPlatformServices(mServices.get());
    xcb_map_window(mConnection, mWindow);
    // One round trip: once Open returns, the server shows the window and
    // sends it what the user does.
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    return true;
}

bool X11Window::CreateWindow(std::uint32_t parent)
{
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, parent), nullptr));
    if (!geometry) return false; // no such window
    const xcb_screen_t* screen = ScreenOfRoot(mConnection, geometry->root);
    xcb_visualid_t visual = 0;
    if (!screen || !FindVisual(screen, visual, mDepth)) return false;
    mParent = parent;
    mRoot = geometry->root;

    // The atoms exist before the window does: an embedder that sees the
    // window appear and looks the protocol's atom up finds it.
    const auto xembedCookie = AskAtom(mConnection, "_XEMBED");
    const auto infoCookie = AskAtom(mConnection, "_XEMBED_INFO");
    mXembedAtom = AtomOf(mConnection, xembedCookie);
    const xcb_atom_t xembedInfo = AtomOf(mConnection, infoCookie);

    mColormap = xcb_generate_id(mConnection);
    xcb_create_colormap(mConnection, XCB_COLORMAP_ALLOC_NONE, mColormap, screen->root, visual);
    mWindow = xcb_generate_id(mConnection);
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                 XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // No background: the window is never cleared to a colour before a frame.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, events, mColormap};
    xcb_generic_error_t* error = xcb_request_check(
        mConnection, xcb_create_window_checked(
                         mConnection, mDepth, mWindow, parent, 0, 0, static_cast<std::uint16_t>(mGraphics.Width()),
                         static_cast<std::uint16_t>(mGraphics.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                         XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values));
    if (error) {
        std::free(error);
        mWindow = 0;
        return false;
    }
    const std::uint32_t info[] = {0, kXembedMapped};
    if (xembedInfo != XCB_ATOM_NONE)
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, xembedInfo, xembedInfo, 32, 2, info);
    return true;
}

void X11Window::Close()
{
    if (!mConnection) return;
    if (mGraphics.Window() == this) {
        // Ends what is open (with the connection still there to hand the focus
        // back) and lets go of the shared segment before it goes.
        mGraphics.SetWindow(nullptr);
        mGraphics.SetPlatformServices(nullptr);
    }
    mServices.reset();
    StopWatching();
    mPresenter.Close();
    if (mWindow && !mWindowDestroyed && !mBroken) xcb_destroy_window(mConnection, mWindow);
    if (mColormap && !mBroken) xcb_free_colormap(mConnection, mColormap);
    xcb_flush(mConnection);
    xcb_disconnect(mConnection);
    mConnection = nullptr;
    mWindow = 0;
    mColormap = 0;
    mHasFocus = false;
    mWantFocus = false;
    mCheckFocus = false;
    mWatchedTop = 0;
    mEmbedder = 0;
    mXembedFocus = false;
    mFocusBefore = XCB_NONE;
    mWindowDestroyed = false;
    mBroken = false;
    mExposed = IRect();
}

void X11Window::StopWatching()
{
    if (mFd >= 0) mLoop.UnwatchAndCloseFd(mFd);
    mFd = -1;
    if (mTimerRunning) mLoop.StopTimer();
    mTimerRunning = false;
}

void X11Window::Tick()
{
    if (!mConnection || mBroken) return;
    // The idle work, events and completions reach the plug-in and through it
    // the host, which may close (and delete) this window meanwhile.
    const std::shared_ptr<bool> alive = mAlive;
    if (mTickHook) mTickHook();
    if (!*alive) return;
    DrainEvents();
    if (!*alive || !mConnection || mBroken) return;
    if (mCheckFocus) {
        // After the events of this round: a press that followed a focus
        // change has gone to the menu already.
        mCheckFocus = false;
        CheckFocusLeftHost();
        if (!*alive || !mConnection || mBroken) return;
    }
    if (mPresenter.Busy()) {
        if (++mBusyTicks < kMaxBusyTicks) return;
        mPresenter.ForgetPending();
    }
    mBusyTicks = 0;
    const bool drew = mGraphics.OnTick();
    if (!*alive || !mConnection) return;
    if (drew) {
        Present(IRect(0, 0, mGraphics.Width(), mGraphics.Height()));
        mExposed = IRect();
    }
    xcb_flush(mConnection);
}

void X11Window::Present(const IRect& rect)
{
    const unsigned char* pixels = nullptr;
    int stride = 0;
    if (!mPresenter.SharedMemory()) {
        pixels = mGraphics.SurfacePixels(stride);
    }
    mPresenter.Present(rect, pixels, stride);
    ++mPresentCount;
}

void X11Window::PresentWholeFrameAndWait()
{
    if (!mConnection) return;
    Present(IRect(0, 0, mGraphics.Width(), mGraphics.Height()));
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    DrainEvents();
}

void X11Window::DrainEvents()
{
    if (!mConnection || mBroken) return;
    const std::shared_ptr<bool> alive = mAlive;
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
        HandleEvent(event);
        std::free(event);
        if (!*alive || !mConnection) return; // an action closed the window
    }
    if (xcb_connection_has_error(mConnection)) {
        // The server went away: nothing more can be shown; the host goes on.
        mBroken = true;
        StopWatching();
        return;
    }
    if (!mExposed.Empty() && mGraphics.HasSurface() && !mPresenter.Busy()) {
        Present(mExposed);
        mExposed = IRect();
        xcb_flush(mConnection);
    }
}

void X11Window::HandleEvent(const xcb_generic_event_t* event)
{
    if (mKeyboard.HandleEvent(event) || mPresenter.HandleEvent(event)) return;
    switch (event->response_type & 0x7F) {
    case 0: ++mErrorCount; break; // an X error: ours to ignore
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        mExposed = Union(mExposed, IRect(e->x, e->y, e->x + e->width, e->y + e->height));
        break;
    }
    case XCB_BUTTON_PRESS: HandleButton(reinterpret_cast<const xcb_button_press_event_t*>(event), true); break;
    case XCB_BUTTON_RELEASE: HandleButton(reinterpret_cast<const xcb_button_press_event_t*>(event), false); break;
    case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        mGraphics.OnMouseMove(e->event_x, e->event_y, ModifiersOf(e->state));
        break;
    }
    case XCB_ENTER_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        mGraphics.OnMouseMove(e->event_x, e->event_y, ModifiersOf(e->state));
        break;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (e->mode == XCB_NOTIFY_MODE_NORMAL) mGraphics.OnMouseOut();
        break;
    }
    case XCB_KEY_PRESS: HandleKey(reinterpret_cast<const xcb_key_press_event_t*>(event)); break;
    case XCB_FOCUS_IN: {
        const auto* e = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (e->event == mWindow && e->mode != XCB_NOTIFY_MODE_GRAB && e->mode != XCB_NOTIFY_MODE_UNGRAB &&
            e->detail != XCB_NOTIFY_DETAIL_POINTER)
            mHasFocus = true;
        break;
    }
    case XCB_FOCUS_OUT: {
        // Mostly the focus moving between the editor and the host's windows,
        // which changes nothing; whether it left the host is asked at the
        // next tick.
        const auto* e = reinterpret_cast<const xcb_focus_out_event_t*>(event);
        if (e->mode == XCB_NOTIFY_MODE_GRAB || e->mode == XCB_NOTIFY_MODE_UNGRAB ||
            e->detail == XCB_NOTIFY_DETAIL_POINTER)
            break;
        if (e->event == mWindow) mHasFocus = false;
        mCheckFocus = true;
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (e->format == 32 && mXembedAtom != XCB_ATOM_NONE && e->type == mXembedAtom) HandleXembed(e);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // The host destroyed the parent (and with it this window) first.
        if (e->window == mWindow) mWindowDestroyed = true;
        break;
    }
    default: break;
    }
}

void X11Window::HandleXembed(const xcb_client_message_event_t* e)
{
    const std::uint32_t message = e->data.data32[1];
    const std::uint32_t detail = e->data.data32[2];
    if (message == kXembedEmbeddedNotify) {
        const xcb_window_t embedder = e->data.data32[3];
        mEmbedder = embedder ? embedder : mParent;
        return;
    }
    // An embedder that speaks the protocol without announcing itself.
    if (!mEmbedder) mEmbedder = mParent;
    switch (message) {
    case kXembedWindowDeactivate: mCheckFocus = true; break;
    case kXembedFocusIn:
        mXembedFocus = true;
        // Tabbing into an editor that has nothing to take keys passes on.
        if (!mWantFocus && (detail == kXembedFocusFirst || detail == kXembedFocusLast)) {
            mXembedFocus = false;
            SendXembed(detail == kXembedFocusFirst ? kXembedFocusNext : kXembedFocusPrev);
        }
        break;
    case kXembedFocusOut:
        mXembedFocus = false;
        mCheckFocus = true;
        break;
    default: break; // activation, modality, accelerators: nothing to do
    }
}

void X11Window::SendXembed(std::uint32_t message, std::uint32_t detail)
{
    if (!mConnection || !mEmbedder || mXembedAtom == XCB_ATOM_NONE) return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = mEmbedder;
    event.type = mXembedAtom;
    event.data.data32[0] = mLastTime;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    xcb_send_event(mConnection, 0, mEmbedder, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(mConnection);
}

xcb_window_t X11Window::ParentOf(xcb_window_t window) const
{
    ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr));
    return tree ? tree->parent : XCB_NONE;
}

xcb_window_t X11Window::TopLevel() const
{
    xcb_window_t window = mWindow;
    for (int depth = 0; window && depth < 64; ++depth) {
        const xcb_window_t parent = ParentOf(window);
        if (parent == mRoot) return window;
        window = parent;
    }
    return XCB_NONE;
}

bool X11Window::FocusWithinHost() const
{
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    if (!focus) return true; // nothing known: nothing closes
    if (focus->focus == XCB_NONE) return false;
    // The keys follow the pointer: a click elsewhere ends a menu anyway.
    if (focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
    const xcb_window_t top = TopLevel();
    if (!top) return true;
    xcb_window_t window = focus->focus;
    for (int depth = 0; window && window != mRoot && depth < 64; ++depth) {
        if (window == top) return true;
        window = ParentOf(window);
    }
    return false;
}

// The host's top-level reports the focus leaving it for another application
// even when the editor's window never had the focus.
void X11Window::WatchTopLevel()
{
    const xcb_window_t top = TopLevel();
    if (!top || top == mWatchedTop || top == mWindow) return;
    mWatchedTop = top;
    const std::uint32_t events[] = {XCB_EVENT_MASK_FOCUS_CHANGE};
    // Another client's window: adding to our own selection leaves the host's.
    xcb_change_window_attributes(mConnection, top, XCB_CW_EVENT_MASK, events);
}

void X11Window::CheckFocusLeftHost()
{
    if (!mGraphics.ModalActive() && !mGraphics.TextEntryActive()) return;
    WatchTopLevel(); // a window manager may have framed the host meanwhile
    if (!FocusWithinHost()) mGraphics.OnFocusLost();
}

void X11Window::HandleButton(const xcb_button_press_event_t* e, bool press)
{
    mLastTime = e->time;
    const int x = e->event_x, y = e->event_y;
    IMouseMod mod = ModifiersOf(e->state);
    if (e->detail == 4 || e->detail == 5) {
        if (press) mGraphics.OnMouseWheel(x, y, mod, e->detail == 4 ? 1.0 : -1.0);
        return;
    }
    if (e->detail < 1 || e->detail > 3) return;
    // The event's state holds the buttons before it; the button itself counts.
    mod.L = e->detail == 1;
    mod.R = e->detail == 3;
    if (!press) {
        mGraphics.OnMouseUp(x, y, mod);
        return;
    }
    const bool twice = e->detail == mLastButton && e->time - mLastPressTime <= kDoubleClickMs &&
                       std::abs(x - mLastPressX) <= kDoubleClickDistance &&
                       std::abs(y - mLastPressY) <= kDoubleClickDistance;
    mLastButton = twice ? 0 : e->detail; // a third press starts again
    mLastPressTime = e->time;
    mLastPressX = x;
    mLastPressY = y;
    const std::shared_ptr<bool> alive = mAlive;
    if (twice)
        mGraphics.OnMouseDoubleClick(x, y, mod);
    else
        mGraphics.OnMouseDown(x, y, mod);
    // A press in the window while the keys are wanted brings them back (a
    // window manager may have just given the focus to the host's top-level).
    if (*alive && mConnection && mWantFocus && !(mEmbedder ? mXembedFocus : mHasFocus)) TakeFocus();
}

void X11Window::HandleKey(const xcb_key_press_event_t* e)
{
    mLastTime = e->time;
    const X11Keyboard::Translation t = mKeyboard.Translate(e->detail);
    if (t.key != IKey::Other) {
        mGraphics.OnKeyDown(t.key);
        return;
    }
    if (!t.text.empty() && (e->state & (XCB_KEY_BUT_MASK_CONTROL | XCB_KEY_BUT_MASK_MOD_1)) == 0)
        mGraphics.OnTextInput(t.text.c_str());
}

void X11Window::SetKeyboardFocus(bool take)
{
    if (!mConnection || mBroken || mWindowDestroyed) return;
    mWantFocus = take;
    if (take) {
        WatchTopLevel();
        TakeFocus();
        return;
    }
    // An XEmbed embedder keeps its focus where it is: keys it passes on
    // while nothing is open are simply not used.
    if (mEmbedder) return;
    // Back where it was (an error, should that window be gone, is ignored),
    // else to the host's window; but only if it is still here: focus that
    // the user took elsewhere stays there.
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    if (!focus || focus->focus != mWindow) {
        mFocusBefore = XCB_NONE;
        return;
    }
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mFocusBefore != XCB_NONE ? mFocusBefore : mParent,
                        XCB_CURRENT_TIME);
    mFocusBefore = XCB_NONE;
    xcb_flush(mConnection);
}

void X11Window::TakeFocus()
{
    if (mEmbedder) {
        // The embedder owns the keyboard focus and passes the keys on.
        SendXembed(kXembedRequestFocus);
        return;
    }
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    if (focus && focus->focus == mWindow) return;
    if (mFocusBefore == XCB_NONE) mFocusBefore = focus ? focus->focus : XCB_NONE;
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mWindow, XCB_CURRENT_TIME);
    xcb_flush(mConnection);
}

} // namespace Morvane
