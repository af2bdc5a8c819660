/*
 * Drives the preset and filter unit menus of a full instance through the mouse driver. An
 * EditRecorder is registered as the component handler, so each edit reported to the host is logged
 * as a string such as "perform 7". The fixture initializes the adapter before each test and
 * terminates it afterwards. Choose opens a menu with a click and picks an item by its path of
 * indices.
 */
#include "EditRecorder.h"
#include "InstanceFixture.h"

#include "editor/menus/IMvFilterUnitMenu.h"
#include "editor/menus/IMvPresetMenu.h"
#include "parameters/ParameterTable.h"

#include <algorithm>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

class MenusOnTheInstance : public InstanceFixture {
protected:
    MenusOnTheInstance()
    {
        vst->initialize(nullptr);
        vst->setComponentHandler(&edits);
        // The scan keeps the last preset menu found and leaves the pointer null if there is none,
        // which the first test asserts.
        for (int i = 0; i < graphics.NControls(); ++i)
            if (auto* menu = dynamic_cast<IMvPresetMenu*>(graphics.GetControl(i))) programMenu = menu;
    }
    ~MenusOnTheInstance() override { vst->terminate(); }

    void Choose(IControl* control, const std::vector<int>& path)
    {
        // Clicks 5 pixels inside the top-left corner rather than at the centre.
        driver.Click(control->Rect().L + 5, control->Rect().T + 5);
        ASSERT_TRUE(graphics.ModalActive());
        ASSERT_TRUE(driver.ChooseMenuItem(path));
        // The tick lets the chosen item's action reach the plug-in before the checks.
        driver.Tick();
    }
    int Performs(int id) const
    {
        const std::string perform = "perform " + std::to_string(id);
        // Counts exact matches only, so "perform 1" does not also count "perform 12".
        return static_cast<int>(std::count(edits.calls.begin(), edits.calls.end(), perform));
    }

    EditRecorder edits;
    IMvPresetMenu* programMenu = nullptr;
};

TEST_F(MenusOnTheInstance, AProgramFromACategoryIsRecalledAndTheHostTold)
{
    ASSERT_NE(programMenu, nullptr);
    // Path {13, 0} is the first item of submenu 13, expected to recall program 14.
    Choose(programMenu, {13, 0});
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 14);
    EXPECT_EQ(Performs(static_cast<int>(vst->PresetParamID())), 1) << "the program change";
    // Besides the program change, a recall reports every parameter to the host at least once.
    for (int id = 0; id < kParameterCount; ++id) EXPECT_GE(Performs(id), 1) << "parameter " << id;
    graphics.Redraw();
    // The face shows the program label cut to 42 characters.
    EXPECT_EQ(programMenu->FaceText(), IMvPresetMenu::ProgramLabel(fx->GetPresetName(14), 14).substr(0, 42));
}

TEST_F(MenusOnTheInstance, RenamingTheCurrentProgramChangesItsFaceButNotItsItem)
{
    Choose(programMenu, {2});
    const std::string item = programMenu->Menu().ItemText(2);
    driver.Click(programMenu->Rect().L + 5, programMenu->Rect().T + 5, IMouseMod::Right());
    ASSERT_TRUE(graphics.TextEntryActive());
    EXPECT_EQ(graphics.TextEntryText(), fx->GetPresetName(2));
    // Eighty backspaces clear the prefilled name for any name up to that length.
    for (int i = 0; i < 80; ++i) driver.Key(IKey::Backspace);
    driver.Type("bells\tand %s");
    driver.Key(IKey::Enter);
    // The typed tab character is dropped and "%s" stays literal.
    EXPECT_EQ(fx->GetPresetName(2), "bellsand %s");
    graphics.Redraw();
    // The face numbers programs from one with two digits, so index 2 shows as "03".
    EXPECT_EQ(programMenu->FaceText(), "03: bellsand %s");
    driver.Click(programMenu->Rect().L + 5, programMenu->Rect().T + 5);
    EXPECT_EQ(programMenu->Menu().ItemText(2), item);
    driver.Key(IKey::Escape);
}

TEST_F(MenusOnTheInstance, FilterTypeFromTheMenu)
{
    IMvFilterUnitMenu* menu = Controls().Filter2TypeMenu;
    ASSERT_NE(menu, nullptr);
    Choose(menu, {4});
    // Item 4 lands on normalized 4/9, one of nine equal steps from the first type to the last.
    EXPECT_DOUBLE_EQ(fx->GetParam(Param::kFilterMode2)->GetNormalized(), 4.0 / 9.0);
    EXPECT_EQ(fx->Filter2TypeIndex(), 4);
    graphics.Redraw();
    EXPECT_EQ(menu->FaceText(), FilterUnit::TypeShortName(4));
    EXPECT_EQ(Performs(Param::kFilterMode2), 1);
}

} // namespace
