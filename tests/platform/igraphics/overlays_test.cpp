/*
 * Tests the context's modal overlays: popup menus, text entry, file dialogs, timed messages,
 * opening web addresses and the drawing surface. MenuButton opens a menu with three items, a
 * separator, a submenu and a disabled item; it counts presses and releases and records the menu
 * each completion gets and each accepted text. RecordingWindow logs every request to take or give
 * up keyboard focus. Menus and dialogs return at once and complete later, on a key, a click or a
 * driver tick, so tests check state both before and after ticking. services is the fixture's
 * scripted platform services, which queues answers and records requests.
 */
#include "GraphicsFixture.h"

#include "platform/igraphics/IBitmapControl.h"

#include <memory>

using namespace Morvane::Testing;

namespace {

// Opens its menu on a press, as the editor's drop-down menus do, and keeps what
// the completion brought.
class MenuButton : public IControl {
public:
    explicit MenuButton(const IRect& rect) : IControl(rect)
    {
        SetHandlesMouse(true);
        // The resulting indexes are 0-2 for the filters, 3 for the separator, 4 for the submenu
        // header and 5 for the disabled item, which later tests refer to by number.
        for (const char* text : {"Lowpass", "Highpass", "Bandpass"}) menu.AddItem(text);
        menu.AddSeparator();
        auto* sub = new IPopupMenu;
        sub->AddItem("Fuzz A");
        sub->AddItem("Fuzz B");
        menu.AddItem("Fuzzy", sub);
        // An index of -1 appends, as the insertion test shows, so "Disabled" ends up last at index
        // 5.
        menu.AddItem("Disabled", -1, IPopupMenu::kDisabled);
    }
    void HandleMouseDown(int, int, const IMouseMod&) override
    {
        ++presses;
        // Each completion pushes one pointer: the top menu, the submenu, or null when nothing was
        // chosen.
        Graphics()->ShowPopupMenu(menu, mRect, [this](IPopupMenu* chosen) { results.push_back(chosen); });
    }
    void HandleMouseUp(int, int, const IMouseMod&) override { ++releases; }
    void AcceptEnteredText(const char* text) override { accepted.emplace_back(text); }

