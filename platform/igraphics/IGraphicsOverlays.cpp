/*
 * Draws and drives the two overlays that sit on top of the editor surface: a popup menu with
 * cascading submenus, and a one-line text field. PopupMenuView keeps a stack of levels, with the
 * top menu first and each open submenu after it. Show builds the first level, hovering and keys
 * push and pop further ones, and Choose or Cancel empties the stack, which is what closes the
 * menu. The mouse and key handlers report whether a redraw is needed, and Draw paints the levels
 * in stack order. TextEntryView edits a UTF-8 string with a byte-offset caret that its moves keep
 * on code-point boundaries.
 */
#include "platform/igraphics/IGraphicsOverlays.h"

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IPopupMenu.h"

#include <algorithm>
#include <cstring>

namespace Morvane {

namespace {

// Row heights in pixels; both the item rectangles in Layout and the hit tests come from them, so
// changing one moves drawing and clicking together.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 7;
// Room left of the text for the check mark and right of it for the submenu arrow; Layout adds both
// to the measured text width.
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 18;
constexpr int kMinWidth = 60;

// One shared style, built on first use, so that measuring in Layout and drawing in Draw use the
// same font.
const IText& MenuStyle()
{
    static const IText style(13, IColor(255, 0, 0, 0), "Arial", IText::Style::Normal, IText::Align::Left, 0,
                             IText::Quality::NonAntiAliased);
    return style;
}

const IColor kMenuBackground(255, 240, 240, 240);
const IColor kMenuFrame(255, 90, 90, 90);
const IColor kHighlight(255, 50, 100, 190);
const IColor kDisabledText(255, 150, 150, 150);

} // namespace

// ---- popup menu

PopupMenuView::Level PopupMenuView::Layout(IGraphics& g, IPopupMenu& menu, int x, int y, int avoidLeft) const
{
    // Sizes a level to its items and places its top-left at x, y, pulled back inside the surface.
    // Example: three items, one separator and a widest text of 50 pixels give height 2 + 3*18 + 7
    // = 63 and width max(60, 50 + 36) + 2 = 88.
    Level level;
    level.menu = &menu;
    int width = kMinWidth;
    int height = 2;
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
        if (!item->IsSeparator())
            width = std::max(width, g.MeasureText(MenuStyle(), item->Text().c_str()) + kCheckColumn + kArrowColumn);
    }
    // The size is capped to the surface; a capped height leaves the lower item rectangles past the
    // level's bottom, and Draw skips those.
    width = std::min(width + 2, g.Width());
    height = std::min(height, g.Height());
    // On overflow at the right, a submenu (avoidLeft >= 0) flips to end at avoidLeft near its
    // parent's left side, while the top menu just slides left to the edge.
    if (x + width > g.Width()) x = avoidLeft >= 0 ? avoidLeft - width : g.Width() - width;
    if (y + height > g.Height()) y = g.Height() - height;
    // Clamping to zero comes last, so a level wider than the room still starts at the left edge.
    x = std::max(x, 0);
    y = std::max(y, 0);
    level.rect = IRect(x, y, x + width, y + height);
    // Item rows start one pixel inside the frame and span its inner width.
    int top = y + 1;
    for (int i = 0; i < menu.NItems(); ++i) {
        const int h = menu.GetItem(i)->IsSeparator() ? kSeparatorHeight : kItemHeight;
        level.items.emplace_back(x + 1, top, x + width - 1, top + h);
        top += h;
    }
    return level;
}

void PopupMenuView::Show(IGraphics& g, IPopupMenu& menu, const IRect& anchor)
{
    // The previous stack and choice are dropped, so ChosenMenu speaks only of this showing.
    mLevels.clear();
    mChosenMenu = nullptr;
    // The first try goes below the anchor. Layout may already have shifted the level up to fit,
    // and the second test catches that case, because the rect bottom no longer exceeds the height
    // after the shift.
    Level level = Layout(g, menu, anchor.L, anchor.B, -1);
    if (level.rect.B > g.Height() || anchor.B + level.rect.H() > g.Height()) {
        // No room below: above the anchor when it fits there.
        const int above = anchor.T - level.rect.H();
        // When the room above is too small, the shifted-up layout from below is kept, and it
        // overlaps the anchor.
        if (above >= 0) level = Layout(g, menu, anchor.L, above, -1);
    }
    mLevels.push_back(std::move(level));
}

