#pragma once

#include <vector>

class IControl;
class IGraphics;

namespace Morvane {

// The controls of one tab, as indexes into the graphics context's list, in
// the order they were added. The list never shrinks.
class TabList {
public:
    // Adds the control to the graphics context, which owns it from then on,
    // and appends its index. Returns the control.
    template <class Control>
    Control* Add(IGraphics& graphics, Control* control)
    {
        Append(graphics, control);
        return control;
    }
    // Appends the index of a control that is already in the context.
    void Append(int index) { indexes.push_back(index); }

    const std::vector<int>& Indexes() const { return indexes; }
    int Size() const { return static_cast<int>(indexes.size()); }
    bool Contains(int index) const;

    // Hides or shows every control of the list, in list order.
    void SetHidden(IGraphics& graphics, bool hidden) const;

private:
    void Append(IGraphics& graphics, IControl* control);

    std::vector<int> indexes;
};

// The editor's three tabs.
struct EditorTabs {
    static constexpr int kPlugin = 0;
    static constexpr int kScope = 1;
    static constexpr int kAbout = 2;

    TabList plugin;
    TabList scope;
    TabList about;
};

} // namespace Morvane
