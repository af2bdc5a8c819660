// One instance on the threads a host runs it on, all at once for a few
// seconds: the audio thread processing with automation, a host thread saving
// and restoring state and changing programs, and the user-interface thread
// opening and closing the editor window (in a host window under its own
// Xvfb), switching tabs, turning knobs, drawing the curve and choosing menu
// items.
//
// Built in every build; under ThreadSanitizer (SKARN_SANITIZE=thread) a data
// race or a lock-order inversion ends the run. The test itself sees a
// deadlock (a watchdog ends the program when the threads stop making
// progress), an allocation or a host call on the audio thread, and
// non-finite output.
#include "AllocationCounter.h"
#include "StressHost.h"

#include "X11HostFixture.h"

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"
#include "plugin/SkarnFx.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace SkarnStress;
using SkarnTest::ThreadAllocationCount;
using namespace Steinberg;
using Steinberg::Vst::ParamID;

namespace {

using Clock = std::chrono::steady_clock;

// The threads run at least this long, and on until the user has done every
// kind of thing once.
constexpr auto kRunTime = std::chrono::seconds(4);
// A click on a menu's separator or disabled item does nothing, so the wait
// for the menu to close after one has an end of its own: a miss only means
// one more try.
constexpr int kMenuItemWaitMs = 2000;
// Longer than any fair stall of a sanitizer build on a busy machine.
constexpr auto kWatchdogTime = std::chrono::seconds(240);
constexpr ParamID kProgramParam = 64;
constexpr int kPresets = 100;

// A small generator of our own, so each thread draws its numbers without
// sharing state and without allocating.
struct Random {
    std::uint32_t state;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    double Unit() { return Next() / 16777216.0; }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// Ends the program when the test has not finished in time: a thread that
// waits forever would otherwise hang the whole run.
class Watchdog {
public:
    Watchdog()
        : thread([this] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!cv.wait_for(lock, kWatchdogTime, [this] { return finished; })) {
                  std::fprintf(stderr, "deadlock: the threads stopped making progress\n");
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        cv.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    std::thread thread;
};

// What the audio thread saw.
struct AudioReport {
    long blocks = 0;
    long failedCalls = 0;
    long nonFiniteSamples = 0;
    long allocations = 0;
};

// Process calls back to back, each with a few parameters automated inside the
// block and now and then a program change or a tempo change, as a host's
// engine sends them.
AudioReport RunAudio(StressPlugin& plugin, const std::atomic<bool>& stop, std::atomic<long>& blocksDone)
{
    plugin.Handler().audioThread.store(std::this_thread::get_id());
    constexpr int n = StressPlugin::kBlockFrames;
    static constexpr ParamID kAutomated[] = {0, 5, 7, 8, 12, 16, 17, 18, 19, 21, 23, 24, 33, 37, 41};
    std::vector<float> in0(n), in1(n), out0(n), out1(n);
    float* in[2] = {in0.data(), in1.data()};
    float* out[2] = {out0.data(), out1.data()};
    FixedChanges changes;
    Random random{7};
    AudioReport report;

    const long allocationsBefore = ThreadAllocationCount();
    while (!stop.load(std::memory_order_relaxed)) {
        for (int i = 0; i < n; ++i) {
            in0[static_cast<std::size_t>(i)] = static_cast<float>(2.0 * random.Unit() - 1.0);
            in1[static_cast<std::size_t>(i)] = static_cast<float>(2.0 * random.Unit() - 1.0);
        }
        changes.Clear();
        for (int k = 0; k < 4; ++k) {
            const ParamID id = kAutomated[random.Below(static_cast<int>(std::size(kAutomated)))];
            changes.Add(id, random.Unit(), 0);
            changes.Add(id, random.Unit(), n / 2);
        }
        if (random.Below(16) == 0) changes.Add(kProgramParam, random.Below(kPresets) / double(kPresets - 1), 0);
        const double tempo = 60.0 + 10.0 * random.Below(16);
        if (!plugin.Process(in, out, changes, tempo)) ++report.failedCalls;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(out0[static_cast<std::size_t>(i)]) || !std::isfinite(out1[static_cast<std::size_t>(i)]))
                ++report.nonFiniteSamples;
        }
        ++report.blocks;
        ++blocksDone;
    }
    report.allocations = ThreadAllocationCount() - allocationsBefore;
    return report;
}

// Saves and restores the state and changes programs, as a host does when the
// user recalls a snapshot or steps through the program list.
long RunHost(StressPlugin& plugin, const std::atomic<bool>& stop, std::atomic<long>& failures,
             std::atomic<long>& roundsDone)
{
    Random random{11};
    std::vector<std::vector<std::uint8_t>> saved{plugin.GetState()};
    long rounds = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        std::vector<std::uint8_t> state = plugin.GetState();
        if (state.size() != saved.front().size()) failures.fetch_add(1);
        if (saved.size() < 8) saved.push_back(state);
        if (!plugin.SetState(saved[static_cast<std::size_t>(random.Below(static_cast<int>(saved.size())))]))
            failures.fetch_add(1);
        plugin.Controller().setParamNormalized(kProgramParam, random.Below(kPresets) / double(kPresets - 1));
        const auto id = static_cast<ParamID>(random.Below(45));
        plugin.Controller().setParamNormalized(id, random.Unit());
        // What a host shows of a parameter while the others change it.
        Vst::String128 text{};
        plugin.Controller().getParamStringByValue(id, plugin.Controller().getParamNormalized(id), text);
        ++rounds;
        ++roundsDone;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return rounds;
}

// The user at the editor: the host's user-interface thread runs its loop, the
// window gets real X input through XTEST.
class EditorUser {
public:
    EditorUser(StressPlugin& plugin, SkarnTest::X11TestHost& host) : plugin(plugin), host(host) {}