bool PopupMenuView::Hit(int x, int y, int& level, int& index) const
{
    // Searches from the deepest level down, because submenus are drawn later and cover their
    // parents. A point inside a level's frame but on no row (its one-pixel border) leaves index at
    // -1 while the call still returns true.
    for (int l = static_cast<int>(mLevels.size()) - 1; l >= 0; --l) {
        const Level& lv = mLevels[static_cast<std::size_t>(l)];
        if (!lv.rect.Contains(x, y)) continue;
        level = l;
        index = -1;
        for (int i = 0; i < static_cast<int>(lv.items.size()); ++i)
            if (lv.items[static_cast<std::size_t>(i)].Contains(x, y)) index = i;
        return true;
    }
    return false;
}

bool PopupMenuView::HoverItem(IGraphics& g, int level, int index)
{
    Level& lv = mLevels[static_cast<std::size_t>(level)];
    // A move also counts as a change when deeper submenus are open, because the resize below
    // closes them.
    const bool changed = lv.hover != index || static_cast<int>(mLevels.size()) > level + 1;
    lv.hover = index;
    // Levels beyond this one close before any new submenu opens, which keeps each level's open
    // submenu stacked directly after it.
    mLevels.resize(static_cast<std::size_t>(level) + 1);
    const IPopupMenu::Item* item = lv.menu->GetItem(index);
    // Disabled items and empty submenus open nothing; an index of -1 gives a null item and only
    // closes the deeper levels.
    if (item && item->Submenu() && item->Enabled() && item->Submenu()->NItems() > 0) {
        const IRect& r = lv.items[static_cast<std::size_t>(index)];
        // The submenu starts 2 pixels inside the parent's right edge and one pixel above the
        // hovered row, so its first row lines up with that row; if it has to flip, it ends 2
        // pixels inside the parent's left edge.
        mLevels.push_back(Layout(g, *item->Submenu(), lv.rect.R - 2, r.T - 1, lv.rect.L + 2));
        return true;
    }
    return changed;
}

void PopupMenuView::Choose(int level, int index)
{
    // Records which menu of the tree holds the choice, then empties the stack, which closes the
    // whole menu. The chosen indexes of other menus are left as they are.
    mChosenMenu = mLevels[static_cast<std::size_t>(level)].menu;
    mChosenMenu->SetChosenItemIdx(index);
    mLevels.clear();
}

bool PopupMenuView::MouseMove(IGraphics& g, int x, int y)
{
    int level = -1, index = -1;
    // Outside every level nothing changes.
    if (!Hit(x, y, level, index)) return false;
    const Level& lv = mLevels[static_cast<std::size_t>(level)];
    const IPopupMenu::Item* item = lv.menu->GetItem(index);
    // Separators, titles, disabled items and the border rows land here.
    if (!item || !item->Enabled()) {
        // Keep an open submenu while the mouse crosses a separator.
        if (lv.hover == -1) return false;
        // Only this level's highlight is cleared; deeper levels stay open.
        mLevels[static_cast<std::size_t>(level)].hover = -1;
        return true;
    }
    return HoverItem(g, level, index);
}

bool PopupMenuView::MouseDown(IGraphics& g, int x, int y)
{
    int level = -1, index = -1;
    // A press outside every level closes the menu without a choice, and returns true because the
    // picture changes.
    if (!Hit(x, y, level, index)) {
        mLevels.clear();
        return true;
    }
    const IPopupMenu::Item* item = mLevels[static_cast<std::size_t>(level)].menu->GetItem(index);
    // Presses on disabled rows or the border are ignored, and the menu stays open.
    if (!item || !item->Enabled()) return false;
    // A submenu item opens its submenu instead of being chosen.
    if (item->Submenu()) return HoverItem(g, level, index);
    Choose(level, index);
    return true;
}

