/*
 * Tests three drop-down controls: the filter type menu, the distortion type menu with one submenu
 * per category, and the program menu, which groups programs under category names. The fixture adds
 * each control at a fixed position and fills the fake plugin's names from the factory programs.
 * Choose opens a menu with a click and then takes a path of item indices, where an empty path
 * dismisses it. The helpers read the built popup tree: its labels, where its single check mark
 * sits, and how many checks it holds. The tests check the host's begin/set/end calls with their
 * normalized values, program recall and host notices, renaming through the text entry, the
 * cleaning of typed names, and Utf8Prefix.
 */
#include "CustomControlsFixture.h"

#include "dsp/DistortionType.h"
#include "dsp/DistortionTypeMenu.h"
#include "dsp/FilterUnit.h"
#include "editor/Bitmaps.h"
#include "editor/TextStyles.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "editor/menus/IMvPresetMenu.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "editor/menus/MenuText.h"
#include "plugin/program/FactoryPrograms.h"

#include <cstring>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

// Reads top-level labels only; submenus are not descended into.
std::vector<std::string> ItemTexts(const IPopupMenu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.NItems(); ++i) texts.emplace_back(menu.ItemText(i));
    return texts;
}

// Where the one check mark of a menu tree sits: {-1} none, {k} top-level item
// k, {k, j} item j of item k's submenu.
std::vector<int> CheckMark(const IPopupMenu& menu)
{
    // Each top-level item is checked before its own submenu, and the first check found is
    // returned, so a second check would go unseen here. CountChecks covers that case.
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        if (item->Checked()) return {i};
        if (const IPopupMenu* sub = item->Submenu())
            for (int j = 0; j < sub->NItems(); ++j)
                if (sub->IsItemChecked(j)) return {i, j};
    }
    return {-1};
}

// Recurses through every submenu depth and adds up all checked items.
int CountChecks(const IPopupMenu& menu)
{
    int n = 0;
    for (int i = 0; i < menu.NItems(); ++i) {
        n += menu.IsItemChecked(i) ? 1 : 0;
        if (const IPopupMenu* sub = menu.GetItem(i)->Submenu()) n += CountChecks(*sub);
    }
    return n;
}

class DropDownMenusTest : public CustomControlsFixture {
protected:
    DropDownMenusTest()
    {
        // Styles are set before any control is added, because the menus hold a pointer to
        // styles.label.
        styles.SetEditorStyles();
        // The program menu tests see the factory list by default; a test can replace plugin.names
        // before it adds its menu.
        for (const SkarnFxProgram& program : BuildFactoryPrograms()) plugin.names.push_back(program.name);
    }

    void Click(IControl* control, const IMouseMod& mod = IMouseMod::Left())
    {
        // Clicks 5 pixels inside the top-left corner of the control's rectangle, which is inside
        // its face.
        driver.Click(control->Rect().L + 5, control->Rect().T + 5, mod);
    }
    void Choose(IControl* control, const std::vector<int>& path)
    {
        OpenAndChoose([&] { Click(control); }, path);
    }
    IMvFilterUnitMenu* AddFilterMenu(int filterIndex, IFilterDataProvider* provider)
    {
        // Filter index 0 sits at x 44 and any other index at x 218, both at y 191.
        auto* menu = new IMvFilterUnitMenu(filterIndex == 0 ? 44 : 218, 191, &styles.label,
                                           LoadBitmap(graphics, Bitmaps::kFilterTypeDisplay), IColor(0, 0, 0, 0),
                                           provider, filterIndex);
        graphics.AddControl(menu);
        return menu;
    }
    IMvSkarnPresetMenu* AddTypeMenu(ISkarnDataProvider* provider)
    {
        // The tree is built under the root "Basic Section" and then handed over to the menu with
        // std::move.
        auto tree = std::make_unique<DistortionTypeMenu>("Basic Section", 0);
        BuildDistortionTypeMenu(*tree);
        auto* menu = new IMvSkarnPresetMenu(227, 244, &styles.label, LoadBitmap(graphics, Bitmaps::kNameDisplay),
                                            IColor(0, 0, 0, 0), provider, std::move(tree));
        graphics.AddControl(menu);
        return menu;
    }
    IMvPresetMenu* AddProgramMenu(IPlugPresetProvider* provider)
    {
        auto* menu = new IMvPresetMenu(61, 436, &styles.label, LoadBitmap(graphics, Bitmaps::kPresetDisplay),
                                       IColor(0, 0, 0, 0), provider, &plugin);
        graphics.AddControl(menu);
        return menu;
    }

