#pragma once

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IPopupMenu.h"

#include <cstddef>
#include <vector>

namespace Morvane {

// A bitmap face that shows the current choice as text and, when clicked,
// opens a popup menu of the choices. The items are built at the first click
// and kept; every opening first clears the previous check marks and choice,
// marks the current item, and applies the choice once the menu closes.
class IMvDropDownMenu : public IControl {
public:
    static constexpr int kTextEntryLength = 253;

    // The rectangle is one face frame at (x, y). Without a style the face
    // text is "Arial" 14, black.
    IMvDropDownMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                    std::size_t faceTextLimit);
    ~IMvDropDownMenu() override;

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    void HandleMouseEnter() override;
    void HandleMouseLeave() override;

    // Builds the items on first use (else clears the old choice), marks the
    // current item and opens the menu.
    void BuildItems();
    // The check mark and choice of every item, submenus included, cleared.
    void ClearChecks();

    const IPopupMenu& Menu() const { return mMenu; }
    const IRect& TextRect() const { return mTextRect; }
    const std::string& FaceText() const { return mFaceText; }
    bool Hovered() const { return mHover; }

protected:
    // A submenu of the popup menu with the two numbers the subclass keeps
    // for it.
    struct SubmenuRecord {
        int first;
        int second;
        IPopupMenu* submenu;
    };

    virtual void FillItems() = 0;
    virtual void MarkCurrent() = 0;
    // Runs once the menu closed with a choice.
    virtual void ApplyChoice() = 0;

    // Shows the menu at the control's rectangle; ApplyChoice follows a choice.
    void OpenAndApply();
    // The face bitmap, the text cut to the face's limit, the hover marks.
    void DrawFace(IGraphics& g, const char* text);
    // The bitmap alone, for a menu without its provider.
    void DrawFaceBitmap(IGraphics& g);
    // Appends a submenu item (the menu takes the submenu) at index, and its
    // record.
    void AddSubmenu(const char* text, std::unique_ptr<IPopupMenu> submenu, int index, int first, int second);
    // The first record whose submenu holds the choice, with the chosen index;
    // null when no submenu does.
    const SubmenuRecord* ChosenSubmenu(int& chosen) const;
    // Tells the host of an edit of the parameter from the menu.
    void SetParameter(int id, double normalizedValue);

    IPopupMenu mMenu;
    std::vector<SubmenuRecord> mSubmenus;

private:
    IBitmap mFace;
    std::string mFaceText;
    std::size_t mFaceTextLimit;
    IColor mBackground;
    IRect mTextRect;
    IRect mHoverRect;
    bool mHoverMarks = true;
    bool mHover = false;
};

} // namespace Morvane
