/*
 * Tests how the graphics context routes mouse input to controls: which control gets a press,
 * wheel, drag or release, when enter and leave are sent, how controls bound to a parameter frame
 * gestures for the host, and when tooltips appear. ProbeControl writes each event it receives as a
 * text line into a log held by the fixture, so each test compares the log with the exact sequence
 * it expects. Probe adds a new probe to the fixture's graphics context, and the last one added
 * wins where probes overlap.
 */
#include "GraphicsFixture.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

using namespace Morvane::Testing;

namespace {

// Records every mouse event it gets.
class ProbeControl : public IControl {
public:
    // The probe keeps a reference to the fixture's log, so the log must outlive every probe that
    // writes to it.
    ProbeControl(const IRect& rect, std::vector<std::string>& log, const char* name)
        : IControl(rect), mLog(log), mName(name)
    {
        // Opts the probe in to mouse events, which every test in this file depends on.
        SetHandlesMouse(true);
    }
    void HandleMouseDown(int x, int y, const IMouseMod& mod) override
    {
        // The " R" suffix is added only for a right-button press, so an ordinary left click logs
        // as, for example, "a down 25,25".
        Log("%s down %d,%d%s", mName.c_str(), x, y, mod.R ? " R" : "");
    }
    void HandleMouseUp(int x, int y, const IMouseMod&) override { Log("%s up %d,%d", mName.c_str(), x, y); }
    void HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod&) override
    {
        Log("%s drag %d,%d %d,%d", mName.c_str(), x, y, dX, dY);
    }
    void HandleMouseWheel(int x, int y, const IMouseMod&, double d) override
    {
        // The wheel delta is cut to an int, so a delta of 1.0 logs as 1 and -2.0 logs as -2.
        Log("%s wheel %d,%d %d", mName.c_str(), x, y, static_cast<int>(d));
    }
    void HandleMouseEnter() override { Log("%s enter", mName.c_str()); }
    void HandleMouseLeave() override { Log("%s leave", mName.c_str()); }

private:
    // Log formats into a fixed 128-byte buffer; snprintf cuts a longer line short rather than
    // writing past the buffer.
    template <typename... Args>
    void Log(const char* format, Args... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        mLog.emplace_back(line);
    }
    // Every probe writes to this one vector, so the log interleaves the events of all probes in
    // the order they arrive.
    std::vector<std::string>& mLog;
    std::string mName;
};

class EventsTest : public GraphicsFixture {
protected:
    // Returns the raw pointer so tests can later hide, grey or give a tooltip to the probe.
    ProbeControl* Probe(const IRect& r, const char* name)
    {
        auto* p = new ProbeControl(r, log, name);
        graphics.AddControl(p);
        return p;
    }
    std::vector<std::string> log;
};

// Rects a (0,0 to 100,100) and b (50,50 to 150,150) overlap. The point 75,75 lies in both, and b
// wins because it was added last; 25,25 lies only in a.
TEST_F(EventsTest, TheLastAddedControlUnderThePointerGetsThePress)
{
    Probe(IRect(0, 0, 100, 100), "a");
    Probe(IRect(50, 50, 150, 150), "b");
    driver.Click(75, 75);
    driver.Click(25, 25);
    EXPECT_EQ(log, (std::vector<std::string>{"b down 75,75", "b up 75,75", "a down 25,25", "a up 25,25"}));
}

TEST_F(EventsTest, HiddenAndGreyedControlsGetNoEvents)
{
    Probe(IRect(0, 0, 100, 100), "under");
    ProbeControl* top = Probe(IRect(0, 0, 100, 100), "top");
    graphics.SetMouseOverEnabled(true);
    // Pass 0 hides top and pass 1 greys it while unhiding it. Both times, every event, including
    // enter and leave, falls through to "under". Moving to 300,300 takes the pointer off every
    // control, which yields "under leave".
    for (int state = 0; state < 2; ++state) {
        log.clear();
        top->SetHidden(state == 0);
        top->SetGrayed(state == 1);
        driver.MoveTo(10, 10);
        driver.Click(10, 10);
        driver.Wheel(10, 10, 1);
        driver.MoveTo(300, 300);
        EXPECT_EQ(log, (std::vector<std::string>{"under enter", "under down 10,10", "under up 10,10",
                                                 "under wheel 10,10 1", "under leave"}))
            << (state == 0 ? "hidden" : "greyed");
    }
}