    TextStyles styles;
    FakeFilters filters;
    FakeDistortionData distortionData;
    FakePlugin plugin;
    // presetNames takes plugin by reference, so it has to be declared after plugin to be
    // constructed after it.
    FakePresetNames presetNames{plugin};
};

TEST_F(DropDownMenusTest, FaceRectangleAndTextRectangle)
{
    IMvFilterUnitMenu* menu = AddFilterMenu(0, &filters);
    // The face is 62 by 20 pixels.
    EXPECT_EQ(menu->Rect(), IRect(44, 191, 106, 211));
    // (20 - 13) / 2 + 1 = 4 pixels off the top and bottom.
    EXPECT_EQ(menu->TextRect(), IRect(44, 195, 106, 207));
    EXPECT_EQ(menu->TextEntryLength(), 253);
}

TEST_F(DropDownMenusTest, HoverMarksAppearAndLeave)
{
    IMvFilterUnitMenu* menu = AddFilterMenu(0, &filters);
    const IRect& r = menu->Rect();
    graphics.Redraw();
    // The pixel 3 right of and 2 below the corner is sampled unhovered, as the baseline for the
    // hover checks.
    const std::uint32_t plain = graphics.PixelAt(r.L + 3, r.T + 2);
    driver.MoveTo(r.L + 10, r.T + 10);
    EXPECT_TRUE(menu->Hovered());
    graphics.Redraw();
    EXPECT_NE(graphics.PixelAt(r.L + 3, r.T + 2), plain);
    // The mask drops the alpha byte and compares only RGB.
    EXPECT_EQ(graphics.PixelAt(r.R - 1, r.T + 5) & 0xFFFFFFu, 0x7D7D7Du) << "frame on the last column";
    // Moves to a point far outside the menu, which must clear the hover.
    driver.MoveTo(300, 700);
    EXPECT_FALSE(menu->Hovered());
    graphics.Redraw();
    EXPECT_EQ(graphics.PixelAt(r.L + 3, r.T + 2), plain);
}

TEST_F(DropDownMenusTest, FilterMenusListTheTenTypesAndSetTheirParameter)
{
    IMvFilterUnitMenu* menu1 = AddFilterMenu(0, &filters);
    IMvFilterUnitMenu* menu2 = AddFilterMenu(1, &filters);
    graphics.Redraw();
    EXPECT_EQ(menu1->FaceText(), "LP12");
    EXPECT_EQ(menu2->FaceText(), "HP24");

    // Picking item 4 of the second filter's menu.
    Choose(menu2, {4});
    std::vector<std::string> expected;
    for (int t = 0; t < 10; ++t) expected.emplace_back(FilterUnit::TypeName(t));
    EXPECT_EQ(ItemTexts(menu2->Menu()), expected);
    EXPECT_EQ(CheckMark(menu2->Menu()), (std::vector<int>{4}));
    // The second filter's type is parameter 10 and the first filter's is parameter 9; each choice
    // is wrapped in begin and end calls.
    EXPECT_EQ(host.Sequence(), (std::vector<std::string>{"begin 10", "set 10", "end 10"}));
    // The index is normalized over count - 1: 4 of types 0..9 gives 4/9.
    EXPECT_DOUBLE_EQ(host.LastSet(), 4.0 / 9.0);

    host.calls.clear();
    // The provider's index is set before the menu opens, so the check mark follows the provider at
    // opening time and not the last choice.
    filters.index1 = 7;
    Choose(menu1, {9});
    EXPECT_EQ(CheckMark(menu1->Menu()), (std::vector<int>{7}));
    EXPECT_EQ(host.Sequence(), (std::vector<std::string>{"begin 9", "set 9", "end 9"}));
    // Index 9 of types 0..9 gives 9/9 = 1.0.
    EXPECT_DOUBLE_EQ(host.LastSet(), 1.0);

    // A dismissed menu changes nothing; the next opening moves the check mark.
    host.calls.clear();
    filters.index1 = 2;
    Choose(menu1, {});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(CheckMark(menu1->Menu()), (std::vector<int>{2}));
    EXPECT_EQ(CountChecks(menu1->Menu()), 1);
}

