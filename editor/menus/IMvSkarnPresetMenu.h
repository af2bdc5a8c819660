#pragma once

#include "dsp/DistortionTypeMenu.h"
#include "editor/menus/IMvDropDownMenu.h"

#include <memory>

namespace Morvane {

class ISkarnDataProvider;

// The distortion-type menu: the root types of the type tree, then one
// submenu per category; the face shows the current type's numbered name.
class IMvSkarnPresetMenu : public IMvDropDownMenu {
public:
    static constexpr std::size_t kFaceTextLimit = 40;

    // The menu keeps the tree.
    IMvSkarnPresetMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                       ISkarnDataProvider* provider, std::unique_ptr<DistortionTypeMenu> tree);
    ~IMvSkarnPresetMenu() override;

    bool Render(IGraphics& g) override;

protected:
    void FillItems() override;
    void MarkCurrent() override;
    void ApplyChoice() override;

private:
    ISkarnDataProvider* mProvider;
    std::unique_ptr<DistortionTypeMenu> mTree;
};

} // namespace Morvane