TEST_F(EventsTest, PassiveControlsLetClicksThroughToTheControlBeneath)
{
    auto* knob = new IKnobMultiControl(100, 100, 1, graphics.LoadResourceBitmap(2, "knob.png", 128));
    graphics.AddControl(knob);
    // A label and a picture over the knob, both without parameter.
    graphics.AddControl(new ITextControl(IRect(90, 90, 140, 140), IText(), "label"));
    graphics.AddControl(new IBitmapControl(100, 100, graphics.LoadResourceBitmap(2, "knob.png", 128)));
    // Index 0 is the knob; the label at 1 and the parameterless bitmap at 2 lie above it but are
    // skipped by hit testing.
    EXPECT_EQ(graphics.ControlIndexAt(110, 110), 0);
    // Dragging upward from y 110 to y 80 has to raise the knob's value, which shows the press
    // reached it.
    driver.Drag(110, 110, 110, 80);
    EXPECT_GT(knob->Value(), 0.0);
    // A bitmap bound to a parameter does take the mouse.
    graphics.AddControl(new IBitmapControl(100, 100, graphics.LoadResourceBitmap(2, "knob.png", 128), 2));
    // The bound bitmap is added fourth, at index 3, and now wins at the same point.
    EXPECT_EQ(graphics.ControlIndexAt(110, 110), 3);
}

TEST_F(EventsTest, ThePressingControlKeepsTheDragsAndTheRelease)
{
    Probe(IRect(0, 0, 100, 100), "a");
    Probe(IRect(100, 0, 200, 100), "b");
    driver.MoveTo(50, 50);
    driver.Press(50, 50);
    driver.MoveTo(150, 60);
    driver.MoveTo(400, 700);
    driver.Release(400, 700);
    driver.MoveTo(150, 50); // no button: no drag
    // Drag deltas are measured from the previous position: (150-50, 60-50) gives 100,10, and
    // (400-150, 700-60) gives 250,640. Drags outside a, and even outside the window, still go to
    // a.
    EXPECT_EQ(log, (std::vector<std::string>{"a down 50,50", "a drag 150,60 100,10", "a drag 400,700 250,640",
                                             "a up 400,700"}));
}

TEST_F(EventsTest, GesturesOnBoundControlsAreFramedForTheHost)
{
    graphics.AddControl(new IKnobMultiControl(100, 100, 1, graphics.LoadResourceBitmap(2, "knob.png", 128)));
    // A drag on a bound knob yields one begin, two sets and one end for parameter 1; a single
    // wheel step yields one set between begin and end.
    driver.Drag(110, 110, 110, 100, 2);
    EXPECT_EQ(host.Sequence(), (std::vector<std::string>{"begin 1", "set 1", "set 1", "end 1"}));
    host.calls.clear();
    driver.Wheel(110, 110, 1);
    EXPECT_EQ(host.Sequence(), (std::vector<std::string>{"begin 1", "set 1", "end 1"}));
    // A caption shows the parameter but does not act on the mouse: no gesture.
    host.calls.clear();
    graphics.AddControl(new ICaptionControl(IRect(100, 140, 160, 156), 1, IText()));
    driver.Click(120, 145);
    driver.Wheel(120, 145, 1);
    // The caption is bound to parameter 1, yet neither a click nor a wheel step on it makes any
    // host call.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(EventsTest, EnterAndLeaveFollowThePointerOnlyWithMouseOverEnabled)
{
    Probe(IRect(0, 0, 100, 100), "a");
    Probe(IRect(100, 0, 200, 100), "b");
    driver.MoveTo(50, 50);
    EXPECT_TRUE(log.empty());
    graphics.SetMouseOverEnabled(true);
    driver.MoveTo(51, 50);
    driver.MoveTo(52, 50);
    driver.MoveTo(150, 50);
    driver.MoveTo(300, 300);
    driver.MoveTo(150, 50);
    graphics.OnMouseOut();
    // There is no "a enter". The pointer was already over a when mouse-over was turned on, and
    // moves within a send nothing. a still gets its leave when the pointer crosses to b.
    // OnMouseOut sends the last leave.
    EXPECT_EQ(log, (std::vector<std::string>{"a leave", "b enter", "b leave", "b enter", "b leave"}));
}

TEST_F(EventsTest, NoEnterOrLeaveWhileAControlHoldsThePress)
{
    Probe(IRect(0, 0, 100, 100), "a");
    Probe(IRect(100, 0, 200, 100), "b");
    graphics.SetMouseOverEnabled(true);
    driver.MoveTo(50, 50);
    driver.Press(50, 50);
    driver.MoveTo(150, 50);
    driver.Release(150, 50);
    // While a holds the press, crossing to b gives a drag to a and no leave or enter. The hover
    // change is sent only after the release.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a down 50,50", "a drag 150,50 100,0", "a up 150,50", "a leave",
                                             "b enter"}));
}

