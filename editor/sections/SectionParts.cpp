/*
 * Implements the add helpers. Each constructs its control, loading the bitmap where one is named,
 * and passes it to AttachControl. That call seeds a bound control from the plug-in's running value
 * and adds it to the tab with the graphics context.
 */
#include "editor/sections/SectionParts.h"

#include "editor/interfaces/ISkarnPlugin.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

namespace Morvane {

double RunningValue(const SectionBuild& build, int paramId)
{
    // Without a plug-in (a null pointer) every bound control starts at 0.
    return build.plugin.plugin ? build.plugin.plugin->RunningValue(paramId) : 0.0;
}

void AttachControl(const SectionBuild& build, IControl* control)
{
    // A negative index marks an unbound control such as a text; the value is set before the tab
    // add, so the control carries it when added.
    if (control->ParamIdx() >= 0) control->SetValue(RunningValue(build, control->ParamIdx()));
    build.tab.Add(build.graphics, control);
}

ITextControl* AddText(const SectionBuild& build, const IRect& rect, const IText& style, const char* text)
{
    return AddControl(build, new ITextControl(rect, style, text));
}

IBitmapControl* AddBitmap(const SectionBuild& build, int x, int y, const BitmapRef& bitmap)
{
    return AddControl(build, new IBitmapControl(x, y, LoadBitmap(build.graphics, bitmap)));
}

IKnobMultiControl* AddKnob(const SectionBuild& build, int x, int y, int paramId, const BitmapRef& bitmap)
{
    return AddControl(build, new IKnobMultiControl(x, y, paramId, LoadBitmap(build.graphics, bitmap)));
}

ISwitchControl* AddSwitch(const SectionBuild& build, int x, int y, int paramId, const BitmapRef& bitmap)
{
    return AddControl(build, new ISwitchControl(x, y, paramId, LoadBitmap(build.graphics, bitmap)));
}

ICaptionControl* AddCaption(const SectionBuild& build, const IRect& rect, int paramId)
{
    return AddControl(build, new ICaptionControl(rect, paramId, build.styles.label, true));
}

} // namespace Morvane