    IPopupMenu menu;
    std::vector<IPopupMenu*> results; // one per completion
    int presses = 0;
    int releases = 0;
    std::vector<std::string> accepted;
};

// Stands in for the X11 window: records what the context asks of it.
class RecordingWindow : public IGraphicsWindow {
public:
    void SetKeyboardFocus(bool take) override { focus.push_back(take); }
    std::vector<bool> focus;
};

class OverlaysTest : public GraphicsFixture {
protected:
    OverlaysTest()
    {
        button = new MenuButton(IRect(60, 436, 274, 456));
        graphics.AddControl(button);
    }
    // Item 4 is the "Fuzzy" header that carries the submenu.
    IPopupMenu* Sub() { return button->menu.GetItem(4)->Submenu(); }
    void OpenMenu()
    {
        // The point 100,446 lies inside the button's rect, 60,436 to 274,456.
        driver.Click(100, 446);
        ASSERT_TRUE(graphics.ModalActive());
    }
    MenuButton* button;
};

TEST_F(OverlaysTest, ItemsInsertAtAnIndexOrAppend)
{
    IPopupMenu menu;
    menu.AddItem("b");
    // Trace: [b]; "a" at 0 gives [a,b]; "d" at 7 is past the end and appends, giving [a,b,d]; "c"
    // at 2 gives [a,b,c,d]; "e" at -1 appends, giving abcde.
    menu.AddItem("a", 0);
    menu.AddItem("d", 7);
    menu.AddItem("c", 2);
    menu.AddItem("e", -1);
    std::string order;
    for (int i = 0; i < menu.NItems(); ++i) order += menu.ItemText(i);
    EXPECT_EQ(order, "abcde");
    menu.CheckItem(1, true);
    menu.CheckItem(3, true);
    // Checking item 3 unchecks item 1, so at most one item is checked at a time. An index past the
    // end returns false.
    EXPECT_FALSE(menu.IsItemChecked(1));
    EXPECT_TRUE(menu.IsItemChecked(3));
    EXPECT_FALSE(menu.CheckItem(9, true));
}

TEST_F(OverlaysTest, TheMenuOpensWithoutWaitingAndTheChoiceArrivesAsACompletion)
{
    OpenMenu();
    // The press returned at once; its release ended the gesture on the button.
    EXPECT_TRUE(button->results.empty());
    // The release reached the button and capture was cleared while the menu stayed open; ticking
    // does not close it.
    EXPECT_EQ(button->releases, 1);
    EXPECT_EQ(graphics.CapturedControl(), nullptr);
    driver.Tick(3);
    EXPECT_TRUE(graphics.ModalActive());

    ASSERT_TRUE(driver.ChooseMenuItem({2}));
    ASSERT_EQ(button->results.size(), 1u);
    EXPECT_EQ(button->results[0], &button->menu);
    EXPECT_EQ(button->menu.ChosenItemIdx(), 2);
    // Choosing item 2 (Bandpass) sets the index on the top menu only, and the submenu stays at -1.
    EXPECT_EQ(Sub()->ChosenItemIdx(), -1);
    EXPECT_FALSE(graphics.ModalActive());
    EXPECT_EQ(button->presses, 1); // the click on the item reached no control
}

TEST_F(OverlaysTest, ChoosingInASubmenuHandsBackTheSubmenu)
{
    OpenMenu();
    // The path {4, 1} opens the submenu under item 4 and picks its item 1. The completion gets the
    // submenu, and the top menu's index stays -1.
    ASSERT_TRUE(driver.ChooseMenuItem({4, 1}));
    ASSERT_EQ(button->results.size(), 1u);
    EXPECT_EQ(button->results[0], Sub());
    EXPECT_EQ(button->menu.ChosenItemIdx(), -1);
    EXPECT_EQ(Sub()->ChosenItemIdx(), 1);
}

TEST_F(OverlaysTest, EveryWayOfClosingWithoutAChoiceCompletesOnceWithNothing)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"click outside", [&] { driver.ClickOutsideMenu(); }},
        {"escape", [&] { driver.Key(IKey::Escape); }},
        {"editor closing", [&] { graphics.CancelModal(); }},
        {"focus lost", [&] { graphics.OnFocusLost(); }},
        {"another menu",
         [&] {
             IPopupMenu other;
             other.AddItem("x");
             // Showing a second menu while one is open ends the first with no choice; CancelModal
             // then closes the second.
             graphics.ShowPopupMenu(other, IRect(0, 0, 10, 10), nullptr);
             graphics.CancelModal();
         }},
    };
    // Each pass first chooses item 0 so the menu holds an index, then reopens it and closes it
    // another way. The check that the index is -1 proves a close without a choice clears the
    // earlier one. The tick lets a deferred completion run.
    for (const auto& [name, close] : ways) {
        OpenMenu();
        ASSERT_TRUE(driver.ChooseMenuItem({0}));
        OpenMenu();
        button->results.clear();
        close();
        driver.Tick();
        EXPECT_FALSE(graphics.ModalActive()) << name;
        ASSERT_EQ(button->results.size(), 1u) << name;
        EXPECT_EQ(button->results[0], nullptr) << name;
        EXPECT_EQ(button->menu.ChosenItemIdx(), -1) << name; // the earlier choice is gone
    }
}

