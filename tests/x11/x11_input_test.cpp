/*
 * Drives an attached editor with real input from the test host: each test sends clicks, pointer
 * motion, wheel buttons or keys, turns the shared run loop through RunUntil until the expected
 * result has been recorded, then checks the recorded strings, parameter values or window pixels.
 * SetUp attaches one view and waits until it is up before any test sends input. handler.calls
 * collects the edit notifications the host hears, such as "begin 0", and plug->presses,
 * menuChoices and names collect what the controls, the popup menu and the text entry report.
 */
#include "EditorViewFixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace SkarnTest;

namespace {

class EditorInputTest : public EditorViewTest {
protected:
    void SetUp() override
    {
        EditorViewTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that call, so this stops the
        // fixture from attaching on a broken base.
        if (HasFatalFailure()) return;
        view = Attach();
        ASSERT_NE(view, nullptr);
        // Input is only sent once the view is up, so the first click lands on a shown window.
        RunUntilUp(view, plug->Graphics());
        window = WindowOf(view)->WindowId();
        // Attaching may already have recorded calls; clearing them lets each test compare the full
        // list against only its own gesture.
        handler.calls.clear();
    }
    // Integer midpoint; with L = 10 and R = 41 this gives 25.
    static int CenterX(const IRect& r) { return (r.L + r.R) / 2; }
    static int CenterY(const IRect& r) { return (r.T + r.B) / 2; }
    bool RunUntil(const std::function<bool()>& done) { return loop.RunUntil(done); }

