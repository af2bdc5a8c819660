#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {
class ISkarnPlugin;
}

// The previous/next program button: recalls the program one (ten with the
// right button) before or after the current one, without wrapping, and tells
// the host in any case. Shows pressed while held.
class IMvPresetSwitch : public IContactControl {
public:
    static constexpr int kNext = 1;
    static constexpr int kPrevious = -1;

    IMvPresetSwitch(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin, int direction);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    int Direction() const { return mDirection; }

private:
    Morvane::ISkarnPlugin* mPlugin;
    int mDirection;
};