TEST_F(DropDownMenusTest, MenusWithoutProviderDrawOnlyTheirFace)
{
    // A null provider is allowed; the face text is then empty.
    IMvFilterUnitMenu* filter = AddFilterMenu(0, nullptr);
    IMvSkarnPresetMenu* type = AddTypeMenu(nullptr);
    graphics.Redraw();
    EXPECT_EQ(filter->FaceText(), "");
    EXPECT_EQ(type->FaceText(), "");
}

TEST_F(DropDownMenusTest, TypeMenuHoldsTheRootTypesThenOneSubmenuPerCategory)
{
    IMvSkarnPresetMenu* menu = AddTypeMenu(&distortionData);
    Choose(menu, {});
    const IPopupMenu& top = menu->Menu();
    const std::vector<std::string> categories = {"Fuzzy",        "Hardcore", "Industrial", "Crunchy",
                                                 "Experimental", "Noisy",    "Producer's", "More in PRO version"};
    // 12 root types come first, then 8 category entries.
    ASSERT_EQ(top.NItems(), 12 + 8);
    // The root types are not in numeric order: type 7 follows type 17.
    const int roots[] = {0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 7, 18}; // in the tree's order
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(top.GetItem(i)->Submenu(), nullptr);
        EXPECT_EQ(top.ItemText(i), FormatDistortionTypeLabel(roots[i]));
    }
    // Labels number types from 1 with two digits, so type 0 shows as "01".
    EXPECT_STREQ(top.ItemText(0), "01: Linear");
    for (int c = 0; c < 8; ++c) {
        const IPopupMenu::Item* item = top.GetItem(12 + c);
        EXPECT_EQ(item->Text(), categories[static_cast<std::size_t>(c)]);
        ASSERT_NE(item->Submenu(), nullptr);
        EXPECT_GT(item->Submenu()->NItems(), 0);
    }
    // The first item of the first category, "Fuzzy", is type 19.
    EXPECT_STREQ(top.GetItem(12)->Submenu()->ItemText(0), FormatDistortionTypeLabel(19).c_str());
    // Every type appears exactly once in the tree.
    std::vector<int> seen(kDistortionTypeCount, 0);
    for (int i = 0; i < top.NItems(); ++i) {
        const IPopupMenu::Item* item = top.GetItem(i);
        const IPopupMenu* sub = item->Submenu();
        // A leaf item counts as one label, and a category contributes each item of its submenu.
        for (int j = 0; j < (sub ? sub->NItems() : 1); ++j) {
            const std::string text = sub ? sub->ItemText(j) : item->Text();
            // The two leading digits are the type number plus one, so subtracting 1 gives the
            // type's slot in seen.
            ++seen[static_cast<std::size_t>(std::stoi(text.substr(0, 2)) - 1)];
        }
    }
    EXPECT_EQ(seen, std::vector<int>(kDistortionTypeCount, 1));
}

