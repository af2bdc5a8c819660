#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {
class ISkarnPlugin;
class ISkarnCurveEditor;
} // namespace Morvane

// Resets the maximum output level: through the audio thread while the host
// processes, at once otherwise. Shows pressed while held.
class IMvResetButton : public IContactControl {
public:
    IMvResetButton(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin,
                   Morvane::ISkarnCurveEditor* curveEditor);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    Morvane::ISkarnPlugin* mPlugin;
    Morvane::ISkarnCurveEditor* mCurveEditor;
};
