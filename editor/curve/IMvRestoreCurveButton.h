#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {

class ISkarnCurveEditor;

// Puts the current distortion type's built-in curve back ("Restore Curve").
// Shows pressed while the button is held.
class IMvRestoreCurveButton : public IContactControl {
public:
    IMvRestoreCurveButton(ISkarnCurveEditor* editor, int x, int y, const IBitmap& bitmap);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    ISkarnCurveEditor* mEditor;
};

} // namespace Morvane
