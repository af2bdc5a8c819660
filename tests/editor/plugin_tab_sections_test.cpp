/*
 * Tests the plugin tab's controls in the fixture's editor: mode switches, type buttons, the
 * balance fader, stepped knobs, captions and band texts. Each test clicks a control through the
 * test driver or sets its parameter from the host, then reads back the normalized parameter value,
 * the bitmap frame, the drawn text or pixels. The helpers reach controls by their index in the
 * layout table, so the constants below must follow the order in which the editor adds its
 * controls. A second, parameterized suite builds an editor with EditorShell once per module format
 * and checks the preset bar's file selectors.
 */
#include "ControlText.h"
#include "CustomControlsFixture.h"
#include "EditorLayout.h"
#include "InstanceFixture.h"

#include "editor/EditorShell.h"
#include "editor/controls/IMvCaptionControl.h"
#include "editor/controls/IMvFileSelector.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IKnobMultiControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Morvane::Testing {
namespace {

// Indexes of the layout table.
constexpr int kChannelModeSwitch = 14;
constexpr int kLimiterModeSwitch = 33;
constexpr int kBalanceFader = 53;
constexpr int kFilter1NextType = 54;
constexpr int kFilter2NextType = 55;
constexpr int kPreviousTypeButton = 101;
constexpr int kNextTypeButton = 102;
constexpr int kInterpolationButton = 103;
constexpr int kDistortionModeSwitch = 104;
constexpr int kShaperModeButton = 113;
constexpr int kPolaritySwitch = 114;
constexpr int kLowBandText = 132;
// These two indexes are read from the editor that PresetBarFormats builds with EditorShell, not
// from the InstanceFixture editor.
constexpr int kLoadButton = 40;
constexpr int kSaveButton = 41;

class PluginTabSections : public InstanceFixture {
protected:
    // Dereferences the control at the index, so the index must name an existing control in the
    // layout.
    IControl& At(int index) const { return *graphics.GetControl(index); }
    // Values are normalized: a parameter with five steps reads 0, 0.25, 0.5, 0.75 and 1.
    double Param(int id) const { return fx->GetParam(id)->GetNormalized(); }
    // Clicks at the control's centre, with the left button unless a modifier is given; the
    // type-button test passes the right button to step by ten.
    void Click(int index, const IMouseMod& mod = IMouseMod::Left())
    {
        driver.Click(CentreX(At(index)), CentreY(At(index)), mod);
    }
    // The reference cast throws std::bad_cast if the control at the index is not an
    // IBitmapControl, and gtest reports that as a failure.
    int FrameOf(int index) const { return dynamic_cast<const IBitmapControl&>(At(index)).CurrentFrame(); }
    // Every value the parameter takes over n clicks on the control.
    std::vector<double> ValuesOverClicks(int index, int param, int n, const IMouseMod& mod = IMouseMod::Left())
    {
        std::vector<double> values;
        // The value is recorded after each click, so the first entry is the value after one click,
        // not the starting value.
        for (int i = 0; i < n; ++i) {
            Click(index, mod);
            values.push_back(Param(param));
        }
        return values;
    }
    // Sets the value the way host automation would, without going through a control.
    void SetFromHost(int id, double v) { fx->SetParameterFromHost(id, v); }
};

TEST_F(PluginTabSections, TheChannelModeSwitchStepsThroughItsFiveModesAndBack)
{
    // ASSERT stops the test if the index is bound to another parameter, so no later check runs
    // against the wrong control.
    ASSERT_EQ(At(kChannelModeSwitch).ParamIdx(), Param::kInputMode);
    SetFromHost(Param::kInputMode, 0.0);
    std::vector<int> frames;
    // Each frame is read before its click, so five clicks from 0 record frames 0 to 4, and the
    // fifth click wraps 1.0 back to 0.
    for (int i = 0; i < 5; ++i) {
        frames.push_back(FrameOf(kChannelModeSwitch));
        Click(kChannelModeSwitch);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Param(Param::kInputMode), 0.0);
    EXPECT_EQ(fx->InputStage().channelMode, 0);
    // From 0.75 the first click reaches 1.0 and the second wraps to 0.
    SetFromHost(Param::kInputMode, 0.75);
    EXPECT_EQ(ValuesOverClicks(kChannelModeSwitch, Param::kInputMode, 2), (std::vector<double>{1.0, 0.0}));
}

// Two frames for a parameter with five steps: a click at 0 gives 1, at any
// other value 0; host values between are drawn with the nearer frame.
TEST_F(PluginTabSections, TheLimiterModeSwitchTogglesBetweenOffAndFull)
{
    ASSERT_EQ(At(kLimiterModeSwitch).ParamIdx(), Param::kLimiterMode);
    SetFromHost(Param::kLimiterMode, 0.0);
    EXPECT_EQ(ValuesOverClicks(kLimiterModeSwitch, Param::kLimiterMode, 2), (std::vector<double>{1.0, 0.0}));
    // 0.25 is nearer frame 0, and since the value is not 0 the click sets it to 0.
    SetFromHost(Param::kLimiterMode, 0.25);
    EXPECT_EQ(FrameOf(kLimiterModeSwitch), 0);
    Click(kLimiterModeSwitch);
    EXPECT_EQ(Param(Param::kLimiterMode), 0.0);
    // 0.5 lies halfway between the two frames and still shows frame 1, so a tie is drawn with the
    // upper frame.
    for (double v : {0.5, 0.75}) {
        SetFromHost(Param::kLimiterMode, v);
        EXPECT_EQ(FrameOf(kLimiterModeSwitch), 1);
    }
}

TEST_F(PluginTabSections, TheBalanceFaderReachesBothEndsAndPlacesItsHandleByValue)
{
    auto& fader = dynamic_cast<IFaderControl&>(At(kBalanceFader));
    ASSERT_EQ(fader.ParamIdx(), Param::kFilterBalance);
    const IRect r = fader.Rect();
    // A click at the fader's left edge drives the value to 0, and one pixel in from the right edge
    // drives it to 1.
    driver.Click(r.L, CentreY(fader));
    EXPECT_EQ(Param(Param::kFilterBalance), 0.0);
    EXPECT_EQ(fader.HandleRect(), IRect(110, 174, 127, 187));
    driver.Click(r.R - 1, CentreY(fader));
    EXPECT_EQ(Param(Param::kFilterBalance), 1.0);
    EXPECT_EQ(fader.HandleRect(), IRect(197, 174, 214, 187));
    SetFromHost(Param::kFilterBalance, 0.5);
    // Subtracting the handle's 17-pixel width from 104 gives 87 pixels of travel, matching the 110
    // to 197 shift at the two ends; half of it in integer division is 43, so at 0.5 the handle
    // starts at 153.
    EXPECT_EQ(fader.HandleRect().L, 110 + (104 - 17) / 2);
    EXPECT_EQ(TextOf(*Controls().BalanceText), "50.0% / 50.0%");
}

TEST_F(PluginTabSections, TheNextTypeButtonsWrapAndTheMenusShowTheNewType)
{
    // Ten filter types in steps of 1/9: from 8/9, one click reaches 1.0, compared with DOUBLE_EQ
    // because the sum may not be exact, and the next click wraps to exactly 0.
    SetFromHost(Param::kFilterMode1, 8.0 / 9.0);
    Click(kFilter1NextType);
    EXPECT_DOUBLE_EQ(Param(Param::kFilterMode1), 1.0);
    Click(kFilter1NextType);
    EXPECT_EQ(Param(Param::kFilterMode1), 0.0);
    EXPECT_EQ(fx->Filter1TypeShortName(), FilterUnit::TypeShortName(0));
    // Filter 2 is not set here, so one click giving 1/9 and type index 1 relies on its starting
    // value being type 0.
    Click(kFilter2NextType);
    EXPECT_DOUBLE_EQ(Param(Param::kFilterMode2), 1.0 / 9.0);
    EXPECT_EQ(fx->Filter2TypeIndex(), 1);
    // The menu's face text is read only after a driver tick.
    driver.Tick();
    EXPECT_EQ(Controls().Filter2TypeMenu->FaceText(), FilterUnit::TypeShortName(1));
    EXPECT_FALSE(At(kFilter1NextType).HasTooltip());
}

// A parameter and the frame count of the multi-frame knob bound to it.
struct SteppedKnob {
    int param;
    int frames;
};

// Few-frame knobs show the frame nearest their value.
TEST_F(PluginTabSections, SteppedKnobsShowTheFrameNearestTheValue)
{
    for (const SteppedKnob& k :
         {SteppedKnob{Param::kFilterTransition, 3}, SteppedKnob{Param::kRingModulationWaveForm, 5},
          SteppedKnob{Param::kPhaserTempoSync, 10}, SteppedKnob{Param::kDynShaperType, 3}}) {
        int index = -1;
        // The loop does not break, so the last IKnobMultiControl bound to the parameter wins;
        // index stays -1 if there is none, and the ASSERT fails.
        for (int i = 0; i < graphics.NControls(); ++i)
            if (At(i).ParamIdx() == k.param && dynamic_cast<IKnobMultiControl*>(&At(i))) index = i;
        ASSERT_GE(index, 0);
        SCOPED_TRACE(k.param);
        for (int step = 0; step < k.frames; ++step) {
            // Each value lies 0.4 of a step above the step's own position, nearer to it than to
            // the next frame; for three frames, step 1 gives 1.4 / 2 = 0.7.
            const double between = (step + 0.4) / (k.frames - 1);
            // For the last step the value goes past 1 (for three frames, 2.4 / 2), so it is
            // clamped to 1.0, which must show the last frame.
            SetFromHost(k.param, std::min(between, 1.0));
            EXPECT_EQ(FrameOf(index), step);
        }
    }
}

TEST_F(PluginTabSections, TheTypeButtonsStopAtTheFirstAndLastTypeAndTheRightButtonStepsByTen)
{
    // Forty-two types, 0 to 41, in steps of 1/41; the previous button leaves type 0 unchanged.
    SetFromHost(Param::kDistortionType, 0.0);
    Click(kPreviousTypeButton);
    EXPECT_EQ(Param(Param::kDistortionType), 0.0);
    Click(kNextTypeButton);
    EXPECT_DOUBLE_EQ(Param(Param::kDistortionType), 1.0 / 41.0);
    // The right button steps by ten, so type 1 becomes type 11.
    Click(kNextTypeButton, IMouseMod::Right());
    EXPECT_DOUBLE_EQ(Param(Param::kDistortionType), 11.0 / 41.0);
    SetFromHost(Param::kDistortionType, 35.0 / 41.0);
    // 35 + 10 would be 45, so the value stops at type 41 (1.0), and a further plain click leaves
    // it there.
    Click(kNextTypeButton, IMouseMod::Right());
    EXPECT_EQ(Param(Param::kDistortionType), 1.0);
    Click(kNextTypeButton);
    EXPECT_EQ(Param(Param::kDistortionType), 1.0);
    EXPECT_EQ(fx->CurrentDistortionType(), 41);
    // Ten back from 41 gives type 31.
    Click(kPreviousTypeButton, IMouseMod::Right());
    EXPECT_DOUBLE_EQ(Param(Param::kDistortionType), 31.0 / 41.0);
}

TEST_F(PluginTabSections, TheInterpolationAndShaperModeButtonsWrap)
{
    SetFromHost(Param::kDistortionInterpMode, 0.0);
    // Three values, 0, 0.5 and 1, with a wrap after 1.
    EXPECT_EQ(ValuesOverClicks(kInterpolationButton, Param::kDistortionInterpMode, 3),
              (std::vector<double>{0.5, 1.0, 0.0}));
    SetFromHost(Param::kDynShaperMode, 0.0);
    const std::vector<double> modes = ValuesOverClicks(kShaperModeButton, Param::kDynShaperMode, 4);
    // The size is asserted before the elements are indexed.
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_DOUBLE_EQ(modes[0], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(modes[1], 2.0 / 3.0);
    EXPECT_EQ(modes[2], 1.0);
    EXPECT_EQ(modes[3], 0.0);
    // After four clicks the mode has wrapped back to 0, and the text reads "Shaper".
    EXPECT_EQ(TextOf(*Controls().ShaperModeText), "Shaper");
}

TEST_F(PluginTabSections, ThreeFrameSwitchesCycleThroughTheirValues)
{
    for (int index : {kDistortionModeSwitch, kPolaritySwitch}) {
        // The parameter is taken from the control itself, so the check follows whatever the layout
        // binds to each switch.
        const int param = At(index).ParamIdx();
        SCOPED_TRACE(param);
        SetFromHost(param, 0.0);
        EXPECT_EQ(ValuesOverClicks(index, param, 3), (std::vector<double>{0.5, 1.0, 0.0}));
    }
}

// A parameter, the normalized value the host sets and the text its caption must show.
struct CaptionShown {
    int param;
    double value;
    const char* text;
};

// Each section gives its captions the display mode, scale and suffix of its
// parameter.
TEST_F(PluginTabSections, EachCaptionShowsItsParameterInTheFormatItsSectionGivesIt)
{
    for (const CaptionShown& c :
         {CaptionShown{Param::kInputVolume, 1.0, "0.0dB"}, CaptionShown{Param::kInputDCOffset, 0.75, "0.500"},
          CaptionShown{Param::kInputSaturation, 0.5, "50.0%"}, CaptionShown{Param::kPan, 0.25, "-0.250"},
          CaptionShown{Param::kSaturation, 0.25, "25.0%"}, CaptionShown{Param::kDryWet, 1.0, "100.0%"},
          CaptionShown{Param::kLimiterLevel, 0.5, "-6.0dB"}, CaptionShown{Param::kVolume, 0.0, "-oodB"},
          CaptionShown{Param::kRingModulationFrequency, 0.5, "2000.0Hz"},
          CaptionShown{Param::kPhaserRate, 0.5, "10.000Hz"}, CaptionShown{Param::kPhaserTempoSync, 1.0, "16.0x"}}) {
        SCOPED_TRACE(c.param);
        const ITextControl* caption = nullptr;
        // The last IMvCaptionControl bound to the parameter wins; if none is found, the ASSERT
        // ends that case.
        for (int i = 0; i < graphics.NControls(); ++i)
            if (auto* mine = dynamic_cast<const IMvCaptionControl*>(&At(i)); mine && mine->ParamIdx() == c.param)
                caption = mine;
        ASSERT_NE(caption, nullptr);
        SetFromHost(c.param, c.value);
        // The text is read after a redraw that follows the new value.
        graphics.Redraw();
        EXPECT_EQ(TextOf(*caption), c.text);
    }
}

// The band texts in their colours: the text's pixels carry the style's hue.
TEST_F(PluginTabSections, TheBandTextsNameTheBandFrequenciesInTheirColours)
{
    // The whole editor is drawn first so that pixels can be read back.
    graphics.Redraw();
    // Whole 32-bit pixels are compared, alpha included, so only pixels of exactly the style's
    // colour count and blended edge pixels do not.
    const std::uint32_t colours[] = {0xFFFF0000u, 0xFFFF7F00u, 0xFFFFFF00u};
    const char* texts[] = {"400 Hz", "2000 Hz", "4000 Hz"};
    for (int band = 0; band < 3; ++band) {
        // The three band texts are consecutive layout entries that start at kLowBandText.
        const auto& text = dynamic_cast<const ITextControl&>(At(kLowBandText + band));
        EXPECT_EQ(TextOf(text), texts[band]);
        int matching = 0;
        const IRect r = text.Rect();
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) matching += graphics.PixelAt(x, y) == colours[band] ? 1 : 0;
        EXPECT_GT(matching, 20) << texts[band];
    }
}

// The VST 2 module's program buttons also offer .fxp files.
class PresetBarFormats : public CustomControlsFixture, public ::testing::WithParamInterface<ModuleFormat> {};

TEST_P(PresetBarFormats, TheProgramButtonsListTheModulesExtensions)
{
    EditorShell shell;
    EditorPlugin plugin;
    plugin.format = GetParam();
    // Builds the full editor into the fixture's graphics with the module format taken from the
    // test parameter.
    shell.Build(graphics, plugin);
    const char* expected = GetParam() == ModuleFormat::Vst2 ? "mv kvt fxp" : "mv kvt";
    for (int index : {kLoadButton, kSaveButton}) {
        const auto* button = dynamic_cast<const IMvFileSelector*>(graphics.GetControl(index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Extensions(), expected);
        // Neither button has a starting folder.
        EXPECT_EQ(button->Folder(), "");
    }
    EXPECT_EQ(dynamic_cast<const IMvFileSelector&>(*graphics.GetControl(kLoadButton)).Action(), EFileAction::Open);
    EXPECT_EQ(dynamic_cast<const IMvFileSelector&>(*graphics.GetControl(kSaveButton)).Action(), EFileAction::Save);
}

// Runs the suite once per format, so both extension lists are checked.
INSTANTIATE_TEST_SUITE_P(Modules, PresetBarFormats, ::testing::Values(ModuleFormat::Vst3, ModuleFormat::Vst2));

} // namespace
} // namespace Morvane::Testing
