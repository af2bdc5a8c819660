// The scope controller: the scope's settings live in the configuration
// section, the frozen flag in the instance.
#include "plugin/SkarnFx.h"

#include "editor/scope/ScopeControls.h"

void SkarnFx::SetFrozen(bool frozen)
{
    SetScopeFrozen(frozen);
}

void SkarnFx::Zoom(bool zoomIn, double amount)
{
    configuration.ZoomScope(zoomIn, amount);
    // ZoomScope has already stepped and clamped the stored zoom, so the caption shows the new
    // in-range value.
    UpdateZoomText();
}

int SkarnFx::DrawMode() const
{
    return configuration.ScopeDrawMode();
}

void SkarnFx::SetDrawMode(int mode)
{
    configuration.SetScopeDrawMode(mode);
}

bool SkarnFx::ShowsInput() const
{
    return configuration.ScopeShowsInput();
}

bool SkarnFx::ShowsOutput() const
{
    return configuration.ScopeShowsOutput();
}

void SkarnFx::SetShowInput(double on)
{
    // Only exactly 1.0 turns the trace on; 0.5 or any other value stores 0.0.
    configuration.SetScopeShowInput(on == 1.0);
}

void SkarnFx::SetShowOutput(double on)
{
    configuration.SetScopeShowOutput(on == 1.0);
}

void SkarnFx::UpdateZoomText()
{
    // Nothing is shown while the editor has no zoom caption control; a later call made once one
    // exists brings it up to date.
    if (IZoomTextControl* text = editorShell.Controls().ZoomText) text->ShowZoom(configuration.ScopeZoomInRange());
}
