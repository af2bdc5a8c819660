#pragma once

#include "editor/menus/IMvDropDownMenu.h"

#include <string>
#include <vector>

namespace Morvane {

class IPlugPresetProvider;
class ISkarnPlugin;

// The program menu: the programs before the first category program as plain
// items, then one submenu per category program (a program whose name holds
// '#') with the programs up to the next one. The face shows the current
// program; a right click renames it through a text entry.
class IMvPresetMenu : public IMvDropDownMenu {
public:
    static constexpr std::size_t kFaceTextLimit = 42;

    IMvPresetMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                  IPlugPresetProvider* provider, ISkarnPlugin* plugin);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    bool Render(IGraphics& g) override;
    // The typed name, cleaned (see CleanTypedName), renames the current
    // program, which also takes the current state.
    void AcceptEnteredText(const char* text) override;

    // Indexes of the category programs, ascending.
    std::vector<int> CategoryPrograms() const;
    // "NN: name", NN the program number from 1, at least two digits.
    static std::string ProgramLabel(const std::string& name, int index);

protected:
    void FillItems() override;
    void MarkCurrent() override;
    void ApplyChoice() override;

private:
    // Plain items: the top-level items that are not submenus.
    int PlainItemCount() const { return mMenu.NItems() - static_cast<int>(mSubmenus.size()); }

    IPlugPresetProvider* mProvider;
    ISkarnPlugin* mPlugin;
};

} // namespace Morvane
