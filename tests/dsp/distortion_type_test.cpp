/*
 * Checks the fixed table of distortion types and the menu built from it. kTypeCases gives, for
 * each id, the display name, the table index the id maps to and the menu group. The first test
 * walks that table against the lookup functions and the name search. The menu tests build a
 * DistortionTypeMenu and check that each id lands once, in its group's category, with positions
 * that count the items placed before each category. Other tests pin the fallback for ids outside
 * the table, the older names the search still accepts and the numbered label text.
 */
#include "dsp/DistortionType.h"
#include "dsp/DistortionTypeMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Morvane {
namespace {

using Group = DistortionTypeGroup;

// One row per distortion id; table need not equal id and may repeat, as ids 12 and 41 both use 13.
struct TypeCase {
    int id;
    const char* name;
    int table;
    Group menu;
};

// Rows are in id order and must cover every id exactly once, since the first test asserts the row
// count against kDistortionTypeCount.
const TypeCase kTypeCases[] = {
    {0, "Linear", 0, Group::kRoot},
    {1, "Compressor", 1, Group::kRoot},
    {2, "Soft-Knee Compressor", 2, Group::kRoot},
    {3, "Limiter", 3, Group::kRoot},
    {4, "Soft-Knee Limiter", 4, Group::kRoot},
    {5, "Warm Saturation", 5, Group::kRoot},
    {6, "Classic Saturation", 6, Group::kRoot},
    {7, "Hard-Overload", 7, Group::kRoot},
    {8, "MVSigmoid1-Drive", 19, Group::kExperimental},
    {9, "MVSigmoid2-Drive", 20, Group::kExperimental},
    {10, "MVSigmoid3-Drive", 21, Group::kExperimental},
    {11, "Brontal-Fuzz", 14, Group::kExperimental},
    {12, "Tosk-Fuzz", 13, Group::kHardcore},
    {13, "VRN-Fuzz 1", 15, Group::kHardcore},
    {14, "VRN-Fuzz 2", 16, Group::kHardcore},
    {15, "Soft-Tube-Distort", 18, Group::kRoot},
    {16, "Tube-Distort", 17, Group::kRoot},
    {17, "Transistor", 34, Group::kRoot},
    {18, "Full-Clip", 8, Group::kRoot},
    {19, "Fuzz-Drive1", 9, Group::kFuzzy},
    {20, "Hardcore-Fuzz1", 45, Group::kHardcore},
    {21, "Hardcore-Fuzz2", 46, Group::kHardcore},
    {22, "Hardcore-Fuzz3", 47, Group::kHardcore},
    {23, "Hardcore-Fuzz4", 48, Group::kHardcore},
    {24, "Industrial-Fuzz1", 49, Group::kIndustrial},
    {25, "Morvane-Drive1", 41, Group::kExperimental},
    {26, "Morvane-Drive2", 42, Group::kExperimental},
    {27, "Morvane-Drive3", 43, Group::kExperimental},
    {28, "Morvane-Drive4", 44, Group::kExperimental},
    {29, "GlitchHound-Fuzz 1", 23, Group::kNoisy},
    {30, "GlitchHound-Fuzz 2", 24, Group::kNoisy},
    {31, "GlitchHound-Fuzz 3", 25, Group::kNoisy},
    {32, "Invert-and-Drive", 38, Group::kExperimental},
    {33, "Big-Bad-Drive", 27, Group::kCrunchy},
    {34, "Big-Fat-Drive", 28, Group::kCrunchy},
    {35, "ViciousViper", 29, Group::kCrunchy},
    {36, "AssKicking", 30, Group::kCrunchy},
    {37, "TigersBlood", 31, Group::kCrunchy},
    {38, "MadCat", 32, Group::kCrunchy},
    {39, "Public Enemy/U:MAK", 61, Group::kProducers},
    {40, "Thrashcore/VRN", 78, Group::kProducers},
    {41, "More in PRO version", 13, Group::kMoreInProVersion},
};

TEST(DistortionTypeTest, EveryIdHasItsNameTableAndMenu)
{
    // ASSERT stops the test here if the row count and the library count disagree, so the loop
    // never runs over a mismatched table.
    ASSERT_EQ(std::size(kTypeCases), static_cast<size_t>(kDistortionTypeCount));
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(GetDistortionTypeName(c.id), c.name);
        EXPECT_EQ(GetDistortionTypeTable(c.id), c.table);
        EXPECT_EQ(GetDistortionTypeGroup(c.id), c.menu);
        // The name search is checked as the inverse of the name lookup, which holds only while the
        // names are distinct.
        EXPECT_EQ(FindDistortionType(c.name), c.id);
    }
    EXPECT_EQ(kDistortionMVSigmoid1Drive, 8);
    EXPECT_EQ(kDistortionMoreInProVersion, 41);
}

TEST(DistortionTypeTest, IdsOutsideTheTableAreTheGenericLinearType)
{
    // The int extremes check that ids below zero and at or past the count take the same fallback.
    for (int id : {-2147483647 - 1, -1, 42, 100, 2147483647}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(GetDistortionTypeName(id), "Distortion");
        EXPECT_EQ(GetDistortionTypeTable(id), 0);
    }
}

