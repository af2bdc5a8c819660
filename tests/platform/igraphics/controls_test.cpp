/*
 * Exercises the editor's controls through a test fixture that supplies a drawing surface
 * (graphics), an input driver that synthesises clicks, drags, wheel turns and ticks, a host that
 * records every parameter value sent to it, and services that record and answer file-dialog
 * requests. Each test builds controls with new, hands them to AddControl, and drives them only
 * through the driver or the graphics context. Results are checked on the control, on the host's
 * records and on surface pixels. Calls to driver.Tick stand in for the editor's timer, which
 * redraws and delivers pending dialog answers.
 */
#include "GraphicsFixture.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IFileSelectorControl.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

using namespace Morvane::Testing;

namespace {

class ControlsTest : public GraphicsFixture {};

TEST_F(ControlsTest, SwitchStepsByOneOverFramesMinusOneAndWrapsAboveLimit)
{
    struct Case {
        int frames;
        double start;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {5, 0.0, {0.25, 0.5, 0.75, 1.0, 0.0}},
        {2, 0.0, {1.0, 0.0, 1.0}},
        {2, 0.25, {0.0}}, // a value between steps of a two-frame switch goes to 0
        {3, 0.0, {0.5, 1.0, 0.0}},
        {1, 0.0, {1.0, 0.0}},
    };
    for (const Case& c : cases) {
        IBitmap strip = graphics.LoadResourceBitmap(1, "strip5.png", c.frames);
        // The x offset keeps switches of different frame counts apart, but both two-frame cases
        // land on the same spot, so the click is expected to reach the switch added last.
        auto* sw = new ISwitchControl(10 + c.frames * 40, 10, 0, strip);
        graphics.AddControl(sw);
        sw->SetValue(c.start);
        for (double expected : c.expected) {
            driver.Click(sw->Rect().L + 1, sw->Rect().T + 1);
            EXPECT_DOUBLE_EQ(sw->Value(), expected) << c.frames << " frames";
            // Every click also sends the new value to the host, so the host's last value must
            // track the control.
            EXPECT_DOUBLE_EQ(host.LastSet(), expected);
        }
    }
}

TEST_F(ControlsTest, SwitchWrapsOnlyAboveOnePointZeroZeroOne)
{
    EXPECT_DOUBLE_EQ(ISwitchControl::NextValue(0.9995, 2), 0.0);
    EXPECT_DOUBLE_EQ(ISwitchControl::NextValue(0.0, 2), 1.0);
    EXPECT_NEAR(ISwitchControl::NextValue(0.751, 5), 1.001, 1e-12);
    EXPECT_DOUBLE_EQ(ISwitchControl::NextValue(0.7511, 5), 0.0);
}

TEST_F(ControlsTest, ContactControlDropsBackToZeroOnRelease)
{
    auto* contact = new IContactControl(100, 100, -1, graphics.LoadResourceBitmap(5, "switch.png", 2));
    graphics.AddControl(contact);
    driver.Press(110, 105);
    EXPECT_DOUBLE_EQ(contact->Value(), 1.0);
    driver.Release(300, 300); // released elsewhere: the press's control still gets it
    EXPECT_DOUBLE_EQ(contact->Value(), 0.0);
    // The release must also mark the control for redrawing, so the pressed frame does not stay on
    // screen.
    EXPECT_TRUE(contact->IsDirty());
}

// One pixel of vertical drag moves the value by 1/(4 * height) = 1/120 for this 30-pixel knob. For
// example, 30 pixels up from 0.5 gives 0.75.
TEST_F(ControlsTest, KnobDragsVerticallyWithGearingFour)
{
    auto* knob = new IKnobMultiControl(100, 100, 2, graphics.LoadResourceBitmap(2, "knob.png", 128));
    graphics.AddControl(knob);
    ASSERT_EQ(knob->Rect().H(), 30);
    knob->SetValue(0.5);
    driver.Drag(115, 115, 115, 85); // 30 pixels up: a quarter of the range
    EXPECT_NEAR(knob->Value(), 0.75, 1e-12);
    // Splitting the 60-pixel move into six steps must add up to the same -0.5 as one move, from
    // 0.75 to 0.25.
    driver.Drag(115, 115, 115, 175, 6); // 60 pixels down in six steps
    EXPECT_NEAR(knob->Value(), 0.25, 1e-12);
    driver.Drag(115, 115, 200, 115); // sideways does nothing
    EXPECT_NEAR(knob->Value(), 0.25, 1e-12);
    // A 615-pixel drag upwards would pass far beyond the range, so the value is clamped at 1.0,
    // and the clamped value is what the host receives.
    driver.Drag(115, 115, 115, -500);
    EXPECT_DOUBLE_EQ(knob->Value(), 1.0);
    EXPECT_DOUBLE_EQ(host.values[2], 1.0);
}

TEST_F(ControlsTest, KnobWheelMovesByHundredthsOrThousandthsWithControl)
{
    auto* knob = new IKnobMultiControl(100, 100, 2, graphics.LoadResourceBitmap(2, "knob.png", 128));
    graphics.AddControl(knob);
    // Each wheel unit is 0.01, so 3 units give 0.03. With Control held, a unit is 0.001, so -1
    // takes 0.03 to 0.029.
    driver.Wheel(110, 110, 3.0);
    EXPECT_NEAR(knob->Value(), 0.03, 1e-12);
    IMouseMod ctrl;
    ctrl.C = true;
    driver.Wheel(110, 110, -1.0, ctrl);
    EXPECT_NEAR(knob->Value(), 0.029, 1e-12);
}

TEST_F(ControlsTest, HorizontalFaderPutsHandleCentreUnderTheMouse)
{
    // Track of 104 pixels with a 17-pixel handle: 87 pixels of travel.
    auto* fader =
        new IFaderControl(110, 174, 104, 6, graphics.LoadResourceBitmap(3, "handle.png"), EDirection::Horizontal);
    graphics.AddControl(fader);
    // The control spans the 104-pixel track and takes the handle bitmap's height, and the handle's
    // 17 pixels are kept as headroom.
    EXPECT_EQ(fader->Rect(), IRect(110, 174, 214, 187));
    EXPECT_EQ(fader->Headroom(), 17);
    struct Case {
        int x;
        double value;
    };
    // value = (x - 110 - 8.5) / 87, clamped to 0..1. For example, x = 162 gives 43.5 / 87 = 0.5, x
    // = 118 gives -0.5 and clamps to 0, and x = 207 gives 88.5 and clamps to 1.
    for (const Case& c :
         {Case{110, 0.0}, Case{118, 0.0}, Case{162, 0.5}, Case{205, 86.5 / 87.0}, Case{207, 1.0}, Case{213, 1.0}}) {
        driver.Click(c.x, 180);
        EXPECT_NEAR(fader->Value(), c.value, 1e-9) << c.x;
    }
    fader->SetValue(0.5);
    // At 0.5 the offset 43.5 is truncated to 43 pixels.
    EXPECT_EQ(fader->HandleRect(), IRect(110 + 43, 174, 110 + 43 + 17, 187));
    // The handle's centre follows the mouse to x = 140, so 140 - 110 - 8.5 = 21.5 of 87.
    driver.Drag(162, 180, 140, 180);
    EXPECT_NEAR(fader->Value(), 21.5 / 87.0, 1e-9);
}

TEST_F(ControlsTest, VerticalFaderHasZeroAtTheBottom)
{
    auto* fader = new IFaderControl(10, 10, 100, 1, graphics.LoadResourceBitmap(3, "handle.png"));
    graphics.AddControl(fader);
    // The rectangle is the handle's width across and the track length down, and values grow
    // upwards.
    EXPECT_EQ(fader->Rect(), IRect(10, 10, 27, 110));
    driver.Click(15, 109);
    EXPECT_DOUBLE_EQ(fader->Value(), 0.0);
    driver.Click(15, 10);
    EXPECT_DOUBLE_EQ(fader->Value(), 1.0);
    fader->SetValue(0.0);
    EXPECT_EQ(fader->HandleRect().B, 110);
}

TEST_F(ControlsTest, FaderWithOnlyHandleIgnoresPressesOffTheHandle)
{
    auto* fader =
        new IFaderControl(110, 174, 104, 6, graphics.LoadResourceBitmap(3, "handle.png"), EDirection::Horizontal, true);
    graphics.AddControl(fader);
    // At value 0 the handle covers x 110 to 127, so a press at 200 is off it and the drag is
    // ignored.
    driver.Drag(200, 180, 150, 180);
    EXPECT_DOUBLE_EQ(fader->Value(), 0.0);
    // Here the value moves by the drag distance rather than centring the handle: 15 pixels give
    // 15/87, where centring would have given 11.5/87.
    driver.Drag(115, 180, 130, 180); // on the handle: moves with the mouse
    EXPECT_NEAR(fader->Value(), 15.0 / 87.0, 1e-9);
}

TEST_F(ControlsTest, CaptionShowsDisplayTextAndLabelUnlessNamed)
{
    // The host formats values 3 and 4. Parameter 4 is marked as named, so its caption shows the
    // name "On", and the label is left off even though the control asks for it.
    host.values[3] = 0.75;
    host.namedParam = 4;
    host.values[4] = 1.0;
    IText style;
    auto* withLabel = new ICaptionControl(IRect(0, 0, 60, 16), 3, style, true);
    auto* withoutLabel = new ICaptionControl(IRect(0, 20, 60, 36), 3, style, false);
    auto* named = new ICaptionControl(IRect(0, 40, 60, 56), 4, style, true);
    for (ICaptionControl* c : {withLabel, withoutLabel, named}) graphics.AddControl(c);
    char text[64];
    withLabel->CaptionText(text, sizeof text);
    EXPECT_STREQ(text, "0.75 dB");
    withoutLabel->CaptionText(text, sizeof text);
    EXPECT_STREQ(text, "0.75");
    named->CaptionText(text, sizeof text);
    EXPECT_STREQ(text, "On");
    // The caption's own text is only refreshed on a tick, after which GetText returns the same
    // string that CaptionText built.
    driver.Tick();
    withLabel->GetText(text, sizeof text);
    EXPECT_STREQ(text, "0.75 dB");
}

TEST_F(ControlsTest, TextIsReplacedAndMarkedOnlyWhenItDiffers)
{
    auto* label = new ITextControl(IRect(0, 0, 100, 16), IText(), "cutoff");
    graphics.AddControl(label);
    // The tick draws away the dirtiness from adding the control, so IsDirty afterwards reflects
    // only SetTextIfChanged.
    driver.Tick();
    EXPECT_FALSE(label->SetTextIfChanged("cutoff"));
    EXPECT_FALSE(label->IsDirty());
    EXPECT_TRUE(label->SetTextIfChanged("440.0Hz"));
    EXPECT_TRUE(label->IsDirty());
    EXPECT_TRUE(label->TextEquals("440.0Hz"));
    const std::string longText(400, 'x');
    label->SetText(longText.c_str());
    char text[512];
    // Text longer than the store is cut, so 400 characters come back as 255.
    EXPECT_EQ(label->GetText(text, sizeof text), 255u);
}

// Counts the answers its dialog brought, as the editor's selectors act on them.
class CountingSelector : public IFileSelectorControl {
public:
    using IFileSelectorControl::IFileSelectorControl;
    // Every file name the dialog ended with, in order, including the empty name left by a cancel.
    std::vector<std::string> answers;

protected:
    // Called once per finished dialog, after the selector has taken the answer, so FileName
    // already holds it.
    void OnDialogDone() override { answers.push_back(FileName()); }
};

TEST_F(ControlsTest, FileSelectorStartsTheDialogAndTakesTheAnswerWhenItComes)
{
    // The extensions go to the request as one space-separated string, unchanged.
    auto* selector = new CountingSelector(IRect(41, 464, 89, 484), graphics.LoadResourceBitmap(5, "switch.png", 2),
                                          EFileAction::Save, "", "mv kvt");
    graphics.AddControl(selector);
    driver.Click(50, 470);
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].action, EFileAction::Save);
    EXPECT_EQ(services.fileRequests[0].extensions, "mv kvt");
    // Open and waiting: the pressed frame shows, a second press starts nothing.
    EXPECT_EQ(selector->DialogState(), IFileSelectorControl::State::DialogOpen);
    // The tick draws the pressed frame while the dialog is open, and the click after it must not
    // start a second request.
    driver.Tick();
    EXPECT_EQ(Red(graphics.PixelAt(45, 470)), 11);
    driver.Click(50, 470);
    EXPECT_EQ(services.fileRequests.size(), 1u);

    services.QueueFileChoice("/home/user/presets/my.mv");
    // A queued answer only reaches the selector on the next tick. The folder is the path up to its
    // last slash.
    driver.Tick();
    EXPECT_EQ(selector->answers, (std::vector<std::string>{"/home/user/presets/my.mv"}));
    EXPECT_EQ(selector->FileName(), "/home/user/presets/my.mv");
    EXPECT_EQ(selector->Folder(), "/home/user/presets");
    EXPECT_EQ(selector->DialogState(), IFileSelectorControl::State::Done);
    EXPECT_DOUBLE_EQ(selector->Value(), 1.0);
    driver.Tick();
    EXPECT_EQ(Red(graphics.PixelAt(45, 470)), 10);

    // The next dialog starts from the kept name; cancelling leaves no name behind.
    services.QueueFileCancel();
    driver.Click(50, 470);
    driver.Tick();
    // The second request starts from the name and folder kept from the first answer.
    EXPECT_EQ(services.fileRequests[1].fileName, "/home/user/presets/my.mv");
    EXPECT_EQ(services.fileRequests[1].folder, "/home/user/presets");
    EXPECT_TRUE(selector->FileName().empty());
    // A cancel still counts as a finished dialog, so OnDialogDone records the empty name and the
    // value drops to 0.
    EXPECT_EQ(selector->answers.size(), 2u);
    EXPECT_DOUBLE_EQ(selector->Value(), 0.0);
}

