/*
 * Unit tests for the plug-in tab's custom controls, each built alone on the fixture's graphics:
 * value captions, mode switches, program step buttons, program file buttons, the reset button, and
 * the maximum level and host information lines. The controls talk to fakes. StatefulPlugin records
 * parameter sets, recalls, program notices and peak requests, RecordingFiles logs load and save
 * commands, and the fixture's services queue file dialog answers. Most tests are table driven with
 * one row per case: a test adds the control, sets the fake's state, presses or ticks, then
 * compares what the fake recorded or what the control shows.
 */
#include "CustomControlsFixture.h"
#include "ShellFakes.h"
#include "editor/Bitmaps.h"
#include "editor/controls/IMvCaptionControl.h"
#include "editor/controls/IMvFileSelector.h"
#include "editor/controls/IMvHostInfoText.h"
#include "editor/controls/IMvMaxLevelText.h"
#include "editor/controls/IMvModeSwitch.h"
#include "editor/controls/IMvPresetSwitch.h"
#include "editor/controls/IMvResetButton.h"
#include "editor/interfaces/ISkarnCurveEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace Morvane::Testing {
namespace {

// Reads into a buffer of the control's maximum text size, and GetText is told that size so it
// stays inside it.
std::string TextOf(const ITextControl& control)
{
    char text[ITextControl::kTextSize];
    control.GetText(text, sizeof text);
    return text;
}

class PluginTabControls : public CustomControlsFixture {
protected:
    // A hundred programs, so the step buttons have indices 0 to 99 to walk through.
    PluginTabControls() { plugin.names.assign(100, "program"); }

    // Returns the control with its own type so tests can call its members after the graphics holds
    // it.
    template <class Control>
    Control* Add(Control* control)
    {
        graphics.AddControl(control);
        return control;
    }

    void ClickCentre(const IControl& control, const IMouseMod& mod = IMouseMod::Left())
    {
        const IRect& r = control.Rect();
        driver.Press((r.L + r.R) / 2, (r.T + r.B) / 2, mod);
        driver.Release((r.L + r.R) / 2, (r.T + r.B) / 2, mod);
        driver.Tick(); // a file dialog answers at the next tick
    }

    StatefulPlugin plugin;
    RecordingFiles files;
    // Its processing flag decides which way the reset button clears peaks.
    FakeCurveEditor curveEditor;
    // A default text style; these tests check texts and colours, not fonts.
    IText style;
};

// ---- captions

struct CaptionCase {
    // mode picks the formatting, scale multiplies the value in the frequency modes, and suffix is
    // appended to the text.
    int mode;
    double scale;
    const char* suffix;
    double value;
    const char* text;
};

class CaptionModes : public PluginTabControls, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionModes, ShowTheBoundValueInTheirMode)
{
    const CaptionCase& c = GetParam();
    auto* caption = Add(new IMvCaptionControl(IRect(10, 10, 110, 26), 2, style, c.mode, c.scale, 0.0, c.suffix));
    // Pushes the normalized value to the controls bound to parameter 2; the tick lets the caption
    // rewrite its text.
    graphics.ApplyParameterToControls(2, c.value, true);
    driver.Tick();
    EXPECT_EQ(TextOf(*caption), c.text);
}

// Rows traced: mode 0 shows the value as gain in decibels, so 20·log10(0.5) ≈ -6.0 and 0 shows
// -oo; mode 1 shows percent; mode 5 with scale 20 shows 0.5 as 10.000Hz; mode 6 shows 0.5 of 4000
// as 2000.0Hz and pads 0.001 of 4000, which is 4.0, with a leading space; mode 8 shows 0 as off
// and 1 as 16.0x.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptionModes,
    ::testing::Values(CaptionCase{0, 1.0, "", 0.0, "-oodB"}, CaptionCase{0, 1.0, "", 1.0, "0.0dB"},
                      CaptionCase{0, 1.0, "", 0.5, "-6.0dB"}, CaptionCase{1, 1.0, "", 0.5, "50.0%"},
                      CaptionCase{2, 1.0, "", 0.25, "-6.000"}, CaptionCase{3, 1.0, "", 1.0, "1.000"},
                      CaptionCase{4, 1.0, "", 0.0, "-0.500"}, CaptionCase{5, 20.0, "Hz", 0.5, "10.000Hz"},
                      CaptionCase{6, 4000.0, "Hz", 0.5, "2000.0Hz"}, CaptionCase{6, 4000.0, "Hz", 0.001, " 4.0Hz"},
                      CaptionCase{7, 1.0, "", 0.75, "0.500"}, CaptionCase{8, 1.0, "", 0.0, "off"},
                      CaptionCase{8, 1.0, "", 4.0 / 9.0, "1/2x"}, CaptionCase{8, 1.0, "", 0.5, "1.0x"},
                      CaptionCase{8, 1.0, "", 1.0, "16.0x"}));

