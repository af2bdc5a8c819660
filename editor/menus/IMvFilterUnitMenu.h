#pragma once

#include "editor/menus/IMvDropDownMenu.h"

namespace Morvane {

class IFilterDataProvider;

// The type menu of filter 1 (index 0) or filter 2 (index 1): the ten filter
// types; the face shows the current type's short name.
class IMvFilterUnitMenu : public IMvDropDownMenu {
public:
    static constexpr std::size_t kFaceTextLimit = 32;
    static constexpr int kTypeCount = 10;

    IMvFilterUnitMenu(int x, int y, const IText* style, const IBitmap& face, const IColor& background,
                      IFilterDataProvider* provider, int filterIndex);

    bool Render(IGraphics& g) override;

protected:
    void FillItems() override;
    void MarkCurrent() override;
    void ApplyChoice() override;

private:
    IFilterDataProvider* mProvider;
    int mFilterIndex;
};

} // namespace Morvane