TEST_F(ControlsTest, FileSelectorOutsideAGraphicsContextDoesNothing)
{
    // This selector lives on the stack and is never added to graphics, so it has no context from
    // which to ask for a dialog.
    IFileSelectorControl selector(IRect(0, 0, 10, 10), IBitmap(), EFileAction::Open);
    selector.HandleMouseDown(1, 1, IMouseMod::Left());
    EXPECT_EQ(selector.DialogState(), IFileSelectorControl::State::Idle);
    EXPECT_TRUE(services.fileRequests.empty());
}

TEST_F(ControlsTest, MarkDirtyPushesTheValueOnlyForBoundControlsAndOnlyWithPush)
{
    auto* bound = new IControl(IRect(0, 0, 10, 10), 5);
    auto* unbound = new IControl(IRect(0, 0, 10, 10));
    graphics.AddControl(bound);
    graphics.AddControl(unbound);
    bound->SetValue(0.4);
    // A value reaches the host only when the control is bound and the push flag is set: neither
    // the bound control without push nor the unbound one with push sends anything.
    bound->MarkDirty(false);
    unbound->MarkDirty(true);
    EXPECT_TRUE(host.calls.empty());
    bound->MarkDirty(true);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].param, 5);
    EXPECT_DOUBLE_EQ(host.calls[0].value, 0.4);
}