TEST_F(PluginTabControls, CaptionOfAnUnknownModeIsTheFrameworkCaptionWithoutLabel)
{
    // Mode 9 has no formatting of its own, so the value prints in the framework's format, 0.25,
    // with no suffix.
    auto* caption = Add(new IMvCaptionControl(IRect(10, 10, 110, 26), 1, style, 9));
    host.values[1] = 0.25;
    graphics.ApplyParameterToControls(1, 0.25, true);
    driver.Tick();
    EXPECT_EQ(TextOf(*caption), "0.25");
}

// ---- mode switches

struct ModeCase {
    // states is the number of positions, wrap says whether stepping past an end goes round, and
    // direction is +1 or -1.
    int states;
    bool wrap;
    int direction;
    double start;
    bool right;
    double expected;
};

class ModeSwitchSteps : public PluginTabControls, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSwitchSteps, StepTheRunningValueAndSetTheParameter)
{
    const ModeCase& c = GetParam();
    auto* button = Add(new IMvModeSwitch(20, 20, LoadBitmap(graphics, Bitmaps::kModeOnOffSwitch), &plugin, 24, c.states,
                                         c.wrap, c.direction));
    plugin.values[24] = c.start;
    // A right click steps ten positions at once, a left click one.
    ClickCentre(*button, c.right ? IMouseMod::Right() : IMouseMod::Left());
    ASSERT_EQ(plugin.parameterSets.size(), 1u);
    EXPECT_EQ(plugin.parameterSets[0].id, 24);
    EXPECT_DOUBLE_EQ(plugin.parameterSets[0].value, c.expected);
    // The button's own value is only its pressed frame and falls back to 0 on release; the mode
    // lives in the parameter.
    EXPECT_EQ(button->Value(), 0.0) << "released";
}

// With 42 positions and no wrap, a left click at 1.0 stays there. A right click forward from 35/41
// would pass 41 and stops at 1.0, backward it lands on 25/41, and from 5/41 backward it stops at
// 0. With wrap and 3 positions the values cycle 0, 0.5, 1 and back to 0. 0.47 rounds to the middle
// position, so the next is 1.0. Ten positions stepping backward from 0 wrap to 1.0.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeSwitchSteps,
    ::testing::Values(ModeCase{42, false, 1, 1.0, false, 1.0}, ModeCase{42, false, -1, 0.0, false, 0.0},
                      ModeCase{42, false, 1, 35.0 / 41.0, true, 1.0},
                      ModeCase{42, false, -1, 35.0 / 41.0, true, 25.0 / 41.0},
                      ModeCase{42, false, -1, 5.0 / 41.0, true, 0.0}, ModeCase{3, true, 1, 0.0, false, 0.5},
                      ModeCase{3, true, 1, 0.5, false, 1.0}, ModeCase{3, true, 1, 1.0, false, 0.0},
                      ModeCase{3, true, 1, 0.47, false, 1.0}, ModeCase{10, true, -1, 0.0, false, 1.0},
                      ModeCase{4, true, 1, 2.0 / 3.0, false, 1.0}, ModeCase{10, true, 1, 1.0, false, 0.0}));

TEST_F(PluginTabControls, ModeSwitchShowsPressedWhileHeld)
{
    auto* button = Add(new IMvModeSwitch(20, 20, LoadBitmap(graphics, Bitmaps::kModeOnOffSwitch), &plugin, 9, 10, true,
                                         IMvModeSwitch::kForward));
    // A value of 1 while held selects the pressed frame.
    driver.Press(30, 25);
    EXPECT_EQ(button->Value(), 1.0);
    driver.Release(30, 25);
    EXPECT_EQ(button->Value(), 0.0);
}

// ---- program step buttons

struct PresetCase {
    int direction;
    int current;
    bool right;
    int recalled; // -1: nothing
};

