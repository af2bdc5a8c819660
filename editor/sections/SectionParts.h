#pragma once

#include "editor/Bitmaps.h"
#include "editor/SectionBuilders.h"
#include "platform/igraphics/IGeometry.h"

class IBitmapControl;
class ICaptionControl;
class IControl;
class IKnobMultiControl;
class ISwitchControl;
class ITextControl;
struct IText;

namespace Morvane {

// The pieces the plug-in tab's section builders are made of. Each adds its
// control to the graphics context and to the section's tab list; a control
// bound to a parameter starts at the parameter's running program value.

// The running program value of a parameter (0 without a plug-in).
double RunningValue(const SectionBuild& build, int paramId);
// Gives a bound control its running value, then adds it.
void AttachControl(const SectionBuild& build, IControl* control);

template <class Control>
Control* AddControl(const SectionBuild& build, Control* control)
{
    AttachControl(build, control);
    return control;
}

// A label or feedback text; it takes no mouse events.
ITextControl* AddText(const SectionBuild& build, const IRect& rect, const IText& style, const char* text);
// A plain bitmap (a display background); it takes no mouse events.
IBitmapControl* AddBitmap(const SectionBuild& build, int x, int y, const BitmapRef& bitmap);
// A knob dragged vertically with the framework's gearing.
IKnobMultiControl* AddKnob(const SectionBuild& build, int x, int y, int paramId, const BitmapRef& bitmap);
// A switch that steps its parameter by 1 / (frames - 1) per click.
ISwitchControl* AddSwitch(const SectionBuild& build, int x, int y, int paramId, const BitmapRef& bitmap);
// The framework's value caption followed by the parameter's label.
ICaptionControl* AddCaption(const SectionBuild& build, const IRect& rect, int paramId);

// x that centres something w wide on a thing of width outerW at outerX
// (integer halves, as the layout tables compute them).
constexpr int CentredX(int outerX, int outerW, int w)
{
    return outerX + outerW / 2 - w / 2;
}

} // namespace Morvane