TEST_F(OverlaysTest, TheWindowHoldsTheKeyboardFocusWhileAMenuOrAnEntryIsOpen)
{
    RecordingWindow window;
    graphics.SetWindow(&window);
    OpenMenu();
    EXPECT_EQ(window.focus, (std::vector<bool>{true}));
    driver.Key(IKey::Escape);
    EXPECT_EQ(window.focus, (std::vector<bool>{true, false}));

    // A completion that opens a text entry keeps the focus where it is.
    IPopupMenu menu;
    menu.AddItem("Rename");
    graphics.ShowPopupMenu(menu, IRect(0, 0, 10, 10), [&](IPopupMenu*) {
        graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "x");
    });
    ASSERT_TRUE(driver.ChooseMenuItem({0}));
    EXPECT_TRUE(graphics.TextEntryActive());
    // The second menu's open and the entry that follows record a single true, with no false
    // between them.
    EXPECT_EQ(window.focus, (std::vector<bool>{true, false, true}));
    driver.Key(IKey::Escape);
    EXPECT_EQ(window.focus, (std::vector<bool>{true, false, true, false}));
    graphics.SetWindow(nullptr);
}

TEST_F(OverlaysTest, SeparatorsDisabledItemsAndSubmenuHeadersCannotBeChosen)
{
    OpenMenu();
    // These are the separator (3), the disabled item (5) and the submenu header (4). Clicking any
    // of them leaves the menu open and makes no completion.
    for (int item : {3, 5, 4}) {
        ASSERT_TRUE(driver.ChooseMenuItem({item}));
        EXPECT_TRUE(graphics.ModalActive()) << item;
        EXPECT_TRUE(button->results.empty()) << item;
    }
}

TEST_F(OverlaysTest, KeysMoveThroughTheMenu)
{
    OpenMenu();
    // The first Down lands on item 0, then 1 and 2; the fourth skips the separator to the header
    // at 4. Right enters the submenu, two Downs reach its item 1, and Enter chooses it.
    for (IKey key : {IKey::Down, IKey::Down, IKey::Down, IKey::Down, IKey::Right, IKey::Down, IKey::Down, IKey::Enter})
        driver.Key(key);
    ASSERT_EQ(button->results.size(), 1u);
    EXPECT_EQ(button->results[0], Sub());
    EXPECT_EQ(Sub()->ChosenItemIdx(), 1);
}

TEST_F(OverlaysTest, TheEditorKeepsDrawingUnderAnOpenMenu)
{
    auto* lamp = new IBitmapControl(10, 10, graphics.LoadResourceBitmap(5, "switch.png", 2), 1);
    graphics.AddControl(lamp);
    OpenMenu();
    driver.Tick();
    IRect item;
    ASSERT_TRUE(graphics.PopupItemRect(0, 0, item));
    // The items open at or below the button's bottom edge, 456, starting one pixel right of its
    // left edge, 60.
    EXPECT_GE(item.T, 456);
    EXPECT_EQ(item.L, 61);
    EXPECT_EQ(graphics.PixelAt(item.L + 1, item.T + 1) & 0xFFFFFFu, 0xF0F0F0u);
    EXPECT_EQ(Red(graphics.PixelAt(12, 12)), 10);

    lamp->SetValueFromHost(1.0);
    EXPECT_EQ(driver.Tick(), 1);
    // The host's value change makes exactly one redraw while the menu stays open; the lamp's pixel
    // changes and the menu's pixel stays.
    EXPECT_EQ(Red(graphics.PixelAt(12, 12)), 11); // redrawn while the menu stays open
    EXPECT_EQ(graphics.PixelAt(item.L + 1, item.T + 1) & 0xFFFFFFu, 0xF0F0F0u);

    driver.Key(IKey::Escape);
    driver.Tick();
    // After Escape and a tick, the item's area is drawn without the menu.
    EXPECT_EQ(graphics.PixelAt(item.L + 1, item.T + 1), 0xFF000000u);
}

TEST_F(OverlaysTest, AMenuWithoutRoomBelowOpensAbove)
{
    auto* low = new MenuButton(IRect(300, 730, 400, 750));
    graphics.AddControl(low);
    driver.Click(350, 740);
    IRect item;
    ASSERT_TRUE(graphics.PopupItemRect(0, 0, item));
    // The button sits at the bottom of the editor, so the items end above its top edge at 730.
    EXPECT_LT(item.B, 730);
}

