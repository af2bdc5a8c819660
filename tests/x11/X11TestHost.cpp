#include "X11TestHost.h"

#include "InterfaceAnswer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/xtest.h>

using namespace Steinberg;

namespace SkarnTest {

namespace {

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ---- PollRunLoop

PollRunLoop::~PollRunLoop()
{
    for (auto* h : mOldHandlers) h->release();
    for (auto* t : mOldTimers) t->release();
}

tresult PLUGIN_API PollRunLoop::queryInterface(const TUID iid, void** obj)
{
    return AnswerInterface<PollRunLoop, Linux::IRunLoop>(this, iid, obj);
}

tresult PLUGIN_API PollRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0) return kInvalidArgument;
    handler->addRef();
    mOldHandlers.push_back(handler);
    mHandlers.push_back(Watch{handler, fd});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = mHandlers.size();
    std::erase_if(mHandlers, [&](const Watch& w) { return w.handler == handler; });
    return mHandlers.size() < before ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API PollRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0) return kInvalidArgument;
    handler->addRef();
    mOldTimers.push_back(handler);
    const int ms = static_cast<int>(milliseconds);
    mTimers.push_back(Timer{handler, ms, NowMs() + ms});
    return kResultOk;
}

tresult PLUGIN_API PollRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = mTimers.size();
    std::erase_if(mTimers, [&](const Timer& t) { return t.handler == handler; });
    return mTimers.size() < before ? kResultOk : kInvalidArgument;
}

void PollRunLoop::RunOnce(int maxWaitMs)
{
    std::int64_t wait = maxWaitMs;
    const std::int64_t now = NowMs();
    for (const Timer& t : mTimers) wait = std::min(wait, std::max<std::int64_t>(0, t.dueMs - now));
    std::vector<pollfd> fds;
    for (const Watch& w : mHandlers) fds.push_back(pollfd{w.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), static_cast<int>(wait));
    for (const pollfd& p : fds) {
        if (!p.revents) continue;
        // Handlers may unregister others as they run.
        for (const Watch& w : std::vector<Watch>(mHandlers))
            if (w.fd == p.fd && std::any_of(mHandlers.begin(), mHandlers.end(),
                                            [&](const Watch& x) { return x.handler == w.handler; }))
                w.handler->onFDIsSet(p.fd);
    }
    const std::int64_t later = NowMs();
    for (const Timer& t : std::vector<Timer>(mTimers)) {
        auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& x) { return x.handler == t.handler; });
        if (it == mTimers.end() || it->dueMs > later) continue;
        it->dueMs = later + it->intervalMs;
        t.handler->onTimer();
    }
}

void PollRunLoop::RunFor(int ms)
{
    const std::int64_t end = NowMs() + ms;
    for (std::int64_t now = NowMs(); now < end; now = NowMs()) RunOnce(static_cast<int>(end - now));
}

bool PollRunLoop::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    const std::int64_t end = NowMs() + timeoutMs;
    while (!done()) {
        const std::int64_t now = NowMs();
        if (now >= end) return false;
        RunOnce(static_cast<int>(std::min<std::int64_t>(end - now, 10)));
    }
    return true;
}

void PollRunLoop::CallEveryHandlerLate()
{
    for (auto* h : mOldHandlers) h->onFDIsSet(-1);
    for (auto* t : mOldTimers) t->onTimer();
}

// ---- frame and component handler

tresult PLUGIN_API TestPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (obj && mLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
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
    calls.push_back("begin " + std::to_string(id));
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    calls.push_back("perform " + std::to_string(id));
    values.push_back(value);
    if (onPerform) {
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

// ---- X11TestHost

X11TestHost::X11TestHost()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    mConnection = c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    mRoot = screen->root;
    mTop = xcb_generate_id(c);
    const std::uint32_t background[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mTop, mRoot, 0, 0, 1280, 800, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, background);
    xcb_map_window(c, mTop);
    mContainer = MakeContainer(20, 20);
}

X11TestHost::~X11TestHost()
{
    if (mConnection) xcb_disconnect(mConnection);
}

xcb_window_t X11TestHost::MakeContainer(int x, int y)
{
    const xcb_window_t w = xcb_generate_id(mConnection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    const std::uint32_t background[] = {screen->white_pixel};
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, w, mTop, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 580, 750, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, background);
    xcb_map_window(mConnection, w);
    Sync();
    return w;
}

xcb_window_t X11TestHost::ChildOf(xcb_window_t container) const
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, container), nullptr);
    if (!tree) return 0;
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
    xcb_test_fake_input(mConnection, XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE,
                        0, 0, 0);
    Sync();
}

void X11TestHost::Release(int button)
{
    xcb_test_fake_input(mConnection, XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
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
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        mConnection,
        xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), ~0u),
        nullptr);
    if (!image) return out;
    const int length = xcb_get_image_data_length(image);
    if (length >= width * height * 4) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        out.assign(words, words + width * height);
        for (auto& p : out) p &= 0xFFFFFFu;
    }
    std::free(image);
    return out;
}

} // namespace SkarnTest
