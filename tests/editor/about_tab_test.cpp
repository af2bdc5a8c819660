/*
 * Tests of the about section: the version strings, the seven controls the section builder adds and
 * where they sit, the level-driven eye drawers and the web-address button. AboutTabTest builds the
 * section into the fixture's graphics, with a plug-in description that points at a local envelope
 * follower. AboutWebAddressTest swaps the scripted services for the real desktop services and a
 * program folder that is the whole PATH, so a click either runs a fake opener or finds none.
 */
#include "CustomControlsFixture.h"
#include "TestFiles.h"
#include "WaitUntil.h"

#include "dsp/EnvFollower.h"
#include "editor/SectionBuilders.h"
#include "editor/about/IMvUrlButton.h"
#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/about/VersionInfo.h"
#include "platform/igraphics/ChildProcess.h"
#include "platform/igraphics/DesktopServices.h"
#include "platform/igraphics/ITextControl.h"
#include "platform/igraphics/PolledEventLoop.h"
#include "plugin/SkarnFx.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

class AboutTabTest : public CustomControlsFixture {
protected:
    AboutTabTest() { styles.SetEditorStyles(); }

    // Format and level follower are set before BuildAboutSection so the built controls see them;
    // tab collects the graphics indexes of the added controls in the order they were added.
    void Build(ModuleFormat format)
    {
        plugin.format = format;
        plugin.levelFollower = &follower;
        BuildAboutSection(SectionBuild{graphics, plugin, styles, controls, tab});
    }
    // k is a position in the about tab, not a graphics index: Control(0) is the button, and
    // Control(2) and Control(3) are the eyes.
    IControl* Control(int k) const { return graphics.GetControl(tab.Indexes()[static_cast<std::size_t>(k)]); }
    IMvUrlButton* Button() const { return dynamic_cast<IMvUrlButton*>(Control(0)); }
    // The section's controls are built hidden, so tests that click them unhide each one first.
    void ShowAll() const
    {
        for (int index : tab.Indexes()) graphics.GetControl(index)->SetHidden(false);
    }

    EnvFollower follower;
    EditorPlugin plugin;
    TextStyles styles;
    EditorControls controls;
    TabList tab;
};

TEST_F(AboutTabTest, VersionTexts)
{
    const VersionInfo version;
    EXPECT_EQ(version.Edition(), "Free/Limited Version");
    EXPECT_EQ(version.Maker(), "Morvane");
    EXPECT_EQ(version.ShortVersion(), "Skarn::FX 1.7");
    EXPECT_EQ(version.FullVersion(), "Skarn::FX 1.7.1.4152 FREE");
    EXPECT_EQ(version.LongVersion(), "Morvane Skarn::FX Version 1.7.1.4152 FREE");
    EXPECT_EQ(version.Product(), "Skarn::FX");
    EXPECT_EQ(version.PluginCode(), 0x536B4678); // "SkFx"
}

TEST_F(AboutTabTest, SevenHiddenControlsInDrawingOrderWithTheModulesFormatLogo)
{
    struct Case {
        ModuleFormat format;
        IRect formatLogo;
    };
    for (const Case& c :
         {Case{ModuleFormat::Vst3, IRect(240, 590, 340, 654)}, Case{ModuleFormat::Vst2, IRect(228, 590, 353, 667)}}) {
        // The tab list is reset so that the second format's build does not append to the first
        // build's seven indexes.
        tab = TabList();
        Build(c.format);
        ASSERT_EQ(tab.Size(), 7);
        const IRect expected[] = {
            IRect(445, 575, 545, 675), // web-address button
            IRect(445, 670, 545, 686), // its short address
            IRect(188, 186, 260, 220), // left eye
            IRect(320, 186, 392, 220), // right eye
            IRect(5, 50, 575, 430),    // product logo, over the eyes
            IRect(86, 420, 494, 563),  // credits
            c.formatLogo,
        };
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(Control(k)->Rect(), expected[k]) << "control " << k;
            EXPECT_TRUE(Control(k)->IsHidden()) << "control " << k;
        }
        EXPECT_EQ(static_cast<IControl*>(controls.LeftLevelEye), Control(2));
        EXPECT_EQ(static_cast<IControl*>(controls.RightLevelEye), Control(3));
        char text[64];
        dynamic_cast<ITextControl*>(Control(1))->GetText(text, sizeof text);
        EXPECT_STREQ(text, "morvane.example/skarn-fx");
        EXPECT_EQ(Button()->PrimaryAddress(), "https://morvane.example/skarn-fx");
        EXPECT_EQ(Button()->FallbackAddress(), "morvane.example/skarn-fx");
    }
}

TEST_F(AboutTabTest, EachModuleShowsItsOwnFormatLogo)
{
    struct Case {
        EPlugFormat format;
        IRect logo;
        int bitmapId;
    };
    for (const Case& c : {Case{EPlugFormat::VST3, IRect(240, 590, 340, 654), 10010},
                          Case{EPlugFormat::VST2, IRect(228, 590, 353, 667), 10009}}) {
        // A whole plug-in core is built for each format, so the logo is checked where the editor
        // itself places it; the last about control is the logo, with its own rectangle and bitmap
        // for each format.
        SkarnFx core(IPlugInstanceInfo{c.format});
        const TabList& about = core.Editor().Tabs().about;
        ASSERT_EQ(about.Size(), 7);
        const auto* logo =
            dynamic_cast<const IBitmapControl*>(core.EditorGraphics()->GetControl(about.Indexes().back()));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->Rect(), c.logo);
        EXPECT_EQ(logo->Bitmap().id, c.bitmapId);
    }
}

