#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {

class ITabController;

// A tab button at the editor's bottom edge: a click shows it pressed and
// switches to its tab, whose show operation lights it and releases the other two.
class IMvTabButton : public ISwitchControl {
public:
    IMvTabButton(ITabController* tabs, int tab, int x, int y, const IBitmap& bitmap);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    int Tab() const { return mTab; }

private:
    ITabController* mTabs;
    int mTab;
};

} // namespace Morvane
