/*
 * Records which controls belong to a tab and hides or shows them together through their indexes in
 * the graphics context.
 */
#include "editor/TabList.h"

#include "platform/igraphics/IGraphics.h"

#include <algorithm>

namespace Morvane {

void TabList::Append(IGraphics& graphics, IControl* control)
{
    const int index = graphics.AddControl(control);
    // A negative index from AddControl is dropped, so the list holds only indexes that the context
    // reported.
    if (index >= 0) indexes.push_back(index);
}

bool TabList::Contains(int index) const
{
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

void TabList::SetHidden(IGraphics& graphics, bool hidden) const
{
    for (int index : indexes)
        if (IControl* control = graphics.GetControl(index)) control->SetHidden(hidden);
}

} // namespace Morvane