TEST(DistortionTypeTest, FindAcceptsOlderNamesAndOnlyExactText)
{
    struct Case {
        const char* name;
        int id;
    };
    // Renamed types still resolve to their current id. Any other text returns 0, which is also
    // Linear's id: the empty string, the fallback label, a change of case, a leading or trailing
    // space, a prefix or a longer name.
    const Case cases[] = {
        {"Transistor 1", 17},   {"Fuzz-Drive", 19},
        {"Morvane-Drive", 25},  {"Public Enemy by U:MAK", 39},
        {"VRN Thrashcore", 40}, {"", 0},
        {"Distortion", 0},      {"compressor", 0},
        {"Compressor ", 0},     {" Compressor", 0},
        {"Compresso", 0},       {"Fuzz-Drive2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDistortionType(c.name), c.id) << '"' << c.name << '"';
    // The length is 9, so the text after the embedded NUL takes part: the search compares the
    // whole std::string, not just the part up to the first NUL.
    EXPECT_EQ(FindDistortionType(std::string("Limiter\0x", 9)), 0);
}

TEST(DistortionTypeTest, LabelIsTheZeroFilledNumberAndName)
{
    struct Case {
        int id;
        const char* label;
    };
    // The label number is id + 1, zero-filled to two digits: id 8 gives 09, id -1 gives 00, and id
    // -11 gives -10 with its sign and no padding.
    const Case cases[] = {
        {0, "01: Linear"},
        {8, "09: MVSigmoid1-Drive"},
        {9, "10: MVSigmoid2-Drive"},
        {39, "40: Public Enemy/U:MAK"},
        {41, "42: More in PRO version"},
        {42, "43: Distortion"},
        {-1, "00: Distortion"},
        {-11, "-10: Distortion"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDistortionTypeLabel(c.id), c.label);
    // INT_MIN gives -2147483647 and INT_MAX gives 2147483648, so id + 1 is formed without int
    // overflow.
    EXPECT_EQ(FormatDistortionTypeLabel(-2147483647 - 1), "-2147483647: Distortion");
    EXPECT_EQ(FormatDistortionTypeLabel(2147483647), "2147483648: Distortion");
}

struct MenuCase {
    const char* name;
    int position;
    std::vector<int> ids;
};

TEST(DistortionTypeMenuTest, BuildGivesTheMenuOrderAndPositions)
{
    // A category's position is the number of items listed before it. The 12 root items put Fuzzy
    // at 12, its one item puts Hardcore at 13, and Hardcore's seven put Industrial at 20, and so
    // on up to 41.
    const MenuCase expected[] = {
        {"Fuzzy", 12, {19}},
        {"Hardcore", 13, {20, 21, 22, 23, 12, 13, 14}},
        {"Industrial", 20, {24}},
        {"Crunchy", 21, {33, 34, 38, 35, 36, 37}},
        {"Experimental", 27, {11, 8, 9, 10, 25, 26, 27, 28, 32}},
        {"Noisy", 36, {29, 30, 31}},
        {"Producer's", 39, {39, 40}},
        {"More in PRO version", 41, {41}},
    };
    DistortionTypeMenu tree("Basic Section", 0);
    BuildDistortionTypeMenu(tree);

    // Besides collecting ids, this checks that every item carries the name the type table gives
    // its id.
    auto idsOf = [](const DistortionTypeCategory& category) {
        std::vector<int> ids;
        for (const DistortionTypeItem& item : category.items) {
            EXPECT_EQ(item.name, GetDistortionTypeName(item.id));
            ids.push_back(item.id);
        }
        return ids;
    };
    EXPECT_EQ(tree.name, "Basic Section");
    EXPECT_EQ(tree.position, 0);
    // Root items follow this menu order, not id order: the tube types 15 and 16 and Transistor 17
    // come before Hard-Overload 7 and Full-Clip 18.
    EXPECT_EQ(idsOf(tree), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 7, 18}));
    ASSERT_EQ(tree.categories.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(tree.categories[i].name, expected[i].name);
        EXPECT_EQ(tree.categories[i].position, expected[i].position);
        EXPECT_EQ(idsOf(tree.categories[i]), expected[i].ids);
    }
}

TEST(DistortionTypeMenuTest, EveryTypeIsListedOnceInTheMenuOfItsGroup)
{
    DistortionTypeMenu tree("Basic Section", 0);
    BuildDistortionTypeMenu(tree);
    EXPECT_EQ(tree.CountItems(), kDistortionTypeCount);

    // A multiset, so an id listed twice shows up as a count of 2 rather than being folded into one
    // entry.
    std::multiset<int> seen;
    for (const DistortionTypeItem& item : tree.items) {
        seen.insert(item.id);
        EXPECT_EQ(GetDistortionTypeGroup(item.id), DistortionTypeGroup::kRoot);
    }
    for (const DistortionTypeCategory& category : tree.categories) {
        for (const DistortionTypeItem& item : category.items) {
            seen.insert(item.id);
            // Each category's name must be the group name of every item in it.
            EXPECT_EQ(GetDistortionTypeGroupName(GetDistortionTypeGroup(item.id)), category.name);
        }
    }
    for (int id = 0; id < kDistortionTypeCount; ++id) EXPECT_EQ(seen.count(id), 1u) << id;
}

TEST(DistortionTypeMenuTest, PositionsCountFromWhatTheCallerAlreadyHolds)
{
    DistortionTypeMenu empty("Basic Section", 0);
    EXPECT_EQ(empty.CountItems(), 0);

    // The position of 7 and the held item with id 3 show that Build keeps what the tree already
    // holds and appends to it.
    DistortionTypeMenu tree("Root", 7);
    tree.items.emplace_back(3);
    BuildDistortionTypeMenu(tree);
    EXPECT_EQ(tree.position, 7);
    EXPECT_EQ(tree.CountItems(), kDistortionTypeCount + 1);
    // The first category sits at 13, one held item plus twelve root items, so the tree's own
    // position 7 is not added; the last sits at 42, one more than in a fresh tree.
    EXPECT_EQ(tree.categories.front().position, 13);
    EXPECT_EQ(tree.categories.back().position, 42);
}

} // namespace
} // namespace Morvane