    // What the user got done: menus that opened, items chosen in them, tabs
    // seen (one bit per tab) and strokes drawn on the curve.
    int menusOpened = 0;
    int itemsChosen = 0;
    unsigned tabsSeen = 0;
    int strokes = 0;

    // Opens the editor, uses it and closes it (sometimes with a menu still
    // open); false when the view could not be made or attached.
    bool Session()
    {
        IPlugView* view = plugin.Controller().createView(Vst::ViewType::kEditor);
        if (!view) return false;
        view->setFrame(&frame);
        const auto parent = static_cast<std::uintptr_t>(host.Container());
        if (view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) != kResultOk) {
            view->release();
            return false;
        }
        Morvane::X11Window* window = static_cast<IPlugVST3View*>(view)->EditorWindow().Window();
        if (window) loop.RunUntil([window] { return window->PresentCount() > 0; });
        ShowTab(1 + sessionsRun++ % 2); // the scope and the About tab in turn
        for (int step = 0; step < 4; ++step) Act();
        if (random.Below(3) == 0) OpenMenu(kPresetMenuX, kPresetMenuY);
        view->removed();
        view->release();
        SkarnTest::TurnOnce(loop);
        return true;
    }

private:
    // Places in the editor (its 580 x 750 layout).
    static constexpr int kTabY = 717;
    static constexpr int kTabX[3] = {210, 290, 370}; // plug-in, scope, About
    static constexpr int kPresetMenuX = 168, kPresetMenuY = 446;
    static constexpr int kTypeMenuX = 297, kTypeMenuY = 254;
    static constexpr int kFilterMenuX = 75, kFilterMenuY = 201;
    static constexpr int kCurveLeft = 229, kCurveTop = 268, kCurveSize = 136;
    static constexpr int kKnobs[3][2] = {{85, 573}, {135, 134}, {495, 573}}; // in-vol, cutoff, out-vol

    IGraphics* Graphics() { return dynamic_cast<IGraphics*>(plugin.Instance().GetGraphicsContext()); }

    void Act()
    {
        switch (random.Below(6)) {
        case 0: ShowTab(random.Below(3)); break;
        case 1: DrawCurve(); break;
        case 2: TurnKnob(); break;
        case 3: ChooseFrom(kPresetMenuX, kPresetMenuY); break;
        case 4: ChooseFrom(kTypeMenuX, kTypeMenuY); break;
        default: ChooseFrom(kFilterMenuX, kFilterMenuY); break;
        }
    }

    // Stays until the window has shown the tab (the scope with what the
    // audio thread feeds it).
    void ShowTab(int tab)
    {
        IGraphics* g = Graphics();
        const bool change = plugin.Instance().Configuration().VisibleTabIndex() != tab;
        const int redraws = g ? g->RedrawCount() : 0;
        Click(kTabX[tab], kTabY);
        if (!loop.RunUntil([&] { return plugin.Instance().Configuration().VisibleTabIndex() == tab; })) return;
        NoteTab();
        if (g && change) loop.RunUntil([&] { return g->RedrawCount() > redraws; });
    }

    void NoteTab()
    {
        const int tab = plugin.Instance().Configuration().VisibleTabIndex();
        if (tab >= 0) tabsSeen |= 1u << tab;
    }

    // A vertical drag on one of the plug-in tab's knobs: edits that reach the
    // host while the audio thread automates the same instance.
    void TurnKnob()
    {
        ShowTab(0);
        const auto& knob = kKnobs[random.Below(static_cast<int>(std::size(kKnobs)))];
        host.MoveTo(knob[0], knob[1]);
        host.Press(1);
        for (int i = 0; i < 6; ++i) {
            host.MoveTo(knob[0], knob[1] + (random.Below(2) ? 1 : -1) * random.Below(40));
            SkarnTest::TurnOnce(loop);
        }
        host.Release(1);
        host.Sync();
        SkarnTest::TurnOnce(loop);
    }

    void Click(int x, int y)
    {
        host.Click(x, y);
        host.Sync();
        SkarnTest::TurnOnce(loop);
    }

