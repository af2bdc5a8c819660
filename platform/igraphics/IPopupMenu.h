#pragma once

#include <memory>
#include <string>
#include <vector>

// A menu that IGraphics::ShowPopupMenu shows inside the editor surface. Items may
// carry a submenu, which the menu owns. After a showing, the menu or submenu that
// holds the chosen item has that item's index as its chosen index; every other
// menu of the tree has -1.
class IPopupMenu {
public:
    enum Flags : int { kNoFlags = 0, kChecked = 1, kSeparator = 2, kDisabled = 4, kTitle = 8 };

    class Item {
    public:
        Item(const char* text, int flags, std::unique_ptr<IPopupMenu> submenu);

        const std::string& Text() const { return mText; }
        void SetText(const char* text) { mText = text ? text : ""; }
        int Flags() const { return mFlags; }
        bool Checked() const { return (mFlags & kChecked) != 0; }
        bool IsSeparator() const { return (mFlags & kSeparator) != 0; }
        bool Enabled() const { return (mFlags & (kDisabled | kSeparator | kTitle)) == 0; }
        bool IsTitle() const { return (mFlags & kTitle) != 0; }
        void SetChecked(bool on) { mFlags = on ? (mFlags | kChecked) : (mFlags & ~kChecked); }
        void SetEnabled(bool on) { mFlags = on ? (mFlags & ~kDisabled) : (mFlags | kDisabled); }
        IPopupMenu* Submenu() const { return mSubmenu.get(); }

    private:
        std::string mText;
        int mFlags;
        std::unique_ptr<IPopupMenu> mSubmenu;
    };

    IPopupMenu() = default;
    IPopupMenu(const IPopupMenu&) = delete;
    IPopupMenu& operator=(const IPopupMenu&) = delete;

    // An index at or beyond the item count, or a negative one, appends.
    Item* AddItem(const char* text, int index = -1, int flags = kNoFlags);
    // The menu takes ownership of submenu.
    Item* AddItem(const char* text, IPopupMenu* submenu, int index = -1);
    Item* AddSeparator(int index = -1);

    int NItems() const { return static_cast<int>(mItems.size()); }
    Item* GetItem(int index);
    const Item* GetItem(int index) const;
    const char* ItemText(int index) const;

    int ChosenItemIdx() const { return mChosen; }
    void SetChosenItemIdx(int index) { mChosen = index; }

    // A menu in single-check mode keeps at most one check mark: checking an item
    // clears the others.
    void SetSingleCheck(bool on) { mSingleCheck = on; }
    bool CheckItem(int index, bool checked);
    bool IsItemChecked(int index) const;
    void ClearChecks();

    // Chosen index -1 here and in every submenu.
    void ClearChosen();
    void Clear();

private:
    Item* Insert(int index, std::unique_ptr<Item> item);

    std::vector<std::unique_ptr<Item>> mItems;
    int mChosen = -1;
    bool mSingleCheck = true;
};
