/*
 * Provides a test host for plug-in editors on X11. PollRunLoop polls the descriptors and timers a
 * plug-in registers, plus host sources, and calls the handlers; it records every rule broken and
 * keeps a reference count that its destructor checks. TestPlugFrame hands that loop to the plug-in
 * through queryInterface, and RecordingComponentHandler logs parameter edits. X11TestHost opens
 * its own X connection, builds a top-level window and a container, and fakes input with XTEST. In
 * XEmbed mode it acts as the embedder, and its X events are only handled once ServeOn has added
 * Pump as a host source, which StopServing must undo before the loop is destroyed.
 */
#include "X11TestHost.h"

#include "InterfaceAnswer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <xcb/xtest.h>

using namespace Steinberg;

namespace SkarnTest {

namespace {

std::int64_t NowMs()
{
    // The steady clock is used so that timer deadlines do not move when the wall clock is changed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether an object's code (its table of virtual functions) lies in [begin, end).
bool CodeIn(const void* object, std::uintptr_t begin, std::uintptr_t end)
{
    std::uintptr_t table = 0;
    // memcpy reads the object's first pointer-sized word as an address, without going through the
    // object's type.
    std::memcpy(&table, object, sizeof table);
    return table >= begin && table < end;
}

} // namespace

// ---- PollRunLoop

PollRunLoop::~PollRunLoop()
{
    // Each registration took its own reference, and a handler that was unregistered and then
    // registered again appears here once for each registration, so these releases balance them.
    for (auto* h : mOldHandlers) h->release();
    for (auto* t : mOldTimers) t->release();
    // mRefs starts at 1 for the loop itself, so any count above 1 is a reference the plug-in got
    // from queryInterface and never released.
    if (mRefs != 1) ADD_FAILURE() << "the plug-in still holds " << mRefs - 1 << " reference(s) to the host's run loop";
}

tresult PLUGIN_API PollRunLoop::queryInterface(const TUID iid, void** obj)
{
    const tresult result = AnswerInterface<PollRunLoop, Linux::IRunLoop>(this, iid, obj);
    // The reference handed out is counted in mRefs, which the destructor compares with 1.
    if (result == kResultOk) addRef();
    return result;
}

void PollRunLoop::Violation(const std::string& what)
{
    mViolations.push_back(what);
    ADD_FAILURE() << "run loop: " << what;
}

tresult PLUGIN_API PollRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0) return kInvalidArgument;
    // The registration still goes ahead, because inserting into a std::map does not invalidate the
    // walk's iterator.
    if (mWalk == Walk::EventHandlers) Violation("an event handler registered inside an event handler's call");
    // A second registration of the same handler is refused before any reference is taken.
    if (mHandlers.count(handler)) return kInvalidArgument;
    handler->addRef();
    // The handler is also kept in mOldHandlers so that CallEveryHandlerLate can reach it after it
    // has been unregistered.
    mOldHandlers.push_back(handler);
    mHandlers.emplace(handler, Watch{fd});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto it = mHandlers.find(handler);
    // An entry already marked gone during a walk counts as unregistered, so unregistering it a
    // second time fails.
    if (it == mHandlers.end() || it->second.gone) return kInvalidArgument;
    if (mWalk == Walk::EventHandlers) {
        // mCalling tells a handler removing itself apart from one removing another handler.
        Violation(handler == mCalling ? "an event handler unregistered inside its own call"
                                      : "an event handler unregistered inside another event handler's call");
        it->second.gone = true; // the walk goes on; the entry goes after it
        return kResultOk;
    }
    mHandlers.erase(it);
    // Without LetGoOnUnregister the kept reference stays, which allows late calls; with it, the
    // reference is released at once.
    if (mLetGo) Forget(mOldHandlers, handler);
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is refused, since such a timer would be due on every round.
    if (!handler || milliseconds == 0) return kInvalidArgument;
    if (mWalk == Walk::Timers) Violation("a timer registered inside a timer's call");
    if (mTimers.count(handler)) return kInvalidArgument;
    handler->addRef();
    mOldTimers.push_back(handler);
    const int ms = static_cast<int>(milliseconds);
    // The first call comes one interval after registration: registered at 1000 ms with 50, it is
    // due at 1050.
    mTimers.emplace(handler, Timer{ms, NowMs() + ms});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto it = mTimers.find(handler);
    if (it == mTimers.end() || it->second.gone) return kInvalidArgument;
    if (mWalk == Walk::Timers) {
        Violation(handler == mCalling ? "a timer unregistered inside its own call"
                                      : "a timer unregistered inside another timer's call");
        it->second.gone = true;
        return kResultOk;
    }
    mTimers.erase(it);
    if (mLetGo) Forget(mOldTimers, handler);
    return kResultOk;
}