    IPlugVST3View* view = nullptr;
    xcb_window_t window = 0;
};

TEST_F(EditorInputTest, AClickOnTheSwitchIsOneEditForTheHost)
{
    const IRect& r = TestEditorPlug::kSwitchRect;
    auto switchPixels = [&] {
        host->Sync();
        const std::vector<std::uint32_t> picture = host->Picture(window, 580, 750);
        std::vector<std::uint32_t> out;
        // The picture is row-major, 580 pixels wide, so pixel (10, 2) sits at index 2 * 580 + 10 =
        // 1170. An empty picture adds nothing, which the assertion below catches.
        for (int y = r.T; y < r.B && !picture.empty(); ++y)
            for (int x = r.L; x < r.R; ++x) out.push_back(picture[static_cast<std::size_t>(y * 580 + x)]);
        return out;
    };
    const std::vector<std::uint32_t> before = switchPixels();
    ASSERT_FALSE(before.empty());

    host->Click(CenterX(r), CenterY(r));
    // Waits for "end 0", the last of the gesture, before checking the whole list, so a partial
    // list cannot be compared.
    ASSERT_TRUE(RunUntil([&] { return !handler.calls.empty() && handler.calls.back() == "end 0"; }));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
    EXPECT_DOUBLE_EQ(Param(TestEditorPlug::kSwitchParam), 1.0);
    // The window shows the switch turned, and all else as drawn.
    EXPECT_TRUE(RunUntil([&] { return switchPixels() != before; })) << "the click never showed in the window";
    EXPECT_TRUE(RunUntilShowsRender(window, plug->Graphics()));
}

TEST_F(EditorInputTest, ButtonsModifiersAndDoubleClicksReachTheControl)
{
    const int x = CenterX(TestEditorPlug::kProbeRect), y = CenterY(TestEditorPlug::kProbeRect);
    host->Click(x, y, 1);
    // Together with the first click this yields "down L", "up", "double L", "up": the second press
    // is reported as a double.
    host->Click(x, y, 1); // soon after, at the same place: a double click
    host->Click(x, y, 3);
    host->Key(XKB_KEY_Shift_L, true);
    host->Click(x, y, 1);
    host->Key(XKB_KEY_Shift_L, false);
    host->Click(x, y, 2);
    // Five clicks, each reporting a press and a release, give ten entries.
    ASSERT_TRUE(RunUntil([&] { return plug->presses.size() == 10; }));
    EXPECT_EQ(plug->presses, (std::vector<std::string>{"down L", "up", "double L", "up", "down R", "up", "down L+shift",
                                                       "up", "down M", "up"}));
}

TEST_F(EditorInputTest, DraggingTheKnobUpTurnsItWithinOneGesture)
{
    const int x = CenterX(TestEditorPlug::kKnobRect), y = CenterY(TestEditorPlug::kKnobRect);
    host->MoveTo(x, y);
    host->Press(1);
    for (int step = 1; step <= 4; ++step) host->MoveTo(x, y - 10 * step);
    // After moving 300 pixels to the side the value still follows the vertical distance alone,
    // since the expected value below depends only on the 40 pixels.
    host->MoveTo(x + 300, y - 40); // the grab keeps the drag beyond the knob
    host->Release(1);
    ASSERT_TRUE(RunUntil([&] { return !handler.calls.empty() && handler.calls.back() == "end 1"; }));
    EXPECT_EQ(handler.calls.front(), "begin 1");
    // However many moves the drag has, it must open exactly one gesture.
    EXPECT_EQ(std::count(handler.calls.begin(), handler.calls.end(), "begin 1"), 1);
    EXPECT_GE(std::count(handler.calls.begin(), handler.calls.end(), "perform 1"), 1);
    // 40 pixels up on a 30-pixel knob at gearing 4: a third of the range.
    EXPECT_NEAR(Param(TestEditorPlug::kKnobParam), 0.5 + 40.0 / 120.0, 1e-9);
}

TEST_F(EditorInputTest, TheWheelTurnsTheKnobByNotches)
{
    host->MoveTo(CenterX(TestEditorPlug::kKnobRect), CenterY(TestEditorPlug::kKnobRect));
    // On X11, buttons 4 and 5 are the wheel notches; three of button 4 and one of 5 net two
    // notches, and from 0.5 the expected 0.52 is 0.01 per net notch.
    for (int button : {4, 4, 5, 4}) {
        host->Press(button);
        host->Release(button);
    }
    // Each notch is its own gesture, so four notches give four "end 1" calls.
    ASSERT_TRUE(RunUntil([&] { return std::count(handler.calls.begin(), handler.calls.end(), "end 1") == 4; }));
    EXPECT_NEAR(Param(TestEditorPlug::kKnobParam), 0.52, 1e-9);
    EXPECT_EQ(handler.calls.front(), "begin 1");
}

TEST_F(EditorInputTest, APopupMenuIsDrawnWhileTheLoopRunsAndAClickChooses)
{
    IGraphics& g = plug->Graphics();
    host->Click(CenterX(TestEditorPlug::kMenuRect), CenterY(TestEditorPlug::kMenuRect));
    ASSERT_TRUE(RunUntil([&] { return g.ModalActive(); }));
    // The editor keeps drawing underneath: a host change shows while the menu is open.
    plug->setParamNormalized(TestEditorPlug::kSwitchParam, 1.0);
    const int presents = WindowOf(view)->PresentCount();
    ASSERT_TRUE(RunUntil([&] { return WindowOf(view)->PresentCount() > presents; }));
    EXPECT_TRUE(RunUntilShowsRender(window, g));
    EXPECT_TRUE(g.ModalActive());
    IRect item;
    ASSERT_TRUE(g.PopupItemRect(0, 1, item));
    // Samples the pixel two rows below the item's top and four pixels left of its right edge, at
    // index (item.T + 2) * 580 + item.R - 4, to check that the menu itself is drawn into the
    // window.
    EXPECT_EQ(host->Picture(window, 580, 750)[static_cast<std::size_t>((item.T + 2) * 580 + item.R - 4)], 0xF0F0F0u);

    host->Click(CenterX(item), CenterY(item));
    ASSERT_TRUE(RunUntil([&] { return !plug->menuChoices.empty(); }));
    EXPECT_EQ(plug->menuChoices, (std::vector<std::string>{"Highpass"}));

    // Into the submenu.
    host->Click(CenterX(TestEditorPlug::kMenuRect), CenterY(TestEditorPlug::kMenuRect));
    ASSERT_TRUE(RunUntil([&] { return g.ModalActive(); }));
    ASSERT_TRUE(g.PopupItemRect(0, 3, item));
    host->MoveTo(CenterX(item), CenterY(item));
    // Hovering item (0, 3) is what makes a rect for (1, 1) available; the wait covers the time
    // until it appears.
    ASSERT_TRUE(RunUntil([&] { return g.PopupItemRect(1, 1, item); }));
    host->Click(CenterX(item), CenterY(item));
    ASSERT_TRUE(RunUntil([&] { return plug->menuChoices.size() == 2; }));
    EXPECT_EQ(plug->menuChoices.back(), "Fuzz B");

    // Escape closes it without a choice: the window has the keyboard focus
    // while the menu is open, and gives it back after.
    const xcb_window_t before = host->Focus();
    host->Click(CenterX(TestEditorPlug::kMenuRect), CenterY(TestEditorPlug::kMenuRect));
    ASSERT_TRUE(RunUntil([&] { return g.ModalActive() && host->Focus() == window; }));
    host->Tap(XKB_KEY_Escape);
    ASSERT_TRUE(RunUntil([&] { return plug->menuChoices.size() == 3; }));
    EXPECT_EQ(plug->menuChoices.back(), "none");
    EXPECT_EQ(host->Focus(), before);

    // So does a click outside.
    host->Click(CenterX(TestEditorPlug::kMenuRect), CenterY(TestEditorPlug::kMenuRect));
    ASSERT_TRUE(RunUntil([&] { return g.ModalActive(); }));
    host->Click(500, 700);
    ASSERT_TRUE(RunUntil([&] { return plug->menuChoices.size() == 4; }));
    EXPECT_EQ(plug->menuChoices.back(), "none");
    // Still 1.0 from the earlier host change: the click outside only closed the menu and did not
    // turn the switch.
    EXPECT_DOUBLE_EQ(Param(TestEditorPlug::kSwitchParam), 1.0);
}

TEST_F(EditorInputTest, TextTypedIntoAnEntryCommitsOnEnter)
{
    IGraphics& g = plug->Graphics();
    const xcb_window_t before = host->Focus();
    host->Click(CenterX(TestEditorPlug::kNameRect), CenterY(TestEditorPlug::kNameRect));
    ASSERT_TRUE(RunUntil([&] { return g.TextEntryActive() && host->Focus() == window; }));
    host->Type("ab 1");
    // Backspace removes the typed "1", leaving "ab " after the entry's starting text "name".
    host->Tap(XKB_KEY_BackSpace);
    host->Tap(XKB_KEY_Return);
    ASSERT_TRUE(RunUntil([&] { return !plug->names.empty(); }));
    EXPECT_EQ(plug->names, (std::vector<std::string>{"nameab "}));
    EXPECT_FALSE(g.TextEntryActive());
    EXPECT_EQ(host->Focus(), before); // given back
}

TEST_F(EditorInputTest, AnEntryIsCancelledByEscapeAndByLeavingTheHost)
{
    IGraphics& g = plug->Graphics();
    // The same entry is opened twice, once closed by Escape and once by focus moving to another
    // application; neither way may commit a name.
    for (bool byEscape : {true, false}) {
        host->Click(CenterX(TestEditorPlug::kNameRect), CenterY(TestEditorPlug::kNameRect));
        ASSERT_TRUE(RunUntil([&] { return g.TextEntryActive() && host->Focus() == window; }));
        host->Type("zz");
        // The entry starts out holding "name", so two typed letters give "namezz".
        ASSERT_TRUE(RunUntil([&] { return g.TextEntryText() == "namezz"; }));
        if (byEscape)
            host->Tap(XKB_KEY_Escape);
        else
            host->FocusOtherApplication();
        ASSERT_TRUE(RunUntil([&] { return !g.TextEntryActive(); })) << byEscape;
        if (!byEscape) {
            EXPECT_NE(host->Focus(), window); // the user's choice stays
        }
    }
    // No name is recorded by either way of cancelling.
    EXPECT_TRUE(plug->names.empty());
}

} // namespace
