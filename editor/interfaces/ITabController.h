#pragma once

namespace Morvane {

// Switches the editor between its three tabs.
class ITabController {
public:
    virtual void ShowPluginTab() = 0;
    virtual void ShowScopeTab() = 0;
    virtual void ShowAboutTab() = 0;
    virtual void Spare() = 0;
    virtual ~ITabController() {}
};

} // namespace Morvane
