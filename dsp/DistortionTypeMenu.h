#pragma once

#include "dsp/DistortionType.h"

#include <string>
#include <vector>

namespace Morvane {

// One entry of the type drop-down menu.
struct DistortionTypeItem {
    explicit DistortionTypeItem(int id);

    int id;
    std::string name; // display name of id
};

// A submenu of types. position is the number of items that come before its
// first item in menu order: the index at which the menu inserts the submenu.
struct DistortionTypeCategory {
    DistortionTypeCategory(const std::string& name, int position);

    std::string name;
    int position;
    std::vector<DistortionTypeItem> items;
};

// The root of the type menu: its own items plus the categories in menu order.
struct DistortionTypeMenu : DistortionTypeCategory {
    DistortionTypeMenu(const std::string& name, int position);

    // Root items plus the items of every category already in the list.
    int CountItems() const;

    std::vector<DistortionTypeCategory> categories;
};

// Appends the root items and the categories to a tree whose lists are empty.
void BuildDistortionTypeMenu(DistortionTypeMenu& tree);

} // namespace Morvane