int PollRunLoop::EventHandlerCount() const
{
    // Entries marked gone stay in the map until their walk ends, so they are skipped here.
    return static_cast<int>(
        std::count_if(mHandlers.begin(), mHandlers.end(), [](const auto& w) { return !w.second.gone; }));
}

int PollRunLoop::TimerCount() const
{
    return static_cast<int>(
        std::count_if(mTimers.begin(), mTimers.end(), [](const auto& t) { return !t.second.gone; }));
}

void PollRunLoop::AddHostSource(int fd, std::function<void()> run)
{
    // The same fd may be added twice, and RemoveHostSource then removes every entry that has that
    // fd.
    mHostSources.emplace_back(fd, std::move(run));
}

void PollRunLoop::RemoveHostSource(int fd)
{
    std::erase_if(mHostSources, [fd](const auto& source) { return source.first == fd; });
}

void PollRunLoop::RunOnce(int maxWaitMs)
{
    std::int64_t wait = maxWaitMs;
    const std::int64_t now = NowMs();
    // The wait is the smaller of maxWaitMs and the time to the earliest timer, never below 0. With
    // maxWaitMs 10 and a timer due in 4 ms the wait is 4; an overdue timer makes it 0.
    for (const auto& [handler, t] : mTimers) wait = std::min(wait, std::max<std::int64_t>(0, t.dueMs - now));
    std::vector<pollfd> fds;
    for (const auto& [handler, w] : mHandlers) fds.push_back(pollfd{w.fd, POLLIN, 0});
    for (const auto& source : mHostSources) fds.push_back(pollfd{source.first, POLLIN, 0});
    // The result is ignored: on a timeout or an error every revents stays 0, so no handler counts
    // as ready.
    poll(fds.data(), fds.size(), static_cast<int>(wait));
    auto ready = [&](int fd) {
        // Readiness is matched by fd, so two handlers on one fd both run. Any revents bit counts,
        // POLLHUP and POLLERR included.
        return std::any_of(fds.begin(), fds.end(), [fd](const pollfd& p) { return p.fd == fd && p.revents; });
    };

    // The walk a strict host makes: straight over its map, calling as it goes.
    mWalk = Walk::EventHandlers;
    // The walk goes straight over the map. Removals during it are deferred through gone, so the
    // iterator stays valid.
    for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
        if (it->second.gone || !ready(it->second.fd)) continue;
        mCalling = it->first;
        it->first->onFDIsSet(it->second.fd);
    }
    mWalk = Walk::None;
    mCalling = nullptr;
    // Gone entries are erased only after the walk. With mLetGo set, their kept reference is
    // released here, after the walk as the header states.
    std::erase_if(mHandlers, [&](const auto& w) {
        if (w.second.gone && mLetGo) Forget(mOldHandlers, w.first);
        return w.second.gone;
    });

    // The sources are copied so a source that adds or removes sources while it runs does not
    // disturb this loop. Each source runs every round, whether or not its fd was ready.
    const auto sources = mHostSources;
    for (const auto& source : sources) source.second();

    // The time is read again after polling and the handler calls, so timers that became due
    // meanwhile fire in this round.
    const std::int64_t later = NowMs();
    mWalk = Walk::Timers;
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it) {
        if (it->second.gone || it->second.dueMs > later) continue;
        // The next deadline counts from now, so a late timer does not fire several times to catch
        // up. With interval 50, due at 1050 and run at 1080, it is next due at 1130.
        it->second.dueMs = later + it->second.intervalMs;
        mCalling = it->first;
        it->first->onTimer();
    }
    mWalk = Walk::None;
    mCalling = nullptr;
    std::erase_if(mTimers, [&](const auto& t) {
        if (t.second.gone && mLetGo) Forget(mOldTimers, t.first);
        return t.second.gone;
    });
}

