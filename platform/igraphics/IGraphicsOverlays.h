#pragma once

#include "platform/igraphics/IGeometry.h"
#include "platform/igraphics/IText.h"

#include <string>
#include <vector>

class IGraphics;
class IControl;
class IPopupMenu;

namespace Morvane {

// A popup menu drawn over the editor surface, with its open submenus as further
// levels to the side.
class PopupMenuView {
public:
    bool Open() const { return !mLevels.empty(); }
    // The menu or submenu that holds the item chosen at the last showing;
    // nullptr when none was chosen.
    IPopupMenu* ChosenMenu() const { return mChosenMenu; }
    void Show(IGraphics& g, IPopupMenu& menu, const IRect& anchor);
    // Closes without a choice.
    void Cancel() { mLevels.clear(); }
    // Each returns true when the picture changed.
    bool MouseMove(IGraphics& g, int x, int y);
    bool MouseDown(IGraphics& g, int x, int y);
    bool Key(IGraphics& g, IKey key);
    void Draw(IGraphics& g) const;
    bool ItemRect(int level, int index, IRect& rect) const;
    bool LevelRect(int level, IRect& rect) const;

private:
    struct Level {
        IPopupMenu* menu = nullptr;
        IRect rect;
        std::vector<IRect> items;
        int hover = -1;
    };

    Level Layout(IGraphics& g, IPopupMenu& menu, int x, int y, int avoidLeft) const;
    bool Hit(int x, int y, int& level, int& index) const;
    bool HoverItem(IGraphics& g, int level, int index);
    void Choose(int level, int index);

    std::vector<Level> mLevels;
    IPopupMenu* mChosenMenu = nullptr;
};

// The one-line text entry field.
class TextEntryView {
public:
    enum class Action { None, Changed, Commit, Cancel };

    bool Active() const { return mControl != nullptr; }
    IControl* Control() const { return mControl; }
    const std::string& Text() const { return mText; }
    const IRect& Rect() const { return mRect; }

    void Show(IControl* control, const IText& style, const IRect& rect, const char* initial, int maxLength);
    void Close();
    Action Key(IKey key);
    bool Insert(const char* utf8);
    void Draw(IGraphics& g) const;

private:
    IControl* mControl = nullptr;
    IText mStyle;
    IRect mRect;
    std::string mText;
    std::size_t mCaret = 0;
    std::size_t mMaxLength = 0;
};

} // namespace Morvane