TEST_F(EventsTest, WheelGoesToTheControlUnderThePointer)
{
    Probe(IRect(0, 0, 100, 100), "a");
    Probe(IRect(100, 0, 200, 100), "b");
    driver.MoveTo(50, 50);
    driver.Wheel(150, 50, -2);
    driver.Wheel(300, 300, 1);
    // The wheel goes by its own coordinates: 150,50 lies in b, even though the last move left the
    // pointer in a. A wheel step at 300,300 hits no control and is dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"b wheel 150,50 -2"}));
}

TEST_F(EventsTest, TooltipAppearsAfterTheDelayAndGoesWithThePointer)
{
    ProbeControl* a = Probe(IRect(0, 0, 100, 100), "a");
    a->SetTooltipText("Input Volume");
    Probe(IRect(100, 0, 200, 100), "b");
    graphics.SetTooltipsEnabled(true);
    graphics.SetTooltipDelayTicks(5);
    // This tick comes before the move, so the delay is counted from the move alone.
    driver.Tick();
    driver.MoveTo(50, 50);
    // With a delay of 5, four ticks after the move show nothing and the fifth shows the tooltip.
    // Tick returns the number of redraws.
    EXPECT_EQ(driver.Tick(4), 0);
    EXPECT_FALSE(graphics.TooltipShown());
    EXPECT_EQ(driver.Tick(), 1); // shown: the overlay forces a redraw
    EXPECT_TRUE(graphics.TooltipShown());
    driver.MoveTo(150, 50); // b has no tooltip
    EXPECT_FALSE(graphics.TooltipShown());
    // b has no tooltip, so the tooltip hides at once, and the next tick redraws to remove the
    // overlay.
    EXPECT_EQ(driver.Tick(), 1);
    driver.MoveTo(50, 50);
    driver.Tick(5);
    EXPECT_TRUE(graphics.TooltipShown());
    // A press hides a tooltip that is showing; turning tooltips off keeps it hidden however many
    // ticks pass.
    driver.Press(50, 50);
    EXPECT_FALSE(graphics.TooltipShown());
    driver.Release(50, 50);
    graphics.SetTooltipsEnabled(false);
    driver.Tick(10);
    EXPECT_FALSE(graphics.TooltipShown());
}

TEST_F(EventsTest, TooltipIsDrawnOverTheControls)
{
    graphics.InsertBackground(graphics.LoadResourceBitmap(4, "background.png"));
    auto* knob = new IKnobMultiControl(100, 100, 1, graphics.LoadResourceBitmap(2, "knob.png", 128));
    knob->SetTooltipText("Input Volume");
    graphics.AddControl(knob);
    graphics.SetTooltipsEnabled(true);
    graphics.SetTooltipDelayTicks(1);
    driver.MoveTo(110, 110);
    driver.Tick();
    ASSERT_TRUE(graphics.TooltipShown());
    // Below and right of the pointer: a pale box with a black frame.
    EXPECT_EQ(graphics.PixelAt(122, 130) & 0xFFFFFFu, 0x000000u);
    EXPECT_EQ(graphics.PixelAt(124, 132) & 0xFFFFFFu, 0xFFFFE1u);
}

} // namespace
