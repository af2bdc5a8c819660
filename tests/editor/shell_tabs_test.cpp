/*
 * Tests the editor shell on its own, with a tab controller that records each tab it is asked for
 * before forwarding the request to EditorShell::ShowTab. The fixture hands that controller to the
 * plug-in description before Build, so the tab buttons the build creates call back into it. Tests
 * check where the window controls stand, the text styles, and how button clicks and direct ShowTab
 * calls light the buttons and hide the plug-in tab's background.
 */
#include "CustomControlsFixture.h"
#include "editor/EditorShell.h"
#include "editor/IMvTabButton.h"

#include <gtest/gtest.h>

namespace Morvane::Testing {
namespace {

// Switches the shell's tabs as the plug-in does.
class ShellTabs : public ITabController {
public:
    // Holds references only, so the shell and the graphics must outlive this controller, as they
    // do in the fixture.
    explicit ShellTabs(EditorShell& shell, IGraphics& graphics) : mShell(shell), mGraphics(graphics) {}
    void ShowPluginTab() override { Show(0); }
    void ShowScopeTab() override { Show(1); }
    void ShowAboutTab() override { Show(2); }
    // Spare asks for no tab and records nothing.
    void Spare() override {}

    std::vector<int> shown;

private:
    void Show(int tab)
    {
        // The request is recorded before the shell sees it, so repeated and ignored requests still
        // appear in shown.
        shown.push_back(tab);
        mShell.ShowTab(mGraphics, tab);
    }
    EditorShell& mShell;
    IGraphics& mGraphics;
};

class ShellTabsTest : public CustomControlsFixture {
protected:
    // The shell is declared before tabs, so it is constructed by the time tabs binds a reference
    // to it. plugin is constructed before this body runs.
    ShellTabsTest() : tabs(shell, graphics)
    {
        // This must come before Build, so the buttons the build creates reach this controller.
        plugin.tabs = &tabs;
        shell.Build(graphics, plugin);
    }

    void ClickTab(const IMvTabButton* button)
    {
        const IRect& r = button->Rect();
        driver.Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    }

    // Values of the plug-in, scope and About tab buttons.
    std::vector<double> ButtonValues() const
    {
        const EditorControls& c = shell.Controls();
        // Always in the order plug-in, scope, About, to match the expected vectors.
        return {c.PluginTabButton->Value(), c.ScopeTabButton->Value(), c.AboutTabButton->Value()};
    }

    EditorShell shell;
    ShellTabs tabs;
    EditorPlugin plugin;
};

TEST_F(ShellTabsTest, WindowControlsStandWhereTheLayoutPutsThem)
{
    const EditorControls& c = shell.Controls();
    // Control 0 covers the whole 580 by 750 window, and control 1, the first control of the
    // plug-in tab, is the background that the other tabs hide. The last control stands at the
    // bottom left.
    EXPECT_EQ(graphics.GetControl(0)->Rect(), IRect(0, 0, 580, 750));
    ASSERT_FALSE(shell.Tabs().plugin.Indexes().empty());
    EXPECT_EQ(shell.Tabs().plugin.Indexes().front(), 1);
    EXPECT_EQ(graphics.GetControl(1)->Rect(), IRect(0, 43, 580, 713));
    EXPECT_EQ(graphics.GetControl(2), c.PluginTabButton);
    EXPECT_EQ(graphics.GetControl(3), c.ScopeTabButton);
    EXPECT_EQ(graphics.GetControl(4), c.AboutTabButton);
    EXPECT_EQ(c.PluginTabButton->Rect(), IRect(170, 705, 250, 730));
    EXPECT_EQ(c.ScopeTabButton->Rect(), IRect(250, 705, 330, 730));
    EXPECT_EQ(c.AboutTabButton->Rect(), IRect(330, 705, 410, 730));
    EXPECT_EQ(graphics.GetControl(graphics.NControls() - 1)->Rect(), IRect(20, 705, 130, 735));
    EXPECT_EQ(ButtonValues(), (std::vector<double>{1.0, 0.0, 0.0}));
    EXPECT_TRUE(graphics.TooltipsEnabled());
    EXPECT_TRUE(graphics.MouseOverEnabled());
}

TEST_F(ShellTabsTest, TextStylesAreArialWithoutAntialiasing)
{
    const TextStyles& s = shell.Styles();
    // All eleven styles share the font, the quality and the normal style; only a few differ in
    // size, colour or alignment.
    for (const IText* style : {&s.zoom, &s.label, &s.spareLeft, &s.right, &s.spareCyan, &s.maxLevel, &s.yellow,
                               &s.orange, &s.red, &s.hostInfo, &s.spareLarge}) {
        EXPECT_STREQ(style->font, "Arial");
        EXPECT_EQ(style->quality, IText::Quality::NonAntiAliased);
        EXPECT_EQ(style->style, IText::Style::Normal);
    }
    EXPECT_EQ(s.zoom.size, 14);
    EXPECT_EQ(s.spareLarge.size, 15);
    EXPECT_EQ(s.maxLevel.color, IColor(255, 127, 255, 255));
    EXPECT_EQ(s.orange.color, IColor(255, 255, 127, 0));
    EXPECT_EQ(s.right.align, IText::Align::Right);
    EXPECT_EQ(s.hostInfo.align, IText::Align::Left);
}

TEST_F(ShellTabsTest, ClickingATabButtonPressesItReleasesTheOthersAndSwitchesTheTab)
{
    const EditorControls& c = shell.Controls();
    IControl* controlsBackground = graphics.GetControl(1);

    ClickTab(c.ScopeTabButton);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{0.0, 1.0, 0.0}));
    EXPECT_TRUE(controlsBackground->IsHidden());

    ClickTab(c.AboutTabButton);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{0.0, 0.0, 1.0}));
    EXPECT_TRUE(controlsBackground->IsHidden());

    ClickTab(c.PluginTabButton);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{1.0, 0.0, 0.0}));
    EXPECT_FALSE(controlsBackground->IsHidden());

    ClickTab(c.PluginTabButton);
    // Clicking the already lit plug-in button still calls its show, so shown records 0 twice.
    EXPECT_EQ(tabs.shown, (std::vector<int>{1, 2, 0, 0})) << "the shown tab's button runs its show again";
    for (int i : {0, 2, 3, 4, graphics.NControls() - 1}) EXPECT_FALSE(graphics.GetControl(i)->IsHidden());
}

// However a tab comes to show (the stored configuration, a program file), its
// button is the one lit.
TEST_F(ShellTabsTest, ShowingATabLightsItsButtonAndIgnoresUnknownTabs)
{
    shell.ShowTab(graphics, 1);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{0.0, 1.0, 0.0}));
    shell.ShowTab(graphics, 2);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{0.0, 0.0, 1.0}));
    shell.ShowTab(graphics, 0);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{1.0, 0.0, 0.0}));
    shell.ShowTab(graphics, 1);
    // Tabs 3 and -1 are ignored, so the buttons and the hidden background stay as tab 1 left them.
    shell.ShowTab(graphics, 3);
    shell.ShowTab(graphics, -1);
    EXPECT_EQ(ButtonValues(), (std::vector<double>{0.0, 1.0, 0.0}));
    EXPECT_TRUE(graphics.GetControl(1)->IsHidden());
}

} // namespace
} // namespace Morvane::Testing
