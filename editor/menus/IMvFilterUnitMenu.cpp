/*
 * Type menu for one of the two filters. Items are the ten type names in type order, so an item's
 * index is the type index, and that index is checked and written back as the filter's mode
 * parameter.
 */
#include "editor/menus/IMvFilterUnitMenu.h"

#include "dsp/FilterUnit.h"
#include "editor/ControllerInterfaces.h"
#include "parameters/ParameterTable.h"

#include <string>

namespace Morvane {

IMvFilterUnitMenu::IMvFilterUnitMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                                     IFilterDataProvider* provider, int filterIndex)
    : IMvDropDownMenu(x, y, style, face, background, kFaceTextLimit), mProvider(provider), mFilterIndex(filterIndex)
{
}

bool IMvFilterUnitMenu::Render(IGraphics& g)
{
    if (!mProvider) {
        DrawFaceBitmap(g);
        return false;
    }
    std::string text;
    // An index other than 0 or 1 leaves the text empty, so the face shows only the background
    // strip.
    if (mFilterIndex == 0) text = mProvider->Filter1TypeShortName();
    if (mFilterIndex == 1) text = mProvider->Filter2TypeShortName();
    DrawFace(g, text.c_str());
    return true;
}

void IMvFilterUnitMenu::FillItems()
{
    for (int type = 0; type < kTypeCount; ++type) mMenu.AddItem(FilterUnit::TypeName(type));
}

void IMvFilterUnitMenu::MarkCurrent()
{
    if (!mProvider || (mFilterIndex != 0 && mFilterIndex != 1)) return;
    const int k = mFilterIndex == 0 ? mProvider->Filter1TypeIndex() : mProvider->Filter2TypeIndex();
    // Guards against a provider index outside the built items.
    if (k >= 0 && k < mMenu.NItems()) mMenu.CheckItem(k, true);
}

void IMvFilterUnitMenu::ApplyChoice()
{
    const int k = mMenu.ChosenItemIdx();
    if (k < 0 || k >= kTypeCount) return;
    // The ten types are spread over 0 ... 1 in ninths: type 3 is sent as 3 / 9 ≈ 0.333, type 9 as
    // 1.0.
    if (mFilterIndex == 0) SetParameter(Param::kFilterMode1, k / 9.0);
    if (mFilterIndex == 1) SetParameter(Param::kFilterMode2, k / 9.0);
}

} // namespace Morvane
