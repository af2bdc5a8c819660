// The editor half of the instance: building it, switching its tabs and
// bringing it in line with the stored configuration when the window opens.
#include "plugin/SkarnFx.h"

#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "platform/igraphics/IGraphics.h"

void SkarnFx::BuildEditor()
{
    auto* graphics = new IGraphics(&editorBridge, Morvane::EditorShell::kWidth, Morvane::EditorShell::kHeight,
                                   Morvane::EditorShell::kFps);
    editorGraphics = graphics;
    editorShell.Build(*graphics, EditorPluginView());
    SetGraphicsContext(graphics);
    for (int i = 0; i < graphics->NControls(); ++i) {
        IControl* control = graphics->GetControl(i);
        if (const IParam* param = GetParam(control->ParamIdx())) control->SetTooltipText(param->GetNameForHost());
    }
}

Morvane::EditorPlugin SkarnFx::EditorPluginView()
{
    Morvane::EditorPlugin view;
    view.tabs = this;
    view.filters = this;
    view.presetNames = this;
    view.curveEditor = this;
    view.distortionData = this;
    view.files = this;
    view.scope = this;
    view.plugin = &editorBridge;
    view.format = GetFormat() == EPlugFormat::VST2 ? Morvane::ModuleFormat::Vst2 : Morvane::ModuleFormat::Vst3;
    view.previews = &curvePreviews;
    view.scopeRing = &scopeRing;
    view.levelFollower = &levelFollower;
    view.equalizer = &equalizer;
    view.version = &versionInfo;
    return view;
}

void SkarnFx::ShowPluginTab()
{
    configuration.SetVisibleTab(Morvane::EditorTabs::kPlugin);
    if (editorGraphics) editorShell.ShowTab(*editorGraphics, Morvane::EditorTabs::kPlugin);
}

void SkarnFx::ShowScopeTab()
{
    configuration.SetVisibleTab(Morvane::EditorTabs::kScope);
    if (editorGraphics) editorShell.ShowTab(*editorGraphics, Morvane::EditorTabs::kScope);
    // A whole turn of gaps from the write index rewrites every point and
    // leaves the index where it was; under the mutex, so the rewrite never
    // interleaves with a block.
    IMutexLock lock(Mutex());
    for (int i = 0; i < scopeRing.PointCount(); ++i) scopeRing.WriteGap();
}

void SkarnFx::ShowAboutTab()
{
    configuration.SetVisibleTab(Morvane::EditorTabs::kAbout);
    if (editorGraphics) editorShell.ShowTab(*editorGraphics, Morvane::EditorTabs::kAbout);
}

void SkarnFx::Spare() {}

void SkarnFx::EditorOpened()
{
    RefreshEditorState();
}

void SkarnFx::RefreshEditorState()
{
    switch (configuration.VisibleTabIndex()) {
    case Morvane::EditorTabs::kPlugin: ShowPluginTab(); break;
    case Morvane::EditorTabs::kScope: ShowScopeTab(); break;
    case Morvane::EditorTabs::kAbout: ShowAboutTab(); break;
    default: break;
    }
    UpdateZoomText();
    editorShell.RefreshScopeButtons(*this);
}

// After a preset recall or a program file load: the draw area shows the
// curve again and the type menu its new face.
void SkarnFx::StateRestored()
{
    const Morvane::EditorControls& controls = editorShell.Controls();
    if (controls.CurveDrawArea) {
        controls.CurveDrawArea->SetTraceMode(0);
        controls.CurveDrawArea->MarkDirty(false);
    }
    if (controls.DistortionTypeMenuControl) controls.DistortionTypeMenuControl->MarkDirty();
}

void SkarnFx::ClearPeaks()
{
    peakLeft.store(0.0, std::memory_order_relaxed);
    peakRight.store(0.0, std::memory_order_relaxed);
}