TEST_F(DropDownMenusTest, TypeMenuChecksTheCurrentTypeAndSetsTheChosenOne)
{
    IMvSkarnPresetMenu* menu = AddTypeMenu(&distortionData);
    struct Case {
        int current;
        std::vector<int> check;
        std::vector<int> choose;
        double value;
    };
    // Each case sets the current type, checks where the mark sits, then chooses an item. The value
    // is the chosen type over 41: for example, the last root item, index 11, holds type 18, and
    // item 3 holds type 3, giving 3/41.
    const Case cases[] = {
        {0, {0}, {12, 0}, 19.0 / 41.0}, // "Fuzzy", first item: type 19
        {19, {12, 0}, {0}, 0.0},        // the first root item: type 0
        {41, {19, 0}, {19, 0}, 41.0 / 41.0},
        {18, {11}, {3}, 3.0 / 41.0},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        distortionData.type = c.current;
        Choose(menu, c.choose);
        EXPECT_EQ(CheckMark(menu->Menu()), c.check) << "type " << c.current;
        EXPECT_EQ(CountChecks(menu->Menu()), 1);
        // Every choice sets parameter 24.
        EXPECT_EQ(host.Sequence(), (std::vector<std::string>{"begin 24", "set 24", "end 24"}));
        EXPECT_DOUBLE_EQ(host.LastSet(), c.value);
    }
    graphics.Redraw();
    // The provider still reports type 18 after the last case chose type 3, so the face follows the
    // provider and not the choice.
    EXPECT_EQ(menu->FaceText(), FormatDistortionTypeLabel(18));
}

TEST_F(DropDownMenusTest, ProgramMenuGroupsTheProgramsByCategory)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    // These are the indices of programs whose names contain a '#', as the hash test below shows.
    EXPECT_EQ(menu->CategoryPrograms(), (std::vector<int>{13, 26, 34, 39, 44, 55, 62, 71}));
    Choose(menu, {});
    const IPopupMenu& top = menu->Menu();
    // Programs 0 to 12 come before the first category at index 13, followed by the 8 category
    // entries.
    ASSERT_EQ(top.NItems(), 13 + 8);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(top.ItemText(i), IMvPresetMenu::ProgramLabel(plugin.names[i], i));
    const std::vector<std::string> categories = {
        "### HARDCORE ###",     "### EXPERIMENTAL ###",    "### DIRTY + NOISY ###", "### BASS-/KICK DRUMS ###",
        "### WAVE SHAPERS ###", "### DYNAMIC SHAPERS ###", "### MODULATIONS ###",   "### DISTORTED SHAPERS ###"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(top.GetItem(13 + c)->Text(), categories[static_cast<std::size_t>(c)]);
    const IPopupMenu* hardcore = top.GetItem(13)->Submenu();
    // The category at index 13 holds programs 14 to 25, labelled 15 to 26, which makes 12 items.
    ASSERT_EQ(hardcore->NItems(), 12);
    EXPECT_EQ(std::string(hardcore->ItemText(0)).substr(0, 4), "15: ");
    EXPECT_EQ(std::string(hardcore->ItemText(11)).substr(0, 4), "26: ");
    const IPopupMenu* last = top.GetItem(20)->Submenu();
    // The last category, at index 71, takes programs 72 to 99: 28 items.
    EXPECT_EQ(last->NItems(), 100 - 72) << "every program after index 71";
    EXPECT_EQ(std::string(last->ItemText(27)).substr(0, 5), "100: ");
}

TEST_F(DropDownMenusTest, ProgramMenuChecksTheCurrentProgramButNeverACategory)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    // Programs 13 and 26 are categories themselves, so neither gets a check mark. Program 14 is
    // the first item under top-level entry 13, and program 99 is item 27 under entry 20.
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {0}}, {12, {12}}, {13, {-1}}, {14, {13, 0}}, {25, {13, 11}}, {26, {-1}}, {99, {20, 27}},
    };
    for (const auto& [current, check] : cases) {
        plugin.current = current;
        Choose(menu, {});
        EXPECT_EQ(CheckMark(menu->Menu()), check) << "program " << current;
    }
}

TEST_F(DropDownMenusTest, ChoosingAProgramRecallsItAndTellsTheHost)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    Choose(menu, {5});
    // Path {13, 0} recalls program 14, and {20, 27} recalls program 99.
    Choose(menu, {13, 0});
    Choose(menu, {20, 27});
    EXPECT_EQ(plugin.recalls, (std::vector<int>{5, 14, 99}));
    EXPECT_EQ(plugin.programNotices, 3);
    // Each recall notifies the host once and sends parameters once.
    EXPECT_EQ(plugin.parameterSends, 3);
    Choose(menu, {});
    EXPECT_EQ(plugin.recalls.size(), 3u);
    graphics.Redraw();
    // The face shows the current program's label cut to its first 42 bytes.
    EXPECT_EQ(menu->FaceText(), IMvPresetMenu::ProgramLabel(plugin.names[99], 99).substr(0, 42));
}