void PollRunLoop::RunFor(int ms)
{
    const std::int64_t end = NowMs() + ms;
    // Each round waits at most the time that remains, so the loop ends close to the deadline.
    for (std::int64_t now = NowMs(); now < end; now = NowMs()) RunOnce(static_cast<int>(end - now));
}

bool PollRunLoop::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    const std::int64_t end = NowMs() + timeoutMs;
    while (!done()) {
        const std::int64_t now = NowMs();
        if (now >= end) return false;
        // Rounds are capped at 10 ms, so done() is checked at least that often even when nothing
        // becomes ready.
        RunOnce(static_cast<int>(std::min<std::int64_t>(end - now, 10)));
    }
    return true;
}

void PollRunLoop::CallEveryHandlerLate()
{
    // Event handlers get -1 as their fd. After LetGoOnUnregister, only the handlers still
    // registered remain in these lists.
    for (auto* h : mOldHandlers) h->onFDIsSet(-1);
    for (auto* t : mOldTimers) t->onTimer();
}

template <typename Handler>
void PollRunLoop::Forget(std::vector<Handler*>& kept, Handler* handler)
{
    // Only the first copy is removed together with its one reference, which matches one
    // registration.
    const auto it = std::find(kept.begin(), kept.end(), handler);
    if (it == kept.end()) return;
    kept.erase(it);
    handler->release();
}

void PollRunLoop::LetGoOnUnregister()
{
    mLetGo = true;
    // One reference stays for each registered handler; the rest go.
    auto letGo = [](auto& kept, const auto& registered) {
        std::decay_t<decltype(kept)> keep;
        for (auto* handler : kept) {
            const auto entry = registered.find(handler);
            // An entry marked gone is released here. The erase after the walk then finds nothing
            // left to Forget.
            const bool needed = entry != registered.end() && !entry->second.gone &&
                                std::find(keep.begin(), keep.end(), handler) == keep.end();
            if (needed)
                keep.push_back(handler);
            else
                handler->release();
        }
        kept = std::move(keep);
    };
    letGo(mOldHandlers, mHandlers);
    letGo(mOldTimers, mTimers);
}

void PollRunLoop::ModuleUnloaded(std::uintptr_t begin, std::uintptr_t end)
{
    auto drop = [&](auto& registered, auto& kept, const char* what) {
        for (auto it = registered.begin(); it != registered.end();) {
            // CodeIn tests the handler's first word against the unloaded range.
            if (!CodeIn(it->first, begin, end)) {
                ++it;
                continue;
            }
            // Entries already unregistered during a walk are not counted as violations.
            if (!it->second.gone) Violation(std::string(what) + " of the unloaded module is still registered");
            // The entry is erased without a release, since release would run code that is gone.
            it = registered.erase(it);
        }
        // Kept copies are dropped without a release too, so mRefs is not affected.
        std::erase_if(kept, [&](const auto* handler) { return CodeIn(handler, begin, end); });
    };
    drop(mHandlers, mOldHandlers, "an event handler");
    drop(mTimers, mOldTimers, "a timer");
}

// ---- frame and component handler

tresult PLUGIN_API TestPlugFrame::queryInterface(const TUID iid, void** obj)
{
    // The frame answers IRunLoop itself with the loop's pointer, and the addRef lands in the
    // loop's mRefs. Without a loop, the query falls through to AnswerInterface.
    if (obj && mLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        mLoop->addRef();
        *obj = static_cast<Linux::IRunLoop*>(mLoop);
        return kResultOk;
    }
    return AnswerInterface<TestPlugFrame, IPlugFrame>(this, iid, obj);
}

tresult PLUGIN_API RecordingComponentHandler::queryInterface(const TUID iid, void** obj)
{
    return AnswerInterface<RecordingComponentHandler, Vst::IComponentHandler>(this, iid, obj);
}