class PresetSwitchSteps : public PluginTabControls, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetSwitchSteps, RecallTheNeighbourWithoutWrappingAndAlwaysTellTheHost)
{
    const PresetCase& c = GetParam();
    auto* button = Add(new IMvPresetSwitch(20, 20, LoadBitmap(graphics, Bitmaps::kNextButton), &plugin, c.direction));
    plugin.current = c.current;
    ClickCentre(*button, c.right ? IMouseMod::Right() : IMouseMod::Left());
    if (c.recalled < 0)
        EXPECT_TRUE(plugin.recalls.empty());
    else
        EXPECT_EQ(plugin.recalls, std::vector<int>{c.recalled});
    // The host is told once per click even when nothing is recalled.
    EXPECT_EQ(plugin.programNotices, 1);
    EXPECT_EQ(plugin.parameterSends, 1);
}

// Stepping down from 0 or up from 99 recalls nothing. A right click steps ten, so 50 goes back to
// 40 and 89 up to 99, while 95 up would pass 99 and recalls nothing rather than stopping at the
// end as the mode switch does.
INSTANTIATE_TEST_SUITE_P(Table, PresetSwitchSteps,
                         ::testing::Values(PresetCase{-1, 0, false, -1}, PresetCase{1, 95, true, -1},
                                           PresetCase{1, 5, false, 6}, PresetCase{-1, 50, true, 40},
                                           PresetCase{1, 99, false, -1}, PresetCase{1, 89, true, 99}));

TEST_F(PluginTabControls, PresetSwitchWalksThroughAllHundredPrograms)
{
    auto* next = Add(new IMvPresetSwitch(20, 20, LoadBitmap(graphics, Bitmaps::kNextButton), &plugin, 1));
    for (int i = 0; i < 100; ++i) ClickCentre(*next);
    // From program 0, a hundred clicks give 99 recalls; the last click, at 99, recalls nothing but
    // still tells the host.
    ASSERT_EQ(plugin.recalls.size(), 99u);
    EXPECT_EQ(plugin.recalls.back(), 99);
    EXPECT_EQ(plugin.programNotices, 100);
}

// ---- program file buttons

struct FileCase {
    EFileAction action;
    const char* chosen;
    // The command RecordingFiles is expected to log for the chosen path.
    const char* call;
};

class FileSelectorRouting : public PluginTabControls, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileSelectorRouting, HandsTheChosenPathToTheRightCommand)
{
    const FileCase& c = GetParam();
    auto* button = Add(new IMvFileSelector(20, 20, LoadBitmap(graphics, Bitmaps::kSaveButton), c.action,
                                           IMvFileSelector::kProgramExtensions, &files));
    services.QueueFileChoice(c.chosen);
    ClickCentre(*button);
    EXPECT_EQ(files.calls, std::vector<std::string>{c.call});
    ASSERT_EQ(services.fileRequests.size(), 1u);
    // The extension list reaches the dialog separated by spaces.
    EXPECT_EQ(services.fileRequests[0].extensions, "mv kvt");
    EXPECT_EQ(services.fileRequests[0].action, c.action);
}

// Per these rows, a path with a lowercase ".fxp" takes the fxp commands even when it appears only
// in a folder name, while ".mv" and an uppercase ".FXP" take the plain commands.
INSTANTIATE_TEST_SUITE_P(Table, FileSelectorRouting,
                         ::testing::Values(FileCase{EFileAction::Save, "/tmp/a.mv", "save /tmp/a.mv"},
                                           FileCase{EFileAction::Open, "/tmp/a.mv", "load /tmp/a.mv"},
                                           FileCase{EFileAction::Save, "/tmp/a.fxp", "save fxp /tmp/a.fxp"},
                                           FileCase{EFileAction::Open, "/tmp/a.fxp", "load fxp /tmp/a.fxp"},
                                           FileCase{EFileAction::Save, "/tmp/my.fxp.files/a.mv",
                                                    "save fxp /tmp/my.fxp.files/a.mv"},
                                           FileCase{EFileAction::Save, "/tmp/A.FXP", "save /tmp/A.FXP"}));

TEST_F(PluginTabControls, CancelledFileDialogDoesNothingEvenAfterAnEarlierChoice)
{
    auto* button = Add(new IMvFileSelector(20, 20, LoadBitmap(graphics, Bitmaps::kLoadButton), EFileAction::Open,
                                           IMvFileSelector::kProgramExtensions, &files));
    services.QueueFileChoice("/tmp/first.mv");
    ClickCentre(*button);
    services.QueueFileCancel();
    ClickCentre(*button);
    EXPECT_EQ(files.calls, std::vector<std::string>{"load /tmp/first.mv"});
    ASSERT_EQ(services.fileRequests.size(), 2u);
    EXPECT_EQ(services.fileRequests[1].fileName, "/tmp/first.mv") << "the dialog starts from the last choice";
    // The folder is the earlier chosen path up to its last slash.
    EXPECT_EQ(services.fileRequests[1].folder, "/tmp");
}