// A popup that reports a category's own entry as the choice (some menus let
// a submenu's entry be clicked): the menus then apply nothing.
class HeaderChoice : public IMvPresetMenu {
public:
    using IMvPresetMenu::IMvPresetMenu;
    // Skips the popup: it sets a top-level index as the chosen item and then applies it directly.
    void ReportTopLevelChoice(int k)
    {
        mMenu.SetChosenItemIdx(k);
        ApplyChoice();
    }
};

class TypeHeaderChoice : public IMvSkarnPresetMenu {
public:
    using IMvSkarnPresetMenu::IMvSkarnPresetMenu;
    void ReportTopLevelChoice(int k)
    {
        mMenu.SetChosenItemIdx(k);
        ApplyChoice();
    }
};

TEST_F(DropDownMenusTest, ACategoryEntryReportedAsChosenRecallsNothing)
{
    auto* menu = new HeaderChoice(61, 436, &styles.label, LoadBitmap(graphics, Bitmaps::kPresetDisplay),
                                  IColor(0, 0, 0, 0), &presetNames, &plugin);
    graphics.AddControl(menu);
    Choose(menu, {});
    // 13, 14 and 20 are category entries, while 21 and 500 lie past the 21 top-level items; none
    // of them may recall anything.
    for (int k : {13, 14, 20, 21, 500}) menu->ReportTopLevelChoice(k);
    EXPECT_TRUE(plugin.recalls.empty());
    EXPECT_EQ(plugin.programNotices, 0);
    // Index 12 is the last plain program, so it is recalled.
    menu->ReportTopLevelChoice(12);
    EXPECT_EQ(plugin.recalls, (std::vector<int>{12}));

    auto tree = std::make_unique<DistortionTypeMenu>("Basic Section", 0);
    BuildDistortionTypeMenu(*tree);
    auto* types = new TypeHeaderChoice(227, 244, &styles.label, LoadBitmap(graphics, Bitmaps::kNameDisplay),
                                       IColor(0, 0, 0, 0), &distortionData, std::move(tree));
    graphics.AddControl(types);
    Choose(types, {});
    // 12 and 19 are category entries, and 40 lies past the type menu's 20 items; none may reach
    // the host.
    for (int k : {12, 19, 40}) types->ReportTopLevelChoice(k);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DropDownMenusTest, ProgramLabelsNumberFromOneWithAtLeastTwoDigits)
{
    // The number is the index plus one with at least two digits, and the name is copied literally,
    // so "%s%n" stays as typed.
    EXPECT_EQ(IMvPresetMenu::ProgramLabel("Initial Preset", 0), "01: Initial Preset");
    EXPECT_EQ(IMvPresetMenu::ProgramLabel("x", 9), "10: x");
    EXPECT_EQ(IMvPresetMenu::ProgramLabel("%s%n", 99), "100: %s%n");
}

TEST_F(DropDownMenusTest, AnyNameWithAHashIsACategory)
{
    // A '#' anywhere in a name makes that program a category, whether it is in the middle or
    // repeated.
    plugin.names = {"a", "b", "c#d", "e", "f##", "g"};
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    EXPECT_EQ(menu->CategoryPrograms(), (std::vector<int>{2, 4}));
    Choose(menu, {});
    // Category entries show their raw name with no number, and each category's submenu holds the
    // programs up to the next category.
    EXPECT_EQ(ItemTexts(menu->Menu()), (std::vector<std::string>{"01: a", "02: b", "c#d", "f##"}));
    EXPECT_EQ(ItemTexts(*menu->Menu().GetItem(2)->Submenu()), (std::vector<std::string>{"04: e"}));
    EXPECT_EQ(ItemTexts(*menu->Menu().GetItem(3)->Submenu()), (std::vector<std::string>{"06: g"}));
}

