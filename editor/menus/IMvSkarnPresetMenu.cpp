/*
 * Distortion-type menu built from a type tree the menu owns. Root items come first in tree order,
 * then one submenu per category placed at the category's position, each record keeping the
 * category's index in the tree as its second number. MarkCurrent and ApplyChoice use that index to
 * go from a submenu back to its category's items. A choice is sent as the type id scaled into 0
 * ... 1.
 */
#include "editor/menus/IMvSkarnPresetMenu.h"

#include "dsp/DistortionType.h"
#include "editor/ControllerInterfaces.h"
#include "parameters/ParameterTable.h"

#include <string>

namespace Morvane {

IMvSkarnPresetMenu::IMvSkarnPresetMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                                       ISkarnDataProvider* provider, std::unique_ptr<DistortionTypeMenu> tree)
    : IMvDropDownMenu(x, y, style, face, background, kFaceTextLimit), mProvider(provider), mTree(std::move(tree))
{
}

IMvSkarnPresetMenu::~IMvSkarnPresetMenu() = default;

bool IMvSkarnPresetMenu::Render(IGraphics& g)
{
    if (!mProvider) {
        // Without a provider only the bitmap is drawn and Render reports false.
        DrawFaceBitmap(g);
        return false;
    }
    DrawFace(g, FormatDistortionTypeLabel(mProvider->CurrentDistortionType()).c_str());
    return true;
}

void IMvSkarnPresetMenu::FillItems()
{
    // Without a tree the menu stays empty, so a click opens a menu with no items.
    if (!mTree) return;
    for (const DistortionTypeItem& item : mTree->items) mMenu.AddItem(FormatDistortionTypeLabel(item.id).c_str());
    const int categories = static_cast<int>(mTree->categories.size());
    for (int c = 0; c < categories; ++c) {
        const DistortionTypeCategory& category = mTree->categories[static_cast<std::size_t>(c)];
        auto submenu = std::make_unique<IPopupMenu>();
        for (const DistortionTypeItem& item : category.items)
            submenu->AddItem(FormatDistortionTypeLabel(item.id).c_str());
        // The record's second number is c, the category's index in mTree->categories, which
        // MarkCurrent and ApplyChoice use to find its items.
        AddSubmenu(category.name.c_str(), std::move(submenu), category.position, category.position, c);
    }
}

void IMvSkarnPresetMenu::MarkCurrent()
{
    if (!mProvider || !mTree) return;
    const int type = mProvider->CurrentDistortionType();
    // Root items are searched first, so an id in both the roots and a category is checked only at
    // the root.
    const int roots = static_cast<int>(mTree->items.size());
    for (int k = 0; k < roots; ++k) {
        if (mTree->items[static_cast<std::size_t>(k)].id == type) {
            mMenu.CheckItem(k, true);
            return;
        }
    }
    for (const SubmenuRecord& record : mSubmenus) {
        // record.second points back to the category this submenu was built from.
        const DistortionTypeCategory& category = mTree->categories[static_cast<std::size_t>(record.second)];
        const int count = static_cast<int>(category.items.size());
        for (int j = 0; j < count; ++j) {
            if (category.items[static_cast<std::size_t>(j)].id == type) {
                record.submenu->CheckItem(j, true);
                return;
            }
        }
    }
}

// Only a type item sets the type: a chosen index that names no root item (a
// category's own entry) sets nothing.
void IMvSkarnPresetMenu::ApplyChoice()
{
    if (!mTree) return;
    int id = -1;
    const int k = mMenu.ChosenItemIdx();
    if (k >= 0) {
        // Root items fill the first positions, so a position past them is a category entry, not a
        // type.
        if (k >= static_cast<int>(mTree->items.size())) return;
        id = mTree->items[static_cast<std::size_t>(k)].id;
    } else {
        int j = -1;
        const SubmenuRecord* record = ChosenSubmenu(j);
        if (!record) return;
        const DistortionTypeCategory& category = mTree->categories[static_cast<std::size_t>(record->second)];
        // A submenu position past its category's items sets nothing.
        if (j >= static_cast<int>(category.items.size())) return;
        id = category.items[static_cast<std::size_t>(j)].id;
    }
    // The id is divided by 41, so id 41 is sent as 1.0 and id 20 as about 0.488.
    SetParameter(Param::kDistortionType, id / 41.0);
}

} // namespace Morvane