tresult PLUGIN_API RecordingComponentHandler::beginEdit(Vst::ParamID id)
{
    // The entries are added in call order, which lets a test check the begin/perform/end order.
    calls.push_back("begin " + std::to_string(id));
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    calls.push_back("perform " + std::to_string(id));
    values.push_back(value);
    if (onPerform) {
        // The function is moved out and cleared before it is called, so it runs only once and may
        // set a new onPerform or cause nested edits without calling itself again.
        const std::function<void()> react = std::move(onPerform);
        onPerform = nullptr;
        react();
    }
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(Vst::ParamID id)
{
    calls.push_back("end " + std::to_string(id));
    return kResultOk;
}

namespace {

xcb_atom_t ExistingAtom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 1, so the atom is never created here, and the result is NONE when nobody
    // has interned it.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The XEmbed messages the host sends and reads.
constexpr std::uint32_t kEmbeddedNotify = 0;
constexpr std::uint32_t kWindowActivate = 1;
constexpr std::uint32_t kWindowDeactivate = 2;
constexpr std::uint32_t kRequestFocus = 3;
constexpr std::uint32_t kFocusIn = 4;
constexpr std::uint32_t kFocusOut = 5;
constexpr std::uint32_t kFocusNext = 6;
constexpr std::uint32_t kFocusPrev = 7;

} // namespace

// ---- X11TestHost

X11TestHost::X11TestHost(Mode mode, bool focusOnPress) : mMode(mode), mFocusOnPress(focusOnPress)
{
    // When the connection fails, mConnection stays null, every window stays 0 and Connected()
    // reports false.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    mConnection = c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    mRoot = screen->root;
    mTop = xcb_generate_id(c);
    // The values follow the bit order of the value mask: the back pixel comes before the event
    // mask. The focus events tell HandleEvent when the top-level gains or loses focus.
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mTop, mRoot, 0, 0, 1280, 800, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    if (mMode == Mode::XEmbed) {
        // The toolkit's focus window: the keys arrive here whatever lies
        // under the pointer, and are passed on from here.
        mFocusProxy = xcb_generate_id(c);
        const std::uint32_t proxyEvents[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                             XCB_EVENT_MASK_FOCUS_CHANGE};
        // The proxy is a 1x1 input-only window placed off the visible area, and it selects key
        // events so the host receives the keys.
        xcb_create_window(c, 0, mFocusProxy, mTop, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, proxyEvents);
        xcb_map_window(c, mFocusProxy);
    }
    xcb_map_window(c, mTop);
    // A window manager frames and maps it in its own time.
    WaitViewable(c, mTop);
    mContainer = MakeContainer(20, 20);
    if (mMode == Mode::XEmbed) {
        // At this point no client exists, so UpdateActive only sets mActive.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, mFocusProxy, XCB_CURRENT_TIME);
        Sync();
        UpdateActive();
    }
}

X11TestHost::~X11TestHost()
{
    StopServing();
    if (mOther) xcb_disconnect(mOther);
    if (mConnection) xcb_disconnect(mConnection);
}

bool X11TestHost::WaitViewable(xcb_connection_t* c, xcb_window_t window) const
{
    // The attributes are polled every 10 ms for up to 30 s.
    const std::int64_t end = NowMs() + 30000;
    while (NowMs() < end) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

xcb_window_t X11TestHost::MakeContainer(int x, int y)
{
    const xcb_window_t w = xcb_generate_id(mConnection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    // Substructure notify makes the plug-in's window appear in HandleEvent as a CreateNotify when
    // it is created in this container.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, w, mTop, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 580, 750, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(mConnection, w);
    Sync();
    return w;
}

void X11TestHost::ServeOn(PollRunLoop& loop)
{
    // Stopping first means a second ServeOn does not leave the old source in place.
    StopServing();
    if (!mConnection) return;
    mServed = &loop;
    loop.AddHostSource(xcb_get_file_descriptor(mConnection), [this] { Pump(); });
}

void X11TestHost::StopServing()
{
    if (mServed && mConnection) mServed->RemoveHostSource(xcb_get_file_descriptor(mConnection));
    mServed = nullptr;
}

void X11TestHost::Pump()
{
    if (!mConnection) return;
    // All queued events are drained without blocking. The flush then sends whatever the handlers
    // queued.
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
        HandleEvent(event);
        std::free(event);
    }
    xcb_flush(mConnection);
}

void X11TestHost::HandleEvent(const xcb_generic_event_t* event)
{
    if (mMode != Mode::XEmbed) return;
    // Masking off the high bit treats events sent through SendEvent the same as real ones.
    switch (event->response_type & 0x7F) {
    case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        // Only the first window created inside a container becomes the client; later ones are
        // ignored until it is destroyed.
        if (e->parent != mTop && e->parent != mRoot && !mClient) Embed(e->window, e->parent);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == mClient) {
            mClient = 0;
            mClientFocus = false;
        }
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* e = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Focus changes caused by grabs are ignored, so a pointer grab does not change the
        // activation state.
        if (e->mode == XCB_NOTIFY_MODE_GRAB || e->mode == XCB_NOTIFY_MODE_UNGRAB) break;
        // The window manager focused the top-level: the toolkit moves the
        // focus on to its focus window.
        if ((event->response_type & 0x7F) == XCB_FOCUS_IN && e->event == mTop && Focus() == mTop) {
            xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mFocusProxy, XCB_CURRENT_TIME);
            Sync();
        }
        // Every other focus change checks the activation state again.
        UpdateActive();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // data32[1] is the message number, following the layout that SendXembed writes.
        if (!mClient || !mXembed || e->type != mXembed || e->format != 32) break;
        const std::uint32_t message = e->data.data32[1];
        if (message == kRequestFocus) {
            // The embedded window gets the embedder's focus; the X focus
            // stays with the toolkit.
            if (!mClientFocus) {
                mClientFocus = true;
                SendXembed(kFocusIn, 0);
            }
        } else if (message == kFocusNext || message == kFocusPrev) {
            // FOCUS_NEXT or FOCUS_PREV means the client hands the focus back, so the host takes it
            // away and says so with FOCUS_OUT.
            mClientFocus = false;
            SendXembed(kFocusOut);
        }
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // Only keys that reach the proxy while the client has the embedder's focus are passed on.
        if (!mClient || !mClientFocus || e->event != mFocusProxy) break;
        xcb_key_press_event_t passed = *e;
        passed.response_type = event->response_type & 0x7F;
        // The copy is addressed to the client: the send flag is cleared, child is none and the
        // coordinates are 0.
        passed.event = mClient;
        passed.child = XCB_NONE;
        passed.event_x = passed.event_y = 0;
        passed.same_screen = 1;
        xcb_send_event(mConnection, 0, mClient, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&passed));
        break;
    }
    default: break;
    }
}

