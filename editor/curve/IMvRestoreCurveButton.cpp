/*
 * A contact button that shows its pressed frame on mouse down and asks the curve editor to run
 * curve action 0, or only redraws when no editor was given.
 */
#include "editor/curve/IMvRestoreCurveButton.h"

#include "editor/ControllerInterfaces.h"

namespace Morvane {

IMvRestoreCurveButton::IMvRestoreCurveButton(ISkarnCurveEditor* editor, int x, int y, const IBitmap& bitmap)
    : IContactControl(x, y, -1, bitmap), mEditor(editor)
{
}

void IMvRestoreCurveButton::HandleMouseDown(int, int, const IMouseMod&)
{
    SetValue(1.0);
    MarkDirty(false);
    if (mEditor) mEditor->RunCurveAction(0);
}

} // namespace Morvane
