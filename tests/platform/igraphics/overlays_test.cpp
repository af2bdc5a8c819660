#include "GraphicsFixture.h"

#include "platform/igraphics/IBitmapControl.h"

using namespace Morvane::Testing;

namespace {

// Opens its menu on a press, as the editor's drop-down menus do, and keeps what
// came back.
class MenuButton : public IControl {
public:
    explicit MenuButton(const IRect& rect) : IControl(rect)
    {
        SetHandlesMouse(true);
        for (const char* text : {"Lowpass", "Highpass", "Bandpass"}) menu.AddItem(text);
        menu.AddSeparator();
        auto* sub = new IPopupMenu;
        sub->AddItem("Fuzz A");
        sub->AddItem("Fuzz B");
        menu.AddItem("Fuzzy", sub);
        menu.AddItem("Disabled", -1, IPopupMenu::kDisabled);
    }
    void HandleMouseDown(int, int, const IMouseMod&) override
    {
        ++presses;
        chosen = Graphics()->ShowPopupMenu(menu, mRect);
    }
    void HandleMouseUp(int, int, const IMouseMod&) override { ++releases; }
    void AcceptEnteredText(const char* text) override { accepted.emplace_back(text); }

    IPopupMenu menu;
    bool chosen = false;
    int presses = 0;
    int releases = 0;
    std::vector<std::string> accepted;
};

class OverlaysTest : public GraphicsFixture {
protected:
    OverlaysTest()
    {
        button = new MenuButton(IRect(60, 436, 274, 456));
        graphics.AddControl(button);
    }
    IPopupMenu* Sub() { return button->menu.GetItem(4)->Submenu(); }
    MenuButton* button;
};

TEST_F(OverlaysTest, ItemsInsertAtAnIndexOrAppend)
{
    IPopupMenu menu;
    menu.AddItem("b");
    menu.AddItem("a", 0);
    menu.AddItem("d", 7);
    menu.AddItem("c", 2);
    menu.AddItem("e", -1);
    std::string order;
    for (int i = 0; i < menu.NItems(); ++i) order += menu.ItemText(i);
    EXPECT_EQ(order, "abcde");
    menu.CheckItem(1, true);
    menu.CheckItem(3, true);
    EXPECT_FALSE(menu.IsItemChecked(1));
    EXPECT_TRUE(menu.IsItemChecked(3));
    EXPECT_FALSE(menu.CheckItem(9, true));
}

TEST_F(OverlaysTest, ChoosingAnItemSetsTheChosenIndexInItsMenu)
{
    pump.QueueChoose({2});
    driver.Click(100, 446);
    EXPECT_TRUE(button->chosen);
    EXPECT_EQ(button->menu.ChosenItemIdx(), 2);
    EXPECT_EQ(Sub()->ChosenItemIdx(), -1);
    EXPECT_FALSE(graphics.ModalActive());
    // The press's release, which came while the menu held the events, still ends the gesture.
    EXPECT_EQ(button->releases, 1);
    EXPECT_EQ(graphics.CapturedControl(), nullptr);
}

TEST_F(OverlaysTest, ChoosingInASubmenuLeavesMinusOneAbove)
{
    pump.QueueChoose({4, 1});
    driver.Click(100, 446);
    EXPECT_TRUE(button->chosen);
    EXPECT_EQ(button->menu.ChosenItemIdx(), -1);
    EXPECT_EQ(Sub()->ChosenItemIdx(), 1);
}

TEST_F(OverlaysTest, DismissingChoosesNothingAndClearsAnEarlierChoice)
{
    pump.QueueChoose({0});
    driver.Click(100, 446);
    ASSERT_EQ(button->menu.ChosenItemIdx(), 0);
    pump.QueueClickOutside();
    driver.Click(100, 446);
    EXPECT_FALSE(button->chosen);
    EXPECT_EQ(button->menu.ChosenItemIdx(), -1);
    pump.QueueKey(IKey::Escape);
    driver.Click(100, 446);
    EXPECT_FALSE(button->chosen);
    driver.Click(100, 446); // the script ran out: closed unchosen
    EXPECT_FALSE(button->chosen);
    EXPECT_FALSE(graphics.ModalActive());
}

TEST_F(OverlaysTest, SeparatorsDisabledItemsAndSubmenuHeadersCannotBeChosen)
{
    for (int item : {3, 5, 4}) {
        pump.QueueChoose({item});
        driver.Click(100, 446);
        EXPECT_FALSE(button->chosen) << item;
    }
}

TEST_F(OverlaysTest, KeysMoveThroughTheMenu)
{
    for (IKey key : {IKey::Down, IKey::Down, IKey::Down, IKey::Down, IKey::Right, IKey::Down, IKey::Down,
                     IKey::Enter})
        pump.QueueKey(key);
    driver.Click(100, 446);
    EXPECT_TRUE(button->chosen);
    EXPECT_EQ(Sub()->ChosenItemIdx(), 1);
}

TEST_F(OverlaysTest, TheMenuIsDrawnBelowItsRectangleAndGoneAfterwards)
{
    IRect item;
    pump.Queue([&](IGraphics& g) {
        ASSERT_TRUE(g.PopupItemRect(0, 0, item));
        EXPECT_EQ(g.PixelAt(item.L + 1, item.T + 1) & 0xFFFFFFu, 0xF0F0F0u);
    });
    driver.Click(100, 446);
    EXPECT_GE(item.T, 456);
    EXPECT_EQ(item.L, 61);
    driver.Tick();
    EXPECT_EQ(graphics.PixelAt(item.L + 1, item.T + 1), 0xFF000000u);
}

TEST_F(OverlaysTest, AMenuWithoutRoomBelowOpensAbove)
{
    auto* low = new MenuButton(IRect(300, 730, 400, 750));
    graphics.AddControl(low);
    IRect item;
    pump.Queue([&](IGraphics& g) { g.PopupItemRect(0, 0, item); });
    driver.Click(350, 740);
    EXPECT_LT(item.B, 730);
}

TEST_F(OverlaysTest, WithoutAPumpTheMenuClosesUnchosen)
{
    graphics.SetModalEventPump(nullptr);
    driver.Click(100, 446);
    EXPECT_FALSE(button->chosen);
    EXPECT_FALSE(graphics.ModalActive());
}

TEST_F(OverlaysTest, TextEntryHandsTheTextBackOnEnter)
{
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "Initial Preset");
    ASSERT_TRUE(graphics.TextEntryActive());
    for (int i = 0; i < 6; ++i) driver.Key(IKey::Backspace);
    driver.Type("Sound");
    driver.Key(IKey::Home);
    driver.Type(">");
    EXPECT_EQ(graphics.TextEntryText(), ">Initial Sound");
    driver.Key(IKey::Enter);
    EXPECT_FALSE(graphics.TextEntryActive());
    EXPECT_EQ(button->accepted, (std::vector<std::string>{">Initial Sound"}));
}

