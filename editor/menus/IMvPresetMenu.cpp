/*
 * Program menu. FillItems walks the program list once: programs before the first '#'-named program
 * become plain items, and each '#' program becomes a submenu titled with its own name that holds
 * the programs up to the next one. MarkCurrent and ApplyChoice map between program indexes and
 * menu positions through PlainItemCount and each record's first program index. A chosen program is
 * recalled, then the host is told of the program change and sent every parameter. A right click
 * opens a text entry instead, and AcceptEnteredText renames the current program.
 */
#include "editor/menus/IMvPresetMenu.h"

#include "editor/ControllerInterfaces.h"
#include "editor/menus/MenuText.h"
#include "platform/igraphics/IGraphics.h"

#include <cstdio>
#include <memory>

namespace Morvane {

IMvPresetMenu::IMvPresetMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                             IPlugPresetProvider* provider, ISkarnPlugin* plugin)
    : IMvDropDownMenu(x, y, style, face, background, kFaceTextLimit), mProvider(provider), mPlugin(plugin)
{
}

void IMvPresetMenu::HandleMouseDown(int, int, const IMouseMod& mod)
{
    // A right click edits the current program's name, while any other click opens the menu.
    if (mod.R) {
        if (IGraphics* g = Graphics()) {
            const int current = mPlugin ? mPlugin->CurrentPresetIndex() : -1;
            // With no plug-in the entry starts empty, and an index outside the slots also yields
            // an empty name.
            const std::string name = mPlugin ? mPlugin->PresetName(current) : std::string();
            g->ShowTextEntry(this, mText, mRect, name.c_str());
        }
    } else {
        BuildItems();
    }
    MarkDirty(false);
}

bool IMvPresetMenu::Render(IGraphics& g)
{
    if (mProvider)
        DrawFace(g, mProvider->CurrentPresetDisplayName().c_str());
    else
        DrawFace(g, FaceText().c_str());
    return true;
}

void IMvPresetMenu::AcceptEnteredText(const char* text)
{
    if (!mPlugin) return;
    const std::string name = CleanTypedName(text);
    mPlugin->ModifyCurrentPreset(name.c_str());
    mPlugin->NotifyHostProgramChanged();
    // After the rename the host gets the program change and all parameters, the same as after a
    // recall.
    mPlugin->SendAllParametersToHost();
    MarkDirty(false);
}

std::vector<int> IMvPresetMenu::CategoryPrograms() const
{
    std::vector<int> categories;
    if (!mPlugin) return categories;
    const int n = mPlugin->PresetCount();
    for (int i = 0; i < n; ++i)
        if (mPlugin->PresetName(i).find('#') != std::string::npos) categories.push_back(i);
    return categories;
}

std::string IMvPresetMenu::ProgramLabel(const std::string& name, int index)
{
    char number[16];
    // Index 4 gives "05: "; index 122 gives "123: ", since the width is only a minimum.
    std::snprintf(number, sizeof number, "%02d: ", index + 1);
    return number + name;
}

void IMvPresetMenu::FillItems()
{
    if (!mPlugin) return;
    const int n = mPlugin->PresetCount();
    const std::vector<int> categories = CategoryPrograms();
    // Without categories every program is a plain item.
    const int firstCategory = categories.empty() ? n : categories.front();
    for (int i = 0; i < firstCategory; ++i) mMenu.AddItem(ProgramLabel(mPlugin->PresetName(i), i).c_str());
    for (std::size_t c = 0; c < categories.size(); ++c) {
        // With 20 programs and categories {5, 12}: plain items are 0-4, the submenu under program
        // 5 holds 6-11, and the one under 12 holds 13-19. Category programs themselves never
        // become items.
        const int start = categories[c] + 1;
        const int end = c + 1 < categories.size() ? categories[c + 1] : n;
        auto submenu = std::make_unique<IPopupMenu>();
        for (int j = start; j < end; ++j) submenu->AddItem(ProgramLabel(mPlugin->PresetName(j), j).c_str());
        AddSubmenu(mPlugin->PresetName(categories[c]).c_str(), std::move(submenu), start, start, 0);
    }
}

void IMvPresetMenu::MarkCurrent()
{
    if (!mPlugin) return;
    const int p = mPlugin->CurrentPresetIndex();
    if (p < 0) return;
    // Plain items sit at menu positions equal to their program indexes, because they are the first
    // programs.
    if (p < PlainItemCount()) {
        mMenu.CheckItem(p, true);
        return;
    }
    for (const SubmenuRecord& record : mSubmenus) {
        // A program maps to position p - first in the submenu that covers it. A category program
        // falls in no range and gets no check.
        if (p >= record.first && p < record.first + record.submenu->NItems()) {
            record.submenu->CheckItem(p - record.first, true);
            return;
        }
    }
}

// A top-level index at or past the plain items is a category's own entry,
// not a program: it recalls nothing.
void IMvPresetMenu::ApplyChoice()
{
    if (!mPlugin) return;
    int k = mMenu.ChosenItemIdx();
    if (k >= 0) {
        if (k >= PlainItemCount()) return;
    } else {
        int j = -1;
        const SubmenuRecord* record = ChosenSubmenu(j);
        // A chosen position outside its submenu recalls nothing.
        if (!record || j >= record->submenu->NItems()) return;
        // Submenu position j is program first + j; for example, first 6 and j 2 give program 8.
        k = record->first + j;
    }
    // A failed recall leaves the host untold.
    if (!mPlugin->RecallPreset(k)) return;
    mPlugin->NotifyHostProgramChanged();
    mPlugin->SendAllParametersToHost();
}

} // namespace Morvane
