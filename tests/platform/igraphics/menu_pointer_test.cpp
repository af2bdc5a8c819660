/*
 * Tests how hover, tooltips and presses behave around an open popup menu. MenuButton opens a
 * three-item menu on a press and records the chosen index, or -1 when the completion gets no menu.
 * PressCounter is a bound control that counts presses and double clicks, placed where the menu's
 * items open, so any count above zero means input got past the menu. The fixture sets tooltips on
 * with a three-tick delay, and Item asks the context for the rect of an item in the open menu so a
 * test can aim the pointer at it.
 */
#include "GraphicsFixture.h"

using namespace Morvane::Testing;

namespace {

// A menu button with a tooltip, and a knob-like control with a parameter
// lying under where the menu opens.
class MenuButton : public IControl {
public:
    explicit MenuButton(const IRect& rect) : IControl(rect)
    {
        SetHandlesMouse(true);
        SetTooltipText("Choose a program");
        for (const char* text : {"One", "Two", "Three"}) menu.AddItem(text);
    }
    void HandleMouseDown(int, int, const IMouseMod&) override
    {
        // The completion gets the menu that was chosen from, or null when the menu closed without
        // a choice; null is stored as -1.
        Graphics()->ShowPopupMenu(
            menu, mRect, [this](IPopupMenu* chosen) { results.push_back(chosen ? chosen->ChosenItemIdx() : -1); });
    }
    IPopupMenu menu;
    std::vector<int> results;
};

class PressCounter : public IControl {
public:
    PressCounter(const IRect& rect, int param) : IControl(rect, param) { SetHandlesMouse(true); }
    void HandleMouseDown(int, int, const IMouseMod&) override { ++presses; }
    // Double clicks count as presses too, so the last test also catches a double click that slips
    // past the menu.
    void HandleMouseDoubleClick(int, int, const IMouseMod&) override { ++presses; }
    int presses = 0;
};

class MenuPointerTest : public GraphicsFixture {
protected:
    MenuPointerTest()
    {
        button = new MenuButton(IRect(60, 100, 200, 120));
        graphics.AddControl(button);
        // Under the menu's items, which open below the button.
        under = new PressCounter(IRect(60, 120, 200, 200), 0);
        graphics.AddControl(under);
        graphics.SetTooltipsEnabled(true);
        graphics.SetTooltipDelayTicks(3);
    }
    IRect Item(int index)
    {
        IRect r;
        // An EXPECT is used because a helper that returns a value cannot hold an ASSERT. On
        // failure r keeps its default value and the test goes on.
        EXPECT_TRUE(graphics.PopupItemRect(0, index, r));
        return r;
    }
    MenuButton* button;
    PressCounter* under;
};

TEST_F(MenuPointerTest, AKeyboardChoiceWithThePointerOutsideLeavesNoTooltip)
{
    // Five ticks exceed the three-tick delay, so the tooltip is showing before the click.
    driver.MoveTo(100, 110);
    driver.Tick(5);
    ASSERT_TRUE(graphics.TooltipShown());
    driver.Click(100, 110);
    ASSERT_TRUE(graphics.ModalActive());
    EXPECT_FALSE(graphics.TooltipShown());
    graphics.OnMouseOut(); // the pointer leaves the window while the menu is open
    // From no highlighted item, one Down lands on item 0, which Enter then chooses.
    driver.Key(IKey::Down);
    driver.Key(IKey::Enter);
    EXPECT_EQ(button->results, (std::vector<int>{0}));
    driver.Tick(10);
    EXPECT_FALSE(graphics.TooltipShown());
    // The pointer left the window while the menu was open, so after it closes nothing hovers and
    // no tooltip comes back.
    EXPECT_EQ(graphics.HoverControl(), nullptr);
}

TEST_F(MenuPointerTest, AfterTheMenuClosesWhatLiesUnderThePointerHovers)
{
    driver.MoveTo(100, 110);
    driver.Click(100, 110);
    ASSERT_TRUE(graphics.ModalActive());
    const IRect item = Item(1);
    driver.MoveTo((item.L + item.R) / 2, (item.T + item.B) / 2);
    driver.Key(IKey::Escape);
    EXPECT_EQ(button->results, (std::vector<int>{-1}));
    // Moves made while the menu is open go to the menu. Once Escape closes it with -1, the control
    // under the pointer, the counter, becomes the hover control.
    EXPECT_EQ(graphics.HoverControl(), under);
}

TEST_F(MenuPointerTest, EveryPressWhileAMenuIsOpenBelongsToTheMenu)
{
    struct Case {
        const char* name;
        bool doubleClick;
        bool onItem;
        int result;
    };
    // Item 1 completes with 1. The point 150,190 lies outside the items but inside the counter,
    // and completes with -1 while closing the menu.
    const Case cases[] = {
        {"press on an item", false, true, 1},
        {"double click on an item", true, true, 1},
        {"press outside", false, false, -1},
        {"double click outside", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->results.clear();
        driver.Click(100, 110);
        ASSERT_TRUE(graphics.ModalActive());
        const IRect item = Item(1);
        const int x = c.onItem ? (item.L + item.R) / 2 : 150;
        const int y = c.onItem ? (item.T + item.B) / 2 : 190;
        // This check proves the point lies over the counter, so a press count of zero shows the
        // menu took the input.
        ASSERT_EQ(graphics.GetControl(graphics.ControlIndexAt(x, y)), under) << "the counter lies under the point";
        if (c.doubleClick)
            graphics.OnMouseDoubleClick(x, y, IMouseMod::Left());
        else
            graphics.OnMouseDown(x, y, IMouseMod::Left());
        // The release is sent too, so the whole click is checked, not only its press.
        graphics.OnMouseUp(x, y, IMouseMod::Left());
        EXPECT_FALSE(graphics.ModalActive());
        EXPECT_EQ(button->results, (std::vector<int>{c.result}));
        EXPECT_EQ(under->presses, 0);
    }
}

} // namespace