    // A stroke across the curve display of the plug-in tab.
    void DrawCurve()
    {
        ShowTab(0);
        int x = kCurveLeft + random.Below(kCurveSize / 2);
        int y = kCurveTop + random.Below(kCurveSize);
        host.MoveTo(x, y);
        host.Press(1);
        for (int i = 0; i < 8; ++i) {
            x = std::min(kCurveLeft + kCurveSize, x + 6);
            y = kCurveTop + random.Below(kCurveSize);
            host.MoveTo(x, y);
            SkarnTest::TurnOnce(loop);
        }
        host.Release(1);
        host.Sync();
        SkarnTest::TurnOnce(loop);
        ++strokes;
    }

    bool OpenMenu(int x, int y)
    {
        ShowTab(0);
        IGraphics* g = Graphics();
        if (!g) return false;
        Click(x, y);
        const bool open = loop.RunUntil([g] { return g->ModalActive(); });
        if (open) ++menusOpened;
        return open;
    }

    // Opens a drop-down menu and walks into it to an item, through submenus.
    void ChooseFrom(int x, int y)
    {
        if (!OpenMenu(x, y)) return;
        IGraphics* g = Graphics();
        for (int level = 0; level < 4 && g->ModalActive(); ++level) {
            int items = 0;
            IRect r;
            while (g->PopupItemRect(level, items, r)) ++items;
            if (items == 0) break;
            g->PopupItemRect(level, random.Below(items), r);
            host.MoveTo((r.L + r.R) / 2, (r.T + r.B) / 2);
            host.Sync();
            SkarnTest::TurnOnce(loop);
            IRect next;
            if (g->PopupItemRect(level + 1, 0, next)) continue; // a submenu opened
            Click((r.L + r.R) / 2, (r.T + r.B) / 2);
            const bool closed = loop.RunUntil([&] { return !g->ModalActive() || g->PopupItemRect(level + 1, 0, next); },
                                              kMenuItemWaitMs);
            if (closed && !g->ModalActive()) ++itemsChosen;
        }
        if (g->ModalActive()) {
            host.Tap(XKB_KEY_Escape);
            loop.RunUntil([g] { return !g->ModalActive(); });
        }
    }

    StressPlugin& plugin;
    SkarnTest::X11TestHost& host;
    SkarnTest::PollRunLoop loop;
    SkarnTest::TestPlugFrame frame{&loop};
    Random random{3};
    int sessionsRun = 0;
};

TEST(ThreadStress, AudioHostAndEditorThreadsAtOnce)
{
    Watchdog watchdog;
    SkarnTest::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.Running()) << "Xvfb did not start";
    SkarnTest::X11TestHost host;
    ASSERT_TRUE(host.Connected());
    StressPlugin plugin;

    std::atomic<bool> stop{false};
    std::atomic<long> hostFailures{0};
    std::atomic<long> blocksDone{0}, hostRoundsDone{0};
    AudioReport audio;
    long hostRounds = 0;
    std::thread audioThread([&] { audio = RunAudio(plugin, stop, blocksDone); });
    std::thread hostThread([&] { hostRounds = RunHost(plugin, stop, hostFailures, hostRoundsDone); });

    EditorUser user(plugin, host);
    int sessions = 0;
    bool opened = true;
    const auto everythingDone = [&] {
        return sessions >= 3 && user.menusOpened > 0 && user.itemsChosen > 0 && user.tabsSeen == 7u && user.strokes > 0;
    };
    const auto end = Clock::now() + kRunTime;
    while (opened && (Clock::now() < end || !everythingDone())) {
        opened = user.Session();
        if (opened) ++sessions;
    }
    SkarnTest::WaitUntil([&] { return blocksDone.load() > 10 && hostRoundsDone.load() > 10; });
    stop = true;
    audioThread.join();
    hostThread.join();

    EXPECT_TRUE(opened) << "the editor did not open";
    EXPECT_GE(sessions, 3);
    EXPECT_GT(user.menusOpened, 0);
    EXPECT_GT(user.itemsChosen, 0);
    EXPECT_EQ(user.tabsSeen, 7u) << "not every tab was shown";
    EXPECT_GT(user.strokes, 0);
    EXPECT_GT(audio.blocks, 10);
    EXPECT_GT(hostRounds, 10);
    EXPECT_EQ(audio.failedCalls, 0);
    EXPECT_EQ(audio.nonFiniteSamples, 0);
    EXPECT_EQ(audio.allocations, 0) << "allocations on the audio thread";
    EXPECT_EQ(plugin.Handler().callsFromAudioThread.load(), 0) << "host calls from the audio thread";
    EXPECT_EQ(hostFailures.load(), 0);
    std::printf(
        "%d editor sessions (%d menus opened, %d items chosen, %d strokes), %ld audio blocks, %ld host rounds\n",
        sessions, user.menusOpened, user.itemsChosen, user.strokes, audio.blocks, hostRounds);
}

} // namespace