TEST_F(OverlaysTest, AnEmptyMenuCompletesAtTheNextTickNotDuringTheCall)
{
    IPopupMenu empty;
    int calls = 0;
    IPopupMenu* chosen = &empty;
    graphics.ShowPopupMenu(empty, IRect(0, 0, 10, 10), [&](IPopupMenu* c) {
        ++calls;
        chosen = c;
    });
    // The completion is not run inside ShowPopupMenu, and no modal stays active; the next tick
    // runs it once with null.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(graphics.ModalActive());
    driver.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(OverlaysTest, TextEntryHandsTheTextBackOnEnter)
{
    RecordingWindow window;
    graphics.SetWindow(&window);
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "Initial Preset");
    ASSERT_TRUE(graphics.TextEntryActive());
    for (int i = 0; i < 6; ++i) driver.Key(IKey::Backspace);
    driver.Type("Sound");
    driver.Key(IKey::Home);
    driver.Type(">");
    // Trace: "Initial Preset" loses "Preset" to six backspaces, then "Sound" gives "Initial
    // Sound", and Home with ">" gives ">Initial Sound".
    EXPECT_EQ(graphics.TextEntryText(), ">Initial Sound");
    driver.Key(IKey::Enter);
    EXPECT_FALSE(graphics.TextEntryActive());
    EXPECT_EQ(button->accepted, (std::vector<std::string>{">Initial Sound"}));
    // The focus was taken for the entry and given back after it.
    EXPECT_EQ(window.focus, (std::vector<bool>{true, false}));
    graphics.SetWindow(nullptr);
}

TEST_F(OverlaysTest, TextEntryIsDroppedByEscapeAClickElsewhereFocusLossOrTheEditorClosing)
{
    RecordingWindow window;
    graphics.SetWindow(&window);
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"escape", [&] { driver.Key(IKey::Escape); }},
        {"click elsewhere", [&] { driver.Click(300, 300); }},
        {"focus lost", [&] { graphics.OnFocusLost(); }},
        {"editor closing", [&] { graphics.SetWindow(nullptr); }},
    };
    // Each way drops the field without calling AcceptEnteredText, after focus was taken once and
    // given back once. Detaching the window comes last because it leaves no window for later
    // passes.
    for (const auto& [name, drop] : ways) {
        window.focus.clear();
        graphics.ShowTextEntry(button, button->TextStyle(), IRect(10, 10, 100, 30), "Name");
        driver.Click(20, 20); // inside: keeps the field
        EXPECT_TRUE(graphics.TextEntryActive()) << name;
        driver.Type("x");
        drop();
        EXPECT_FALSE(graphics.TextEntryActive()) << name;
        EXPECT_EQ(window.focus, (std::vector<bool>{true, false})) << name;
    }
    EXPECT_TRUE(button->accepted.empty());
}

TEST_F(OverlaysTest, TextEntryKeepsToTheControlsLengthInBytesAndWholeCharacters)
{
    button->SetTextEntryLength(7);
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "abcdefgh");
    // The initial text is cut to the limit of 7 bytes.
    EXPECT_EQ(graphics.TextEntryText(), "abcdefg");
    driver.Key(IKey::Backspace);
    driver.Key(IKey::Backspace);
    driver.Type("\xC3\xA9"); // two bytes
    driver.Type("x");        // would make eight
    // Two backspaces leave 5 bytes, and the two-byte character makes 7, so the "x" would make 8
    // and is refused.
    EXPECT_EQ(graphics.TextEntryText(), "abcde\xC3\xA9");
    driver.Key(IKey::Left);
    // Left moves before the two-byte character, so Delete removes both of its bytes together.
    // Typed control characters are ignored, so Enter accepts "abcde".
    driver.Key(IKey::Delete); // the whole character
    driver.Type("\x01\n");    // control characters are not text
    driver.Key(IKey::Enter);
    EXPECT_EQ(button->accepted, (std::vector<std::string>{"abcde"}));

    button->SetTextEntryLength(6);
    graphics.ShowTextEntry(button, button->TextStyle(), button->Rect(), "abcde\xC3\xA9z");
    // With a limit of 6, keeping the first byte of the two-byte character would split it, so the
    // text stops at "abcde".
    EXPECT_EQ(graphics.TextEntryText(), "abcde");
}

