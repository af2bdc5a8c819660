/*
 * Builds the type drop-down tree: the root's own items in a fixed order, then one category per
 * group, each item carrying its type's display name. A category's position is the number of items
 * before it, so categories must be appended in menu order, each after the previous one is already
 * in the list.
 */
#include "dsp/DistortionTypeMenu.h"

#include <initializer_list>
#include <utility>

namespace Morvane {

namespace {

struct CategoryLayout {
    DistortionTypeGroup group;
    std::initializer_list<int> ids;
};

// Menu order differs from id order: related types sit together.
const std::initializer_list<int> kRootItems = {0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 7, 18};

const CategoryLayout kCategories[kDistortionTypeCategoryCount] = {
    {DistortionTypeGroup::kFuzzy, {19}},
    {DistortionTypeGroup::kHardcore, {20, 21, 22, 23, 12, 13, 14}},
    {DistortionTypeGroup::kIndustrial, {24}},
    {DistortionTypeGroup::kCrunchy, {33, 34, 38, 35, 36, 37}},
    {DistortionTypeGroup::kExperimental, {11, 8, 9, 10, 25, 26, 27, 28, 32}},
    {DistortionTypeGroup::kNoisy, {29, 30, 31}},
    {DistortionTypeGroup::kProducers, {39, 40}},
    {DistortionTypeGroup::kMoreInProVersion, {41}},
};

void AppendItems(DistortionTypeCategory& category, std::initializer_list<int> ids)
{
    for (int id : ids) category.items.emplace_back(id);
}

} // namespace

DistortionTypeItem::DistortionTypeItem(int id) : id(id), name(GetDistortionTypeName(id)) {}

DistortionTypeCategory::DistortionTypeCategory(const std::string& name, int position) : name(name), position(position)
{
}

DistortionTypeMenu::DistortionTypeMenu(const std::string& name, int position) : DistortionTypeCategory(name, position)
{
}

int DistortionTypeMenu::CountItems() const
{
    // Counts one level only: the root's items plus the items of each category listed so far.
    int count = static_cast<int>(items.size());
    for (const DistortionTypeCategory& category : categories) count += static_cast<int>(category.items.size());
    return count;
}

void BuildDistortionTypeMenu(DistortionTypeMenu& tree)
{
    AppendItems(tree, kRootItems);
    for (const CategoryLayout& layout : kCategories) {
        // CountItems runs before this category is pushed, so it counts only the earlier items:
        // Fuzzy gets 12, Hardcore 13, Industrial 20, Crunchy 21, Experimental 27, Noisy 36,
        // Producer's 39, More in PRO version 41.
        DistortionTypeCategory category(GetDistortionTypeGroupName(layout.group), tree.CountItems());
        AppendItems(category, layout.ids);
        tree.categories.push_back(std::move(category));
    }
}

} // namespace Morvane