void X11TestHost::Embed(xcb_window_t client, xcb_window_t container)
{
    mClient = client;
    mClientContainer = container;
    mClientFocus = false;
    // The atom is looked up again on each embed and never created, which is how a missing atom is
    // detected.
    mXembed = ExistingAtom(mConnection, "_XEMBED");
    if (mXembed == XCB_ATOM_NONE) {
        mFaults.emplace_back("the embedded window appeared but nobody made the _XEMBED atom");
        return;
    }
    // EMBEDDED_NOTIFY carries the container as data1, the window that embeds the client.
    SendXembed(kEmbeddedNotify, 0, container, 0);
    if (mActive) SendXembed(kWindowActivate);
}

void X11TestHost::SendXembed(std::uint32_t message, std::uint32_t detail, std::uint32_t data1, std::uint32_t data2)
{
    if (!mClient || mXembed == XCB_ATOM_NONE) return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = mClient;
    event.type = mXembed;
    // The words are laid out as time, message, detail, data1 and data2.
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    xcb_send_event(mConnection, 0, mClient, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(mConnection);
    // A message is recorded only when it was actually sent; the early return records nothing.
    mXembedSent.push_back(message);
}

// The top-level is active while the X focus is on it or its focus window;
// anywhere else (the embedded window taking it included) it is not.
void X11TestHost::UpdateActive()
{
    const xcb_window_t focus = Focus();
    // Focus on the client's own window makes the top-level inactive.
    const bool active = focus == mTop || focus == mFocusProxy;
    // Only a change of state sends a message, so repeated focus events in the same state send
    // nothing.
    if (active == mActive) return;
    mActive = active;
    SendXembed(active ? kWindowActivate : kWindowDeactivate);
}

void X11TestHost::FocusOtherApplication()
{
    // The second connection and its window are made once and reused after that.
    if (!mOther) {
        mOther = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mOther)).data;
        mOtherWindow = xcb_generate_id(mOther);
        xcb_create_window(mOther, XCB_COPY_FROM_PARENT, mOtherWindow, screen->root, 1100, 600, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(mOther, mOtherWindow);
        xcb_flush(mOther);
        WaitViewable(mOther, mOtherWindow);
    }
    xcb_set_input_focus(mOther, XCB_INPUT_FOCUS_PARENT, mOtherWindow, XCB_CURRENT_TIME);
    // The round trip makes sure the focus change has been handled before this returns.
    std::free(xcb_get_input_focus_reply(mOther, xcb_get_input_focus(mOther), nullptr));
}

