#pragma once

#include "editor/EditorControls.h"
#include "editor/EditorPlugin.h"
#include "editor/TabList.h"
#include "editor/TextStyles.h"

class IGraphics;

namespace Morvane {

// The editor of one plug-in instance: its text styles, its three tabs and the
// controls the plug-in updates later. Build fills a graphics context once,
// with the instance; opening and closing the window neither creates nor
// destroys controls.
class EditorShell {
public:
    static constexpr int kWidth = 580;
    static constexpr int kHeight = 750;
    static constexpr int kFps = 25;

    // The window background, the controls background, the text styles, the
    // three tab buttons, the ten sections, the greyed Oversampling switch and
    // the 64-bit badge, in this order; then tooltips and mouse-over on. The
    // plug-in tab is shown, the other two hidden.
    void Build(IGraphics& graphics, const EditorPlugin& plugin);

    // Shows the tab's controls, hides the other tabs' and releases the other
    // two tab buttons; nothing for a tab other than 0, 1 or 2.
    void ShowTab(IGraphics& graphics, int tab);

    // The scope's draw-mode button and trace switches take the scope's
    // stored settings.
    void RefreshScopeButtons(const IScopeController& scope);

    const TextStyles& Styles() const { return styles; }
    const EditorTabs& Tabs() const { return tabs; }
    const EditorControls& Controls() const { return controls; }
    EditorControls& Controls() { return controls; }

private:
    void AddTabButtons(IGraphics& graphics, ITabController* tabController);
    void BuildSections(IGraphics& graphics, const EditorPlugin& plugin);
    void GreyOversampling(IGraphics& graphics);

    TextStyles styles;
    EditorTabs tabs;
    EditorControls controls;
};

} // namespace Morvane