bool PopupMenuView::Key(IGraphics& g, IKey key)
{
    if (mLevels.empty()) return false;
    // Keys act on the deepest open level.
    const int level = static_cast<int>(mLevels.size()) - 1;
    Level& lv = mLevels.back();
    const int n = lv.menu->NItems();
    // Moves the highlight by dir to the next enabled item, wrapping around and trying each item at
    // most once; returns false when none is enabled. From no highlight (-1), a step of 1 lands on
    // item 0.
    auto step = [&](int dir) {
        int i = lv.hover;
        for (int k = 0; k < n; ++k) {
            i = (i + dir + n) % n;
            if (i < 0) i = 0;
            const IPopupMenu::Item* item = lv.menu->GetItem(i);
            if (item && item->Enabled()) {
                lv.hover = i;
                return true;
            }
        }
        return false;
    };
    switch (key) {
    case IKey::Escape: mLevels.clear(); return true;
    case IKey::Down: return step(1);
    // With nothing highlighted, a step of 0 from -1 gives (-1 + n) % n, the last item; otherwise
    // the highlight moves one up.
    case IKey::Up: return step(lv.hover < 0 ? 0 : -1);
    case IKey::Left:
        // Left closes the deepest submenu but never the top menu.
        if (level == 0) return false;
        mLevels.pop_back();
        return true;
    case IKey::Right:
    case IKey::Enter: {
        const IPopupMenu::Item* item = lv.menu->GetItem(lv.hover);
        if (!item || !item->Enabled()) return false;
        if (item->Submenu()) {
            const int hovered = lv.hover;
            // A submenu opened by keyboard starts with no highlight, so the next Down picks its
            // first enabled item.
            HoverItem(g, level, hovered);
            if (static_cast<int>(mLevels.size()) > level + 1) mLevels.back().hover = -1;
            return true;
        }
        // Right on a plain item does nothing; only Enter chooses it.
        if (key == IKey::Right) return false;
        Choose(level, lv.hover);
        return true;
    }
    default: return false;
    }
}

void PopupMenuView::Draw(IGraphics& g) const
{
    // Levels paint in stack order, so each submenu covers its parent.
    for (const Level& lv : mLevels) {
        g.FillRect(kMenuBackground, lv.rect);
        g.DrawRect(kMenuFrame, IRect(lv.rect.L, lv.rect.T, lv.rect.R - 1, lv.rect.B - 1));
        for (int i = 0; i < lv.menu->NItems(); ++i) {
            const IPopupMenu::Item* item = lv.menu->GetItem(i);
            const IRect& r = lv.items[static_cast<std::size_t>(i)];
            // Rows pushed past a capped level height are not drawn.
            if (r.T >= lv.rect.B) break;
            if (item->IsSeparator()) {
                const int y = (r.T + r.B) / 2;
                g.DrawLine(kDisabledText, r.L + 4, y, r.R - 5, y);
                continue;
            }
            const bool hot = i == lv.hover && item->Enabled();
            if (hot) g.FillRect(kHighlight, r);
            IText style = MenuStyle();
            // Highlighted text is white, disabled text is grey, and other text keeps the style's
            // colour.
            style.color = hot ? IColor(255, 255, 255, 255) : (item->Enabled() ? style.color : kDisabledText);
            g.DrawText(style, item->Text().c_str(), IRect(r.L + kCheckColumn, r.T + 2, r.R - kArrowColumn, r.B));
            if (item->Checked()) {
                // The check mark is two offset pairs of lines, giving a tick two pixels thick in
                // the text's colour.
                const int cx = r.L + 5, cy = r.T + 9;
                g.DrawLine(style.color, cx, cy, cx + 3, cy + 3);
                g.DrawLine(style.color, cx + 3, cy + 3, cx + 9, cy - 3);
                g.DrawLine(style.color, cx, cy + 1, cx + 3, cy + 4);
                g.DrawLine(style.color, cx + 3, cy + 4, cx + 9, cy - 2);
            }
            if (item->Submenu()) {
                const int ax = r.R - 12, ay = r.T + 5;
                // A right-pointing triangle 9 pixels tall marks an item with a submenu.
                g.FillTriangle(style.color, ax, ay, ax, ay + 9, ax + 5, ay + 5);
            }
        }
    }
}

// A bounds-checked lookup of the stored row; returns false for a level that is not open or an
// index outside it.
bool PopupMenuView::ItemRect(int level, int index, IRect& rect) const
{
    if (level < 0 || level >= static_cast<int>(mLevels.size())) return false;
    const Level& lv = mLevels[static_cast<std::size_t>(level)];
    if (index < 0 || index >= static_cast<int>(lv.items.size())) return false;
    rect = lv.items[static_cast<std::size_t>(index)];
    return true;
}

// Returns false when the level is not open.
bool PopupMenuView::LevelRect(int level, IRect& rect) const
{
    if (level < 0 || level >= static_cast<int>(mLevels.size())) return false;
    rect = mLevels[static_cast<std::size_t>(level)].rect;
    return true;
}