TEST_F(PluginTabControls, FileSelectorValueAlternatesWithEveryDialog)
{
    auto* button = Add(new IMvFileSelector(20, 20, LoadBitmap(graphics, Bitmaps::kSaveButton), EFileAction::Save,
                                           IMvFileSelector::kProgramAndFxpExtensions, &files));
    const IRect& r = button->Rect();
    driver.Click(r.L + 5, r.T + 5);
    // The dialog stays open until the services answer at a tick.
    EXPECT_EQ(button->DialogState(), IFileSelectorControl::State::DialogOpen) << "no answer yet";
    driver.Click(r.L + 5, r.T + 5);
    EXPECT_EQ(services.fileRequests.size(), 1u) << "one dialog at a time";
    services.QueueFileCancel();
    driver.Tick();
    // Every finished dialog flips the value whether it was cancelled or not: 1.0 after the first,
    // 0.0 after the second.
    EXPECT_EQ(button->Value(), 1.0);
    EXPECT_EQ(button->DialogState(), IFileSelectorControl::State::Done);
    services.QueueFileCancel();
    ClickCentre(*button);
    EXPECT_EQ(button->Value(), 0.0);
    EXPECT_TRUE(files.calls.empty());
    // The program-and-fxp list adds fxp to the dialog's extensions.
    EXPECT_EQ(services.fileRequests.at(0).extensions, "mv kvt fxp");
}

// ---- maximum level, reset and host information

TEST_F(PluginTabControls, ResetButtonGoesThroughTheAudioThreadOnlyWhileProcessing)
{
    auto* button = Add(new IMvResetButton(20, 20, LoadBitmap(graphics, Bitmaps::kResetButton), &plugin, &curveEditor));
    // While processing, the button only requests a reset for the audio thread to carry out;
    // otherwise it clears the peaks itself.
    curveEditor.processing = true;
    ClickCentre(*button);
    EXPECT_EQ(plugin.peakResetRequests, 1);
    EXPECT_EQ(plugin.peakClears, 0);
    curveEditor.processing = false;
    ClickCentre(*button);
    EXPECT_EQ(plugin.peakResetRequests, 1);
    EXPECT_EQ(plugin.peakClears, 1);
    EXPECT_EQ(button->Value(), 0.0);
}

struct LevelCase {
    double peak;
    const char* text;
    IColor color;
};

class MaxLevelLine : public PluginTabControls, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MaxLevelLine, ShowsTheLargerPeakInDecibels)
{
    const LevelCase& c = GetParam();
    auto* line = Add(new IMvMaxLevelText(IRect(40, 650, 300, 666), style, &plugin));
    // The left peak is half the right, so the line must show the right one, the larger.
    plugin.peakLeft = c.peak / 2.0;
    plugin.peakRight = c.peak;
    driver.Tick();
    EXPECT_EQ(TextOf(*line), c.text);
    EXPECT_EQ(line->TextStyle().color, c.color);
}

// 20·log10(1.5) ≈ 3.522 dB turns the text red; 1.0, exactly 0 dB, keeps the normal colour, as does
// silence shown as -oo.
INSTANTIATE_TEST_SUITE_P(Table, MaxLevelLine,
                         ::testing::Values(LevelCase{0.0, "MAX LEVEL: -oo dB", IColor(255, 127, 255, 255)},
                                           LevelCase{1.5, "MAX LEVEL: 3.522 dB", IColor(255, 255, 0, 0)},
                                           LevelCase{1.0, "MAX LEVEL: 0.000 dB", IColor(255, 127, 255, 255)}));

TEST_F(PluginTabControls, HostInformationLineChangesOnlyWithRateOrTempo)
{
    auto* line = Add(new IMvHostInfoText(IRect(40, 630, 400, 646), style, &plugin));
    line->SetInfo(44100.0, 120.0);
    EXPECT_EQ(TextOf(*line), "SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM");
    // Clears the dirty mark so the next check shows whether setting the same values marks it
    // again.
    line->TakeDirty();
    line->SetInfo(44100.0, 120.0);
    EXPECT_FALSE(line->IsDirty());
    // The tick reads rate and tempo from the fake and rewrites the line; the tempo is padded to
    // seven characters, so 93.500 gets a leading space.
    plugin.sampleRate = 48000.0;
    plugin.tempo = 93.5;
    driver.Tick();
    EXPECT_EQ(TextOf(*line), "SAMPLE RATE: 48000.00 Hz    TEMPO:  93.500 BPM");
}

} // namespace
} // namespace Morvane::Testing
