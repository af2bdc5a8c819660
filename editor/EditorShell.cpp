/*
 * Builds one editor window and switches between its tabs. Build lays down the two backgrounds,
 * sets the text styles, creates the three tab buttons, runs the ten section builders with a
 * SectionBuild that points at the right tab list, and then greys the Oversampling control. ShowTab
 * later hides and shows each tab list as a whole through its control indexes and relights the tab
 * buttons to match. The styles must be set before the builders run, because each control copies
 * its style when it is built.
 */
#include "editor/EditorShell.h"

#include "editor/Bitmaps.h"
#include "editor/IMvTabButton.h"
#include "editor/SectionBuilders.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IGraphics.h"

namespace Morvane {

namespace {

constexpr int kControlsBackgroundY = 43;
// The tab buttons and the badge share one row near the bottom of the 750-high window.
constexpr int kTabButtonY = 705;
constexpr int kBadgeX = 20;
constexpr int kBadgeY = 705;

// The button of the visible tab is lit, the other two are not, however the
// tab came to show (a click, the stored configuration, a program file).
void ShowLit(IMvTabButton* button, bool lit)
{
    if (!button) return;
    // The value chooses the frame the button draws; the button is then marked for redraw.
    button->SetValue(lit ? 1.0 : 0.0);
    button->MarkDirty(false);
}

} // namespace

void EditorShell::Build(IGraphics& graphics, const EditorPlugin& plugin)
{
    graphics.InsertBackground(LoadBitmap(graphics, Bitmaps::kWindowBackground));
    const IBitmap controlsBackground = LoadBitmap(graphics, Bitmaps::kControlsBackground);
    // Centred horizontally: for an image 500 wide, x = (580 - 500) / 2 = 40. It goes into the
    // plug-in tab's list, so it hides together with that tab.
    tabs.plugin.Add(graphics,
                    new IBitmapControl((kWidth - controlsBackground.W) / 2, kControlsBackgroundY, controlsBackground));
    // This must run before the builders; otherwise every control would keep the framework's
    // default style.
    styles.SetEditorStyles();
    AddTabButtons(graphics, plugin.tabs);
    BuildSections(graphics, plugin);
    // Runs after the sections, so every control of the plug-in tab is already listed.
    GreyOversampling(graphics);
    graphics.AddControl(new IBitmapControl(kBadgeX, kBadgeY, LoadBitmap(graphics, Bitmaps::kBadge64Bit)));
    graphics.SetTooltipsEnabled(true);
    graphics.SetMouseOverEnabled(true);
}

void EditorShell::AddTabButtons(IGraphics& graphics, ITabController* tabController)
{
    const IBitmap pluginBitmap = LoadBitmap(graphics, Bitmaps::kTabPluginButton);
    const IBitmap aboutBitmap = LoadBitmap(graphics, Bitmaps::kTabAboutButton);
    const IBitmap scopeBitmap = LoadBitmap(graphics, Bitmaps::kTabScopeButton);
    // The x positions 170, 250 and 330 place the buttons left to right as plug-in, scope and
    // About.
    controls.AboutTabButton = new IMvTabButton(tabController, EditorTabs::kAbout, 330, kTabButtonY, aboutBitmap);
    controls.PluginTabButton = new IMvTabButton(tabController, EditorTabs::kPlugin, 170, kTabButtonY, pluginBitmap);
    // The plug-in tab is the one visible after Build, so its button starts lit.
    controls.PluginTabButton->SetValue(1.0);
    controls.ScopeTabButton = new IMvTabButton(tabController, EditorTabs::kScope, 250, kTabButtonY, scopeBitmap);
    // The tab buttons go directly into the context and into no tab list, so they stay visible
    // whichever tab is shown.
    graphics.AddControl(controls.PluginTabButton);
    graphics.AddControl(controls.ScopeTabButton);
    graphics.AddControl(controls.AboutTabButton);
}

void EditorShell::BuildSections(IGraphics& graphics, const EditorPlugin& plugin)
{
    // The first eight sections share the plug-in tab's list. The About and scope sections get
    // their own lists so that ShowTab can hide each tab as a whole.
    const SectionBuild pluginTab{graphics, plugin, styles, controls, tabs.plugin};
    BuildInputSection(pluginTab);
    BuildInfoDisplay(pluginTab);
    BuildOutputSection(pluginTab);
    BuildPresetBar(pluginTab);
    BuildFilterSection(pluginTab);
    BuildModulationSection(pluginTab);
    BuildDistortionSection(pluginTab);
    BuildEqualizerSection(pluginTab);
    BuildAboutSection(SectionBuild{graphics, plugin, styles, controls, tabs.about});
    BuildScopeSection(SectionBuild{graphics, plugin, styles, controls, tabs.scope});
}

void EditorShell::GreyOversampling(IGraphics& graphics)
{
    // Walks only the plug-in tab's indexes. A control bound to Param::kOversampling is greyed, and
    // every other control there is explicitly set not greyed.
    for (int index : tabs.plugin.Indexes())
        if (IControl* control = graphics.GetControl(index))
            control->SetGrayed(control->ParamIdx() == Param::kOversampling);
}

void EditorShell::ShowTab(IGraphics& graphics, int tab)
{
    // A tab number outside 0 to 2 changes nothing, so the window is never left with every tab
    // hidden.
    if (tab < EditorTabs::kPlugin || tab > EditorTabs::kAbout) return;
    // Exactly one list stays visible: for tab 1 the plug-in and About lists are hidden and the
    // scope list is shown.
    tabs.plugin.SetHidden(graphics, tab != EditorTabs::kPlugin);
    tabs.scope.SetHidden(graphics, tab != EditorTabs::kScope);
    tabs.about.SetHidden(graphics, tab != EditorTabs::kAbout);
    ShowLit(controls.PluginTabButton, tab == EditorTabs::kPlugin);
    ShowLit(controls.ScopeTabButton, tab == EditorTabs::kScope);
    ShowLit(controls.AboutTabButton, tab == EditorTabs::kAbout);
}

void EditorShell::RefreshScopeButtons(const IScopeController& scope)
{
    // Delegates to the free function, passing this editor's stored controls.
    Morvane::RefreshScopeButtons(controls, scope);
}

} // namespace Morvane