// ---- text entry

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; the editing steps skip over them so that cuts
// and caret moves never split a code point.
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void TextEntryView::Show(IControl* control, const IText& style, const IRect& rect, const char* initial, int maxLength)
{
    mControl = control;
    mStyle = style;
    mRect = rect;
    // A zero or negative maxLength means no limit; the limit counts bytes, not characters.
    mMaxLength = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
    mText = initial ? initial : "";
    // The cut backs up while the byte at the cut is a continuation, so a code point that straddles
    // the limit is dropped whole. Example: "ab" plus a two-byte character with limit 3 has a
    // continuation byte at index 3, so the cut moves to 2 and leaves "ab".
    if (mMaxLength && mText.size() > mMaxLength) {
        std::size_t cut = mMaxLength;
        while (cut > 0 && IsContinuation(mText[cut])) --cut;
        mText.resize(cut);
    }
    // The caret starts after the last byte.
    mCaret = mText.size();
}

void TextEntryView::Close()
{
    // A null control is what makes Active false.
    mControl = nullptr;
    mText.clear();
    mCaret = 0;
}

TextEntryView::Action TextEntryView::Key(IKey key)
{
    switch (key) {
    // Enter and Escape change nothing here; the caller commits or cancels.
    case IKey::Enter: return Action::Commit;
    case IKey::Escape: return Action::Cancel;
    case IKey::Backspace: {
        if (mCaret == 0) return Action::None;
        // Backs up to the lead byte of the code point before the caret and erases that code point
        // whole.
        std::size_t from = mCaret - 1;
        while (from > 0 && IsContinuation(mText[from])) --from;
        mText.erase(from, mCaret - from);
        mCaret = from;
        return Action::Changed;
    }
    case IKey::Delete: {
        if (mCaret >= mText.size()) return Action::None;
        // A forward delete takes the lead byte together with its continuation bytes.
        std::size_t to = mCaret + 1;
        while (to < mText.size() && IsContinuation(mText[to])) ++to;
        mText.erase(mCaret, to - mCaret);
        return Action::Changed;
    }
    case IKey::Left:
        if (mCaret == 0) return Action::None;
        do --mCaret;
        while (mCaret > 0 && IsContinuation(mText[mCaret]));
        return Action::Changed;
    case IKey::Right:
        if (mCaret >= mText.size()) return Action::None;
        do ++mCaret;
        while (mCaret < mText.size() && IsContinuation(mText[mCaret]));
        return Action::Changed;
    // Home and End report a change even when the caret was already there.
    case IKey::Home: mCaret = 0; return Action::Changed;
    case IKey::End: mCaret = mText.size(); return Action::Changed;
    default: return Action::None;
    }
}

bool TextEntryView::Insert(const char* utf8)
{
    if (!utf8 || !*utf8) return false;
    std::string add;
    for (const char* p = utf8; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) add.push_back(*p);
    if (add.empty()) return false;
    // An insertion that would exceed the limit is refused whole rather than cut.
    if (mMaxLength && mText.size() + add.size() > mMaxLength) return false;
    mText.insert(mCaret, add);
    // The caret moves past the inserted bytes.
    mCaret += add.size();
    return true;
}

void TextEntryView::Draw(IGraphics& g) const
{
    g.FillRect(mStyle.textEntryBackground, mRect);
    IText style = mStyle;
    style.color = mStyle.textEntryForeground;
    // The text is inset 2 pixels at the sides, and its cell is centred vertically but never placed
    // above the top.
    const IRect inner(mRect.L + 2, mRect.T + std::max(0, (mRect.H() - style.size) / 2), mRect.R - 2, mRect.B);
    g.DrawText(style, mText.c_str(), inner);
    const int full = g.MeasureText(style, mText.c_str());
    int start = inner.L;
    // The text's left edge is worked out for each alignment from its measured width, so the caret
    // can be placed by measuring the text before it.
    if (style.align == IText::Align::Center)
        start = inner.L + (inner.W() - full) / 2;
    else if (style.align == IText::Align::Right)
        start = inner.R - full;
    const int caretX = start + g.MeasureText(style, mText.substr(0, mCaret).c_str());
    // The caret spans the text's cell height.
    g.DrawLine(style.color, caretX, inner.T, caretX, inner.T + style.size - 1);
}

} // namespace Morvane
