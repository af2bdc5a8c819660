/*
 * Builds and edits a menu tree whose items live on the heap, each item owning its submenu, so Item
 * pointers handed out stay valid while other items are inserted.
 */
#include "platform/igraphics/IPopupMenu.h"

// A null text becomes empty.
IPopupMenu::Item::Item(const char* text, int flags, std::unique_ptr<IPopupMenu> submenu)
    : mText(text ? text : ""), mFlags(flags), mSubmenu(std::move(submenu))
{
}

IPopupMenu::Item* IPopupMenu::Insert(int index, std::unique_ptr<Item> item)
{
    // The pointer is taken before the move; the item keeps its address when the vector moves the
    // owning pointer.
    Item* raw = item.get();
    if (index < 0 || index >= NItems())
        mItems.push_back(std::move(item));
    else
        mItems.insert(mItems.begin() + index, std::move(item));
    return raw;
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int index, int flags)
{
    return Insert(index, std::make_unique<Item>(text, flags, nullptr));
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu, int index)
{
    // The raw submenu is wrapped at once, so the menu, through its item, owns it and later deletes
    // it.
    return Insert(index, std::make_unique<Item>(text, kNoFlags, std::unique_ptr<IPopupMenu>(submenu)));
}

IPopupMenu::Item* IPopupMenu::AddSeparator(int index)
{
    // The separator flag makes the item not enabled, so the view never highlights or chooses it.
    return Insert(index, std::make_unique<Item>("", kSeparator, nullptr));
}

IPopupMenu::Item* IPopupMenu::GetItem(int index)
{
    // Out-of-range indexes, including the -1 a view holds with no hover, give nullptr.
    return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

const IPopupMenu::Item* IPopupMenu::GetItem(int index) const
{
    return index >= 0 && index < NItems() ? mItems[static_cast<size_t>(index)].get() : nullptr;
}

const char* IPopupMenu::ItemText(int index) const
{
    const Item* item = GetItem(index);
    // A missing item reads as empty text rather than null.
    return item ? item->Text().c_str() : "";
}

bool IPopupMenu::CheckItem(int index, bool checked)
{
    Item* item = GetItem(index);
    if (!item) return false;
    // In single-check mode every mark is cleared first, so a checked item becomes the only one;
    // unchecking touches nothing else.
    if (checked && mSingleCheck) ClearChecks();
    item->SetChecked(checked);
    return true;
}

bool IPopupMenu::IsItemChecked(int index) const
{
    const Item* item = GetItem(index);
    return item && item->Checked();
}

void IPopupMenu::ClearChecks()
{
    for (auto& item : mItems) item->SetChecked(false);
}

void IPopupMenu::ClearChosen()
{
    mChosen = -1;
    // Recurses through the whole submenu tree.
    for (auto& item : mItems)
        if (item->Submenu()) item->Submenu()->ClearChosen();
}

void IPopupMenu::Clear()
{
    // The submenus owned by the items are destroyed with them, and Item pointers returned earlier
    // no longer point to live items.
    mItems.clear();
    mChosen = -1;
}
