/*
 * Builds the scope tab: the wave display, the freeze button, the zoom minus, plus and percent
 * text, the draw-mode button and the two trace switches, all tied to the plug-in's
 * IScopeController and ScopeRing. Positions are derived from the wave bitmap's size around a fixed
 * centre and button row. The controls later updated from the controller are stored in
 * EditorControls, and RefreshScopeButtons copies the controller's draw mode and trace visibility
 * back into those switches.
 */
#include "editor/Bitmaps.h"
#include "editor/SectionBuilders.h"
#include "editor/interfaces/IScopeController.h"
#include "editor/scope/IMvWaveDrawer.h"
#include "editor/scope/ScopeControls.h"
#include "platform/igraphics/IGraphics.h"

namespace Morvane {

namespace {

constexpr int kCentreX = 290;
constexpr int kDisplayTop = 85;
constexpr int kButtonRow = 300;
constexpr int kButtonSpacing = 64;

void ShowTrace(IMvScopeWaveSwitch* traceSwitch, const IScopeController& scope)
{
    // A switch that was never built is skipped.
    if (!traceSwitch) return;
    if (traceSwitch->Target() == IMvScopeWaveSwitch::kInput)
        traceSwitch->SetValue(scope.ShowsInput() ? 1.0 : 0.0);
    else if (traceSwitch->Target() == IMvScopeWaveSwitch::kOutput)
        traceSwitch->SetValue(scope.ShowsOutput() ? 1.0 : 0.0);
    // Marked dirty even when the target matches neither trace, so any target is redrawn.
    traceSwitch->MarkDirty(false);
}

} // namespace

// The display centred over the buttons: freeze at its lower left corner, the
// draw-mode button and the two trace switches to its right, the zoom display
// with its minus and plus buttons at its right edge.
void BuildScopeSection(const SectionBuild& build)
{
    IGraphics& g = build.graphics;
    IScopeController* scope = build.plugin.scope;
    const IBitmap minus = LoadBitmap(g, Bitmaps::kMinusSwitch);
    const IBitmap plus = LoadBitmap(g, Bitmaps::kPlusSwitch);
    const IBitmap zoomDisplay = LoadBitmap(g, Bitmaps::kZoomDisplay);
    const IBitmap freeze = LoadBitmap(g, Bitmaps::kFreezeScopeButton);
    const IBitmap wave = LoadBitmap(g, Bitmaps::kWaveDisplay);
    const IBitmap drawMode = LoadBitmap(g, Bitmaps::kScopeDrawModeButton);
    const IBitmap inputOnOff = LoadBitmap(g, Bitmaps::kInputOnOff);
    const IBitmap outputOnOff = LoadBitmap(g, Bitmaps::kOutputOnOff);

    // Centres the display on x = 290: a display 500 pixels wide would start at 40 and end at 540.
    const int waveX = kCentreX - wave.W / 2;
    const int waveRight = waveX + wave.W;
    // The freeze button sits directly under the display's lower edge, one frame height below its
    // top.
    const int waveBottom = kDisplayTop + wave.FrameHeight();
    const int freezeX = waveX + 10;
    const int drawModeX = freezeX + 84;
    // The zoom display starts 145 pixels left of the display's right edge, three pixels above the
    // button row.
    const int zoomX = waveRight - 145, zoomY = kButtonRow - 3;

    build.tab.Add(g, new IBitmapControl(zoomX, zoomY, zoomDisplay));
    build.controls.ScopeWaveDrawer =
        build.tab.Add(g, new IMvWaveDrawer(waveX, kDisplayTop, wave, scope, build.plugin.scopeRing));
    build.controls.ScopeFreezeButton = build.tab.Add(g, new IMvFreezeButton(freezeX, waveBottom, freeze, scope));
    // The minus button (zoomOut true) sits 20 pixels left of the zoom display and the plus button
    // 105 pixels right of it.
    build.tab.Add(g, new IMvZoomSwitch(waveRight - 165, kButtonRow, minus, scope, true));
    build.tab.Add(g, new IMvZoomSwitch(waveRight - 40, kButtonRow, plus, scope, false));
    // The text sits inside the zoom display's bitmap, 6 pixels in from the left and 9 down, 10
    // pixels narrower and 16 tall.
    const IRect zoomText(zoomX + 6, zoomY + 9, zoomX + 6 + zoomDisplay.W - 10, zoomY + 9 + 16);
    build.controls.ZoomText = build.tab.Add(g, new IZoomTextControl(zoomText, build.styles.zoom, scope));

    auto* input =
        new IMvScopeWaveSwitch(drawModeX + kButtonSpacing, kButtonRow, inputOnOff, scope, IMvScopeWaveSwitch::kInput);
    // Each switch gets the controller's state before it is added, so its first picture is right;
    // with no controller both start off.
    input->SetValue(scope && scope->ShowsInput() ? 1.0 : 0.0);
    build.controls.ScopeInputSwitch = build.tab.Add(g, input);
    auto* output = new IMvScopeWaveSwitch(drawModeX + 2 * kButtonSpacing, kButtonRow, outputOnOff, scope,
                                          IMvScopeWaveSwitch::kOutput);
    output->SetValue(scope && scope->ShowsOutput() ? 1.0 : 0.0);
    build.controls.ScopeOutputSwitch = build.tab.Add(g, output);
    auto* mode = new IMvDrawModeButton(drawModeX, kButtonRow, drawMode, scope);
    // The mode button uses the same 0, 0.5, 1 mapping as its click handler.
    mode->SetValue(scope ? scope->DrawMode() * 0.5 : 0.0);
    build.controls.ScopeDrawModeButton = build.tab.Add(g, mode);

    // The whole tab starts hidden and is shown only when selected.
    build.tab.SetHidden(g, true);
}

void RefreshScopeButtons(EditorControls& controls, const IScopeController& scope)
{
    // A null button pointer means the section was not built, and the draw mode is then left alone.
    if (IMvDrawModeButton* button = controls.ScopeDrawModeButton) {
        button->SetValue(scope.DrawMode() * 0.5);
        button->MarkDirty(false);
    }
    ShowTrace(controls.ScopeInputSwitch, scope);
    ShowTrace(controls.ScopeOutputSwitch, scope);
}

} // namespace Morvane