// Collects the completions of file dialogs.
struct DialogAnswers {
    IGraphics::FileDialogDone Done()
    {
        // The returned completion captures this, so the DialogAnswers must outlive any dialog that
        // might still answer.
        return [this](const std::string& path, const std::string& folder) { answers.push_back({path, folder}); };
    }
    std::vector<std::pair<std::string, std::string>> answers;
};

TEST_F(OverlaysTest, AFileDialogAnswersLaterWithThePathAndItsFolder)
{
    DialogAnswers d;
    graphics.ShowFileDialog(EFileAction::Open, "old.csv", "/tmp/start", "csv", d.Done());
    EXPECT_TRUE(graphics.FileDialogOpen());
    // With nothing queued, ticks leave the dialog open and the completion unrun.
    driver.Tick(5); // nobody answered yet: the dialog stays open, the editor keeps running
    EXPECT_TRUE(d.answers.empty());
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].fileName, "old.csv");
    EXPECT_EQ(services.fileRequests[0].folder, "/tmp/start");
    EXPECT_EQ(services.fileRequests[0].extensions, "csv");

    services.QueueFileChoice("/tmp/curves/new.csv");
    driver.Tick();
    EXPECT_FALSE(graphics.FileDialogOpen());
    ASSERT_EQ(d.answers.size(), 1u);
    // The folder is the chosen path with its last component removed: "/tmp/curves/new.csv" gives
    // "/tmp/curves".
    EXPECT_EQ(d.answers[0], std::make_pair(std::string("/tmp/curves/new.csv"), std::string("/tmp/curves")));

    // Without a folder of its own the next dialog starts where the last choice was.
    services.QueueFileCancel();
    graphics.ShowFileDialog(EFileAction::Save, "", "", "csv", d.Done());
    driver.Tick();
    // The request's folder was empty, so it opens in the folder of the last choice. The cancel
    // completes with two empty strings.
    EXPECT_EQ(services.fileRequests.at(1).folder, "/tmp/curves");
    ASSERT_EQ(d.answers.size(), 2u);
    EXPECT_EQ(d.answers[1], std::make_pair(std::string(), std::string()));
}

TEST_F(OverlaysTest, ADialogThatCannotRunCompletesEmptyAtTheNextTick)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool message;
    };
    const std::vector<Case> cases{
        {"another dialog open", [&] { graphics.ShowFileDialog(EFileAction::Open, "", "", "mv", nullptr); }, false},
        {"no services", [&] { graphics.SetPlatformServices(nullptr); }, false},
        {"no dialog program", [&] { services.SetNoDialogProgram(true); }, true},
    };
    for (const Case& c : cases) {
        graphics.SetPlatformServices(&services);
        services.SetNoDialogProgram(false);
        // These resets undo the previous case, services, the dialog program and any open dialog,
        // before this case's setup runs.
        graphics.CancelModal();
        c.setUp();
        DialogAnswers d;
        // In every case the completion is not run during the call but at the next tick, with an
        // empty path. Only the missing dialog program also sets a message.
        graphics.ShowFileDialog(EFileAction::Open, "x.mv", "", "mv", d.Done());
        EXPECT_TRUE(d.answers.empty()) << c.name;
        driver.Tick();
        ASSERT_EQ(d.answers.size(), 1u) << c.name;
        EXPECT_TRUE(d.answers[0].first.empty()) << c.name;
        EXPECT_EQ(!graphics.MessageText().empty(), c.message) << c.name;
    }
    // The message is drawn for a few seconds, then goes.
    driver.Tick(3 * 25);
    EXPECT_TRUE(graphics.MessageText().empty());
}