TEST_F(OverlaysTest, TextEntryIsDroppedByEscapeOrAClickElsewhere)
{
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "Name");
    driver.Key(IKey::Escape);
    EXPECT_FALSE(graphics.TextEntryActive());
    graphics.ShowTextEntry(button, button->TextStyle(), IRect(10, 10, 100, 30), "Name");
    driver.Click(20, 20); // inside: keeps the field
    EXPECT_TRUE(graphics.TextEntryActive());
    driver.Click(300, 300);
    EXPECT_FALSE(graphics.TextEntryActive());
    EXPECT_TRUE(button->accepted.empty());
}

TEST_F(OverlaysTest, TextEntryKeepsToTheControlsLengthInBytesAndWholeCharacters)
{
    button->SetTextEntryLength(7);
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "abcdefgh");
    EXPECT_EQ(graphics.TextEntryText(), "abcdefg");
    driver.Key(IKey::Backspace);
    driver.Key(IKey::Backspace);
    driver.Type("\xC3\xA9"); // two bytes
    driver.Type("x");         // would make eight
    EXPECT_EQ(graphics.TextEntryText(), "abcde\xC3\xA9");
    driver.Key(IKey::Left);
    driver.Key(IKey::Delete); // the whole character
    driver.Type("\x01\n");    // control characters are not text
    driver.Key(IKey::Enter);
    EXPECT_EQ(button->accepted, (std::vector<std::string>{"abcde"}));

    button->SetTextEntryLength(6);
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "abcde\xC3\xA9z");
    EXPECT_EQ(graphics.TextEntryText(), "abcde");
}

TEST_F(OverlaysTest, FileDialogAndWebAddressGoThroughTheServices)
{
    std::string name = "old.csv", folder;
    services.QueueFileChoice("/tmp/curves/new.csv");
    EXPECT_TRUE(graphics.ShowFileDialog(name, EFileAction::Open, folder, "csv"));
    EXPECT_EQ(name, "/tmp/curves/new.csv");
    EXPECT_EQ(services.fileRequests.at(0).fileName, "old.csv");
    services.QueueFileCancel();
    EXPECT_FALSE(graphics.ShowFileDialog(name, EFileAction::Save, folder, "csv"));
    EXPECT_TRUE(name.empty());

    services.QueueWebResult(false);
    EXPECT_FALSE(graphics.OpenWebAddress("https://morvane.example/skarn-fx"));
    EXPECT_TRUE(graphics.OpenWebAddress("morvane.example/skarn-fx"));
    EXPECT_FALSE(graphics.OpenWebAddress(""));
    EXPECT_EQ(services.webRequests.size(), 2u);

    graphics.SetPlatformServices(nullptr);
    name = "kept.mv";
    EXPECT_FALSE(graphics.ShowFileDialog(name, EFileAction::Open, folder, "mv"));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(graphics.OpenWebAddress("https://morvane.example/skarn-fx"));
}

} // namespace