TEST_F(AboutTabTest, EyesGlowRedWithTheirChannelsLevel)
{
    auto* left = new IMvVuEyeDrawer(IRect(188, 186, 260, 220), &follower, true);
    auto* right = new IMvVuEyeDrawer(IRect(320, 186, 392, 220), &follower, false);
    graphics.AddControl(left);
    graphics.AddControl(right);
    struct Case {
        double left, right;
        int redLeft, redRight;
    };
    // The cases expect red to follow the level's magnitude, clamped: 1.0 gives 255, 0.5 gives 127,
    // -0.5 also gives 127, 2.0 is held at 255, 0.25 gives 63 and NaN gives 0.
    const Case cases[] = {
        {1.0, 0.5, 255, 127},
        {0.0, 0.0, 0, 0},
        {-0.5, 2.0, 127, 255},
        {std::nan(""), 0.25, 0, 63},
    };
    for (const Case& c : cases) {
        follower.envelopeLeft = c.left;
        follower.envelopeRight = c.right;
        left->MarkDirty(false);
        graphics.Redraw();
        // Lower-left half of the left eye, lower-right half of the right one.
        EXPECT_EQ(graphics.PixelAt(190, 218), 0xFF000000u | (static_cast<unsigned>(c.redLeft) << 16)) << c.left;
        EXPECT_EQ(graphics.PixelAt(390, 218), 0xFF000000u | (static_cast<unsigned>(c.redRight) << 16)) << c.right;
        EXPECT_EQ(graphics.PixelAt(258, 188), 0xFF000000u) << "upper-right half of the left eye stays dark";
        EXPECT_EQ(graphics.PixelAt(322, 188), 0xFF000000u) << "upper-left half of the right eye stays dark";
    }
}

TEST_F(AboutTabTest, WebButtonFallsBackToTheShortAddress)
{
    Build(ModuleFormat::Vst3);
    ShowAll();
    const IRect r = Button()->Rect();
    struct Case {
        std::vector<bool> results;
        std::vector<std::string> requests;
    };
    // The graphics layer puts the scheme in front of the short address.
    const std::string full = "https://morvane.example/skarn-fx";
    const Case cases[] = {
        {{true}, {full}},
        {{false, true}, {full, full}},
        {{false, false}, {full, full}},
    };
    // Each queued result answers one open request in turn. A success stops after the first
    // request, a failure brings a second request for the fallback, and after two failures nothing
    // more is tried. The button value is 1 only while it is pressed.
    for (const Case& c : cases) {
        services.webRequests.clear();
        for (bool opened : c.results) services.QueueWebResult(opened);
        driver.MoveTo(r.L + 50, r.T + 50);
        driver.Press(r.L + 50, r.T + 50);
        EXPECT_DOUBLE_EQ(Button()->Value(), 1.0);
        driver.Release(r.L + 50, r.T + 50);
        EXPECT_DOUBLE_EQ(Button()->Value(), 0.0);
        EXPECT_EQ(services.webRequests, c.requests);
    }
}

// The real desktop services with a PATH that holds only a fake browser
// starter, or nothing at all.
class AboutWebAddressTest : public AboutTabTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        graphics.SetPlatformServices(&desktop);
        Build(ModuleFormat::Vst3);
        ShowAll();
    }
    void FakeXdgOpen()
    {
        // The fake writes its arguments to a temporary file and then renames it, so Args never
        // reads a half-written file.
        programs.WriteProgram("xdg-open", "printf '%s\\n' \"$@\" > '" + dir + "/args.tmp'\n/bin/mv '" + dir +
                                              "/args.tmp' '" + dir + "/args'");
    }
    // What the fake received, once it has ended: the browser is never waited
    // for, the editor's ticks collect it.
    std::string Args()
    {
        // Ticks the editor every 5 ms until no child process is left to collect, because the click
        // starts the opener without waiting for it.
        SkarnTest::WaitUntil([] { return ChildrenToCollect() == 0; },
                             [&] {
                                 driver.Tick();
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             });
        EXPECT_EQ(ChildrenToCollect(), 0);
        return SkarnTest::ReadFileText(dir + "/args");
    }
    void ClickButton()
    {
        const IRect r = Button()->Rect();
        driver.Click(r.L + 50, r.T + 50);
    }

    SkarnTest::FakeProgramFolder programs{"skarn-about", SkarnTest::FakeProgramFolder::OnPath::Only};
    std::string dir = programs.Path();
    PolledEventLoop loop;
    DesktopServices desktop{loop};
};

TEST_F(AboutWebAddressTest, TheButtonHandsTheAddressToXdgOpen)
{
    FakeXdgOpen();
    ClickButton();
    EXPECT_EQ(Args(), "https://morvane.example/skarn-fx\n");
    EXPECT_DOUBLE_EQ(Button()->Value(), 0.0);
}

TEST_F(AboutWebAddressTest, WithoutXdgOpenNothingHappens)
{
    // A second click checks that a failed start leaves the button released and clickable again;
    // with no opener on PATH, no arguments file is ever made.
    ClickButton();
    ClickButton();
    EXPECT_DOUBLE_EQ(Button()->Value(), 0.0);
    EXPECT_NE(access((dir + "/args").c_str(), F_OK), 0);
}

} // namespace