void X11TestHost::FocusHost()
{
    // In XEmbed mode the focus goes to the proxy, so keys arrive there and UpdateActive sees the
    // top-level as active.
    SetFocus(mMode == Mode::XEmbed ? mFocusProxy : mTop);
}

void X11TestHost::FocusHostWidget()
{
    // When the client lacks the embedder's focus this does nothing, so FOCUS_OUT is never sent
    // twice.
    if (!mClientFocus) return;
    mClientFocus = false;
    SendXembed(kFocusOut);
}

xcb_window_t X11TestHost::ChildOf(xcb_window_t container) const
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, container), nullptr);
    if (!tree) return 0;
    // The query tree lists children from the bottom of the stacking order, so this is the lowest
    // child.
    const xcb_window_t child = xcb_query_tree_children_length(tree) > 0 ? xcb_query_tree_children(tree)[0] : 0;
    std::free(tree);
    return child;
}

xcb_window_t X11TestHost::Focus() const
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr);
    const xcb_window_t w = r ? r->focus : 0;
    std::free(r);
    return w;
}

void X11TestHost::SetFocus(xcb_window_t window)
{
    // Unlike the other focus calls, this one reverts to the pointer root.
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    Sync();
}

void X11TestHost::DestroyWindow(xcb_window_t window)
{
    xcb_destroy_window(mConnection, window);
    Sync();
}

void X11TestHost::Sync() const
{
    // GetInputFocus is used only for its reply, which proves the server has handled every earlier
    // request.
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
}

void X11TestHost::MoveTo(int x, int y, xcb_window_t container)
{
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        mConnection,
        xcb_translate_coordinates(mConnection, container ? container : mContainer, mRoot, static_cast<std::int16_t>(x),
                                  static_cast<std::int16_t>(y)),
        nullptr);
    if (!r) return;
    xcb_test_fake_input(mConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mRoot, r->dst_x, r->dst_y, 0);
    std::free(r);
    Sync();
}

void X11TestHost::Press(int button)
{
    if (mFocusOnPress) {
        // As a window manager does: the top-level gets the focus before the
        // press reaches the window under the pointer.
        xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, mTop, XCB_CURRENT_TIME);
    }
    // The press happens wherever the pointer already is.
    xcb_test_fake_input(mConnection, XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
    Sync();
}

void X11TestHost::Release(int button)
{
    xcb_test_fake_input(mConnection, XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE,
                        0, 0, 0);
    Sync();
}

void X11TestHost::Click(int x, int y, int button)
{
    MoveTo(x, y);
    Press(button);
    Release(button);
}

xcb_keycode_t X11TestHost::KeycodeOf(std::uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(mConnection);
    // This is the number of keycodes the server has; for example, min 8 and max 255 give 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        mConnection, xcb_get_keyboard_mapping(mConnection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int k = 0; k < count && !found; ++k)
        if (syms[k * map->keysyms_per_keycode] == keysym) found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    std::free(map);
    return found;
}

void X11TestHost::Key(std::uint32_t keysym, bool press)
{
    const xcb_keycode_t code = KeycodeOf(keysym);
    // A keysym that has no keycode is skipped silently.
    if (!code) return;
    xcb_test_fake_input(mConnection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                        0);
    Sync();
}

void X11TestHost::Tap(std::uint32_t keysym)
{
    Key(keysym, true);
    Key(keysym, false);
}

void X11TestHost::Type(const char* text)
{
    for (const char* p = text; p && *p; ++p) Tap(static_cast<unsigned char>(*p)); // Latin-1 keysyms are the codes
}

std::vector<std::uint32_t> X11TestHost::Picture(xcb_window_t window, int width, int height) const
{
    std::vector<std::uint32_t> out;
    // The request asks for every plane, in Z pixmap format.
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(mConnection,
                            xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
                            nullptr);
    if (!image) return out;
    const int length = xcb_get_image_data_length(image);
    // The data must hold 4 bytes per pixel: 100 by 50 needs 20000 bytes. A shorter reply gives an
    // empty result.
    if (length >= width * height * 4) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        out.assign(words, words + width * height);
        // The top byte is cleared, leaving 0xRRGGBB.
        for (auto& p : out) p &= 0xFFFFFFu;
    }
    std::free(image);
    return out;
}

} // namespace SkarnTest