TEST_F(DropDownMenusTest, RightClickRenamesTheCurrentProgramThroughTheTextEntry)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    plugin.current = 3;
    // A right click opens the text entry on the current program's name, with no popup.
    Click(menu, IMouseMod::Right());
    ASSERT_TRUE(graphics.TextEntryActive());
    EXPECT_EQ(graphics.TextEntryText(), plugin.names[3]);
    // 40 backspaces are enough to empty the entry before typing.
    for (int i = 0; i < 40; ++i) driver.Key(IKey::Backspace);
    driver.Type("Crushed Bells");
    driver.Key(IKey::Enter);
    EXPECT_FALSE(graphics.TextEntryActive());
    // The stored name is recorded once, and the program's name is replaced.
    EXPECT_EQ(plugin.modified, (std::vector<std::string>{"Crushed Bells"}));
    EXPECT_EQ(plugin.names[3], "Crushed Bells");
    EXPECT_EQ(plugin.programNotices, 1);
    EXPECT_EQ(plugin.parameterSends, 1);
    graphics.Redraw();
    // Program index 3 is labelled "04".
    EXPECT_EQ(menu->FaceText(), "04: Crushed Bells");

    // Escape drops the text: nothing is stored.
    Click(menu, IMouseMod::Right());
    driver.Type("zzz");
    driver.Key(IKey::Escape);
    EXPECT_EQ(plugin.modified.size(), 1u);
    EXPECT_TRUE(plugin.recalls.empty());
}

TEST_F(DropDownMenusTest, RenamingKeepsTheBuiltItemLabels)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    Choose(menu, {});
    const std::string before = menu->Menu().ItemText(0);
    plugin.current = 0;
    // Calls AcceptEnteredText directly, without the text entry.
    menu->AcceptEnteredText("Renamed");
    Choose(menu, {});
    // Reopening the menu keeps the label built before the rename.
    EXPECT_EQ(menu->Menu().ItemText(0), before);
}

TEST_F(DropDownMenusTest, TypedNamesAreCleanedAsData)
{
    IMvPresetMenu* menu = AddProgramMenu(&presetNames);
    std::string longName;
    while (longName.size() < 300) longName += "\xC3\xA9"; // é, two bytes each
    // Control characters such as tab, newline, ESC and DEL are removed, while the printable
    // characters after ESC stay. Format sequences and '#' are kept as plain text. The long name is
    // cut at 254 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"Plain", "Plain"},
        {"Tab\there\nand\x1b[31mred\x7f", "Tabhereand[31mred"},
        {"%s%n%x", "%s%n%x"},
        {"Drums;# kick", "Drums;# kick"},
        {longName, longName.substr(0, 254)}, // 255 would split the 128th character
        {"", ""},
    };
    // Every case renames program 1.
    plugin.current = 1;
    for (const auto& [typed, stored] : cases) {
        plugin.modified.clear();
        menu->AcceptEnteredText(typed.c_str());
        ASSERT_EQ(plugin.modified.size(), 1u);
        EXPECT_EQ(plugin.modified[0], stored);
    }
    // An empty name keeps the old one but still stores the state and tells the host.
    EXPECT_EQ(plugin.names[1], longName.substr(0, 254));
    // All six cases, including the empty one, notify the host.
    EXPECT_EQ(plugin.programNotices, 6);
}

TEST_F(DropDownMenusTest, Utf8PrefixNeverSplitsACharacter)
{
    const std::string text = "a\xE2\x82\xAC"
                             "b"; // a, the euro sign (3 bytes), b
    // The limit counts bytes, and a character is kept only if all its bytes fit. Limits 1 to 3
    // keep only "a", 4 adds the 3-byte euro sign, and 5 or more keep all 5 bytes.
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a\xE2\x82\xAC"}, {5, text}, {50, text},
    };
    for (const auto& [limit, prefix] : cases) EXPECT_EQ(Utf8Prefix(text.c_str(), limit), prefix) << limit;
    // A null string gives an empty prefix.
    EXPECT_EQ(Utf8Prefix(nullptr, 5), "");
}

} // namespace
