/*
 * A switch that, on a click, shows itself pressed and asks the tab controller to show the tab it
 * was built for.
 */
#include "editor/IMvTabButton.h"

#include "editor/interfaces/ITabController.h"

namespace Morvane {

IMvTabButton::IMvTabButton(ITabController* tabs, int tab, int x, int y, const IBitmap& bitmap)
    : ISwitchControl(x, y, -1, bitmap), mTabs(tabs), mTab(tab)
{
}

void IMvTabButton::HandleMouseDown(int, int, const IMouseMod&)
{
    // The button is set before the controller call, so it shows pressed even when the controller
    // is null or the tab is not 0, 1 or 2.
    SetValue(1.0);
    if (mTabs) {
        switch (mTab) {
        case 0: mTabs->ShowPluginTab(); break;
        case 1: mTabs->ShowScopeTab(); break;
        case 2: mTabs->ShowAboutTab(); break;
        default: break;
        }
    }
    MarkDirty();
}

} // namespace Morvane
