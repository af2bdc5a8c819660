/*
 * Base for the editor's drop-down menus. A click builds the items once through the subclass's
 * FillItems, or on later clicks clears the old marks, then calls MarkCurrent and opens the popup.
 * When it closes with a choice, ApplyChoice runs, and a subclass usually ends in SetParameter,
 * which brackets the edit with the host's begin/end calls. Rendering draws the face bitmap, a
 * background strip with the text cut to a byte limit, and, while hovered, a translucent fill and
 * frame. Submenus are owned by the popup menu, and mSubmenus keeps plain pointers to them.
 */
#include "editor/menus/IMvDropDownMenu.h"

#include "editor/menus/MenuText.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsHost.h"

namespace Morvane {

namespace {

constexpr IColor kHoverFrame(255, 125, 125, 125);
constexpr IColor kHoverFill(100, 175, 175, 175);
constexpr double kHoverFillWeight = 0.2;

// Used only when the constructor gets no style.
IText DefaultFaceStyle()
{
    IText style;
    style.SetFont("Arial");
    style.size = 14;
    style.color = IColor(255, 0, 0, 0);
    return style;
}

// One frame tall, so a multi-frame face bitmap sizes the control to a single frame.
IRect FaceRect(int x, int y, const IBitmap& face)
{
    return IRect(x, y, x + face.W, y + face.FrameHeight());
}

} // namespace

IMvDropDownMenu::IMvDropDownMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                                 std::size_t faceTextLimit)
    : IControl(FaceRect(x, y, face)), mFace(face), mFaceTextLimit(faceTextLimit), mBackground(background),
      mHoverRect(mRect.L, mRect.T, mRect.R - 1, mRect.B - 1)
{
    mHandlesMouse = true;
    mText = style ? *style : DefaultFaceStyle();
    mTextEntryLength = kTextEntryLength;
    // Centres the text strip vertically: a 24-pixel face with 14-point text gives m = 5 + 1 = 6, a
    // strip from T+6 to B-6.
    const int m = (mRect.H() - mText.size) / 2 + 1;
    mTextRect = IRect(mRect.L, mRect.T + m, mRect.R, mRect.B - m);
}

IMvDropDownMenu::~IMvDropDownMenu() = default;

void IMvDropDownMenu::HandleMouseDown(int, int, const IMouseMod&)
{
    BuildItems();
    MarkDirty(false);
}

void IMvDropDownMenu::HandleMouseEnter()
{
    mHover = true;
    MarkDirty(false);
}

void IMvDropDownMenu::HandleMouseLeave()
{
    mHover = false;
    MarkDirty(false);
}

void IMvDropDownMenu::BuildItems()
{
    // Items are filled only while the menu is empty, so later clicks reuse them and just reset the
    // previous choice and checks.
    if (mMenu.NItems() > 0)
        ClearChecks();
    else
        FillItems();
    MarkCurrent();
    OpenAndApply();
}

void IMvDropDownMenu::ClearChecks()
{
    // Resetting the chosen index lets ChosenSubmenu and ApplyChoice see only what this opening
    // picks.
    mMenu.SetChosenItemIdx(-1);
    mMenu.ClearChecks();
    // The submenus keep their own choice and checks, so each one needs the same reset.
    for (const SubmenuRecord& record : mSubmenus) {
        record.submenu->SetChosenItemIdx(-1);
        record.submenu->ClearChecks();
    }
}

void IMvDropDownMenu::OpenAndApply()
{
    IGraphics* g = Graphics();
    // Without a graphics context nothing opens and no choice is applied.
    if (!g) return;
    g->ShowPopupMenu(mMenu, mRect, [this](IPopupMenu* chosen) {
        // A null menu means the popup closed without a choice.
        if (chosen) ApplyChoice();
    });
}

void IMvDropDownMenu::DrawFaceBitmap(IGraphics& g)
{
    const IBlend blend = DrawBlend();
    g.DrawBitmapFrame(mFace, mRect, 0, &blend);
}

void IMvDropDownMenu::DrawFace(IGraphics& g, const char* text)
{
    DrawFaceBitmap(g);
    // Stored so FaceText() can return what was last drawn, trimmed on a UTF-8 boundary.
    mFaceText = Utf8Prefix(text, mFaceTextLimit);
    g.FillRect(mBackground, mTextRect);
    // An empty text leaves just the background strip.
    if (!mFaceText.empty()) g.DrawText(mText, mFaceText.c_str(), mTextRect);
    if (mHoverMarks && mHover) {
        const IBlend fill = IBlend::Weight(kHoverFillWeight);
        g.FillRect(kHoverFill, mHoverRect, &fill);
        const IBlend frame = DrawBlend();
        g.DrawRect(kHoverFrame, mHoverRect, &frame);
    }
}

void IMvDropDownMenu::AddSubmenu(const char* text, std::unique_ptr<IPopupMenu> submenu, int index, int first,
                                 int second)
{
    // The pointer is read before release hands ownership to the menu, so the record can still
    // reach the submenu.
    IPopupMenu* held = submenu.get();
    mMenu.AddItem(text, submenu.release(), index);
    mSubmenus.push_back(SubmenuRecord{first, second, held});
}

const IMvDropDownMenu::SubmenuRecord* IMvDropDownMenu::ChosenSubmenu(int& chosen) const
{
    for (const SubmenuRecord& record : mSubmenus) {
        // Records are searched in the order they were added, and the first submenu with a chosen
        // index wins.
        if (record.submenu->ChosenItemIdx() >= 0) {
            chosen = record.submenu->ChosenItemIdx();
            return &record;
        }
    }
    chosen = -1;
    return nullptr;
}

void IMvDropDownMenu::SetParameter(int id, double normalizedValue)
{
    IGraphicsHost* host = Host();
    // Without a host the edit is dropped.
    if (!host) return;
    host->BeginInformHostOfParamChange(id);
    host->SetParameterFromEditor(id, normalizedValue);
    host->EndInformHostOfParamChange(id);
}

} // namespace Morvane