TEST_F(OverlaysTest, ClosingTheEditorEndsTheDialogAndCompletesItEmpty)
{
    RecordingWindow window;
    graphics.SetWindow(&window);
    DialogAnswers d;
    graphics.ShowFileDialog(EFileAction::Save, "a.mv", "", "mv", d.Done());
    graphics.SetWindow(nullptr);
    // Detaching the window cancels the dialog through the services once and completes it empty
    // right away, before any tick; a choice queued afterward goes to no one.
    EXPECT_EQ(services.cancelledDialogs, 1);
    ASSERT_EQ(d.answers.size(), 1u);
    EXPECT_TRUE(d.answers[0].first.empty());
    services.QueueFileChoice("/tmp/late.mv"); // an answer after the close reaches nobody
    driver.Tick();
    EXPECT_EQ(d.answers.size(), 1u);
}

TEST_F(OverlaysTest, AContextDestroyedWithADialogOpenDropsItsCompletion)
{
    int calls = 0;
    {
        IGraphics other(&host, 100, 100, 25);
        other.SetPlatformServices(&services);
        other.ShowFileDialog(EFileAction::Open, "", "", "mv", [&](const std::string&, const std::string&) { ++calls; });
    }
    // Destroying a context with a dialog open cancels the dialog but never runs its completion.
    EXPECT_EQ(services.cancelledDialogs, 1);
    EXPECT_FALSE(services.FileDialogOpen());
    EXPECT_EQ(calls, 0);
}

TEST_F(OverlaysTest, WebAddressesGetASchemeAndGoThroughTheServices)
{
    services.QueueWebResult(false);
    EXPECT_FALSE(graphics.OpenWebAddress("https://morvane.example/skarn-fx"));
    EXPECT_TRUE(graphics.OpenWebAddress("morvane.example/skarn-fx"));
    EXPECT_TRUE(graphics.OpenWebAddress("mailto:support@morvane.example"));
    EXPECT_FALSE(graphics.OpenWebAddress(""));
    EXPECT_EQ(services.webRequests,
              (std::vector<std::string>{"https://morvane.example/skarn-fx", "https://morvane.example/skarn-fx",
                                        "mailto:support@morvane.example"}));
    graphics.SetPlatformServices(nullptr);
    // Without services, opening an address fails.
    EXPECT_FALSE(graphics.OpenWebAddress("https://morvane.example/skarn-fx"));
}

TEST_F(OverlaysTest, TheSurfaceIsMadeAtItsFirstUseAndFreedWhenTheWindowCloses)
{
    EXPECT_FALSE(graphics.HasSurface());
    RecordingWindow window;
    graphics.SetWindow(&window);
    // Attaching a window does not make the surface; the first tick's draw does, and detaching the
    // window frees it.
    EXPECT_FALSE(graphics.HasSurface());
    EXPECT_EQ(driver.Tick(), 1);
    EXPECT_TRUE(graphics.HasSurface());
    graphics.SetWindow(nullptr);
    EXPECT_FALSE(graphics.HasSurface());

    // Memory the window hands over is drawn into directly.
    const int stride = 580 * 4;
    // Each row takes stride bytes, 580 pixels of 4 bytes, and there are 750 rows.
    std::vector<unsigned char> memory(static_cast<std::size_t>(stride) * 750, 0);
    graphics.UseSurfaceMemory(memory.data(), stride);
    graphics.AddControl(new IBitmapControl(0, 0, graphics.LoadResourceBitmap(4, "background.png")));
    EXPECT_EQ(driver.Tick(), 1);
    // The byte checked is the first one of pixel 300 in row 700, and it comes from the drawn
    // background.
    EXPECT_EQ(memory[static_cast<std::size_t>(stride) * 700 + 4 * 300], 0x28);
    // The surface memory is detached before the vector that owns it is freed.
    graphics.UseSurfaceMemory(nullptr, 0);
}

} // namespace