TEST_F(ControlsTest, ApplyParameterToControlsSetsEveryBoundControlWithoutPush)
{
    auto* knob = new IKnobMultiControl(0, 0, 3, graphics.LoadResourceBitmap(2, "knob.png", 128));
    auto* caption = new ICaptionControl(IRect(0, 40, 60, 56), 3, IText());
    auto* other = new IKnobMultiControl(50, 0, 4, graphics.LoadResourceBitmap(2, "knob.png", 128));
    graphics.AddControl(knob);
    graphics.AddControl(caption);
    graphics.AddControl(other);
    // The tick clears the dirtiness from adding the controls, so IsDirty below shows only what the
    // apply changed.
    driver.Tick();
    host.scale = 2.0; // the host's own units: 1.5 is 0.75
    // With false, the value is in the host's units and is divided by the host's scale of 2.0,
    // giving 0.75. Controls bound to other parameters are not touched.
    graphics.ApplyParameterToControls(3, 1.5, false);
    EXPECT_DOUBLE_EQ(knob->Value(), 0.75);
    EXPECT_DOUBLE_EQ(caption->Value(), 0.75);
    EXPECT_DOUBLE_EQ(other->Value(), 0.0);
    EXPECT_TRUE(knob->IsDirty());
    EXPECT_FALSE(other->IsDirty());
    // With true, the value is taken as already normalized, and NaN becomes 0.
    graphics.ApplyParameterToControls(3, 0.2, true);
    EXPECT_DOUBLE_EQ(knob->Value(), 0.2);
    graphics.ApplyParameterToControls(3, std::nan(""), true);
    EXPECT_DOUBLE_EQ(knob->Value(), 0.0);
    // The plug-in framework's view of the context passes normalized values.
    IGraphicsContext& context = graphics;
    context.ApplyParameterToControls(3, 0.6);
    EXPECT_DOUBLE_EQ(caption->Value(), 0.6);
    // Applying a parameter to controls never sends values back to the host.
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
