/*
 * Builds the distortion tab: the curve draw area with its signal preview, the distortion-type menu
 * with previous and next buttons, the distortion amount and its mode, interpolation and restore
 * buttons, bit crush, sample-rate reduction and gate, and the dynamic shaper's controls. Layout
 * comes from fixed coordinates plus the sizes of the curve and preview bitmaps. Both curve views
 * share the plug-in's curve editor and preview data, and the draw area is given the preview as its
 * partner. The feedback texts and the two curve views are stored in EditorControls so the plug-in
 * can rewrite them later.
 */
#include "dsp/DistortionTypeMenu.h"
#include "editor/controls/IMvModeSwitch.h"
#include "editor/curve/CurvePreviews.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/curve/IMvRestoreCurveButton.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

#include <memory>

namespace Morvane {

namespace {

constexpr int kCentreX = 297;
constexpr int kMenuY = 244;
// The type buttons step through 42 states and the interpolation button through 3, matching the
// parameters they drive.
constexpr int kTypeStates = 42;
constexpr int kInterpolationStates = 3;
constexpr int kShaperModeStates = 4;
constexpr int kTextHeight = 16;
// Fully transparent, used as the menus' background colour.
constexpr IColor kTransparent(0, 0, 0, 0);

struct CurveDisplays {
    IMvDistortionCurveEditor* drawArea;
    IMvDistortionCurveEditor* signalPreview;
};

// The draw area and the signal preview: the curve's points and one sine
// period through it, each in front of the dynamic shaper's.
CurveDisplays AddCurveDisplays(const SectionBuild& build, int drawAreaX)
{
    IGraphics& g = build.graphics;
    const CurvePreviews* previews = build.plugin.previews;
    // With no preview data both views get null curve and shaper pointers and are still built; the
    // draw area uses the curve preview point count and the centred x.
    auto* drawArea = new IMvDistortionCurveEditor(
        build.plugin.curveEditor, previews ? &previews->curve : nullptr, previews ? &previews->shaper : nullptr,
        DistortionChain::kCurvePreviewPoints, drawAreaX, LoadBitmap(g, Bitmaps::kCurveDisplay));
    // The signal preview is fixed at x = 45 and uses its own point count and bitmap.
    auto* signalPreview = new IMvDistortionCurveEditor(
        build.plugin.curveEditor, previews ? &previews->curveSignal : nullptr,
        previews ? &previews->shaperSignal : nullptr, DistortionChain::kSignalPreviewPoints, 45,
        LoadBitmap(g, Bitmaps::kPreviewDisplay));
    drawArea->SetTooltipText("Distortion Curve Draw Area");
    signalPreview->SetTooltipText("Distortion Curve Signal Preview");
    // Only the draw area shows hover marks; the preview only mirrors the curve.
    drawArea->SetHoverMarksEnabled(true);
    signalPreview->SetHoverMarksEnabled(false);
    // Linking the two lets the draw area's edits reach the preview.
    drawArea->SetPartner(signalPreview);
    AddControl(build, drawArea);
    AddControl(build, signalPreview);
    return {drawArea, signalPreview};
}

IMvSkarnPresetMenu* AddTypeMenu(const SectionBuild& build, int x)
{
    // The menu tree is filled and then moved into the menu, which owns it from then on.
    auto tree = std::make_unique<DistortionTypeMenu>("Basic Section", 0);
    BuildDistortionTypeMenu(*tree);
    auto* menu = AddControl(build, new IMvSkarnPresetMenu(x, kMenuY, &build.styles.label,
                                                          LoadBitmap(build.graphics, Bitmaps::kNameDisplay),
                                                          kTransparent, build.plugin.distortionData, std::move(tree)));
    menu->SetTooltipText("Drop-Down Distortion Curve Selection");
    return menu;
}

IMvModeSwitch* AddStepButton(const SectionBuild& build, int x, int y, const BitmapRef& bitmap, int paramId, int states,
                             bool wrap, int direction)
{
    // Each button is bound to one parameter id and steps it by the given direction through the
    // given number of states, wrapping only when wrap is true.
    return AddControl(build, new IMvModeSwitch(x, y, LoadBitmap(build.graphics, bitmap), build.plugin.plugin, paramId,
                                               states, wrap, direction));
}

} // namespace

// The curve draw area and its signal preview with the distortion-type menu
// and its step buttons above; the distortion amount, mode, interpolation and
// restore controls between them; bit crush, sample-rate reduction and gate
// on the left; the dynamic shaper's amount, invert, mode, polarity and shape
// on the right. The feedback texts show their placeholders until the
// plug-in rewrites them.
void BuildDistortionSection(const SectionBuild& build)
{
    using namespace Param;
    IGraphics& g = build.graphics;
    const IText& label = build.styles.label;
    const IBitmap curveDisplay = LoadBitmap(g, Bitmaps::kCurveDisplay);
    const IBitmap previewDisplay = LoadBitmap(g, Bitmaps::kPreviewDisplay);
    // Centres the curve display on x = 297; the type menu and its buttons line up with this left
    // edge.
    const int areaX = kCentreX - curveDisplay.W / 2;
    // Placed 19 pixels left of half the preview width, 269 pixels below the preview's frame
    // height.
    const int previewTextX = previewDisplay.W / 2 - 19;
    const int previewTextY = previewDisplay.FrameHeight() + 269;
    EditorControls& stored = build.controls;

    const CurveDisplays displays = AddCurveDisplays(build, areaX);
    stored.CurveDrawArea = displays.drawArea;
    stored.CurveSignalPreview = displays.signalPreview;
    AddText(build,
            IRect(areaX + 7, curveDisplay.FrameHeight() + 269, areaX + 7 + 128,
                  curveDisplay.FrameHeight() + 269 + kTextHeight),
            label, "Distortion Curve");
    AddText(build, IRect(previewTextX, previewTextY, previewTextX + 129, previewTextY + kTextHeight), label,
            "Curve Preview");
    // Kept so the plug-in can replace the placeholder with the current interpolation.
    stored.InterpolationText =
        AddText(build, IRect(previewTextX, previewTextY + 15, previewTextX + 129, previewTextY + 15 + kTextHeight),
                label, "interpolation");
    stored.DistortionTypeMenuControl = AddTypeMenu(build, areaX);
    AddText(build, IRect(174, 355, 234, 371), label, "Amount");
    AddCaption(build, IRect(174, 410, 234, 426), kDistortion);
    AddText(build, IRect(34, 366, 94, 382), label, "BitCrash");
    stored.BitDepthText = AddText(build, IRect(34, 410, 94, 426), label, "64 bit");
    AddText(build, IRect(78, 366, 138, 382), label, "SmpRate");
    stored.SampleRateText = AddText(build, IRect(78, 410, 138, 426), label, "44100 Hz");
    AddText(build, IRect(122, 366, 182, 382), label, "Gate");
    stored.GateLevelText = AddText(build, IRect(122, 410, 182, 426), label, "-oo dB");

    AddSwitch(build, 47, 228, kDistortionOnOff, Bitmaps::kOnOffSwitch);
    AddKnob(build, 184, 370, kDistortion, Bitmaps::kSkarnKnob);
    // Previous and next sit just outside the curve display's edges and stop at the first and last
    // of the 42 types rather than wrapping.
    AddStepButton(build, areaX - 20, kMenuY, Bitmaps::kPrevButton, kDistortionType, kTypeStates, false,
                  IMvModeSwitch::kBackward);
    AddStepButton(build, areaX + curveDisplay.W, kMenuY, Bitmaps::kNextButton, kDistortionType, kTypeStates, false,
                  IMvModeSwitch::kForward);
    // The interpolation button wraps through its 3 states, and its tooltip is set on the returned
    // control.
    AddStepButton(build, 177, 289, Bitmaps::kInterpModeButton, kDistortionInterpMode, kInterpolationStates, true,
                  IMvModeSwitch::kForward)
        ->SetTooltipText("Distortion Curve Interpolation");
    AddSwitch(build, 177, 268, kDistortionLoudness, Bitmaps::kSkarnModeButton);
    // The restore button works on the same curve editor as the two curve views.
    AddControl(build,
               new IMvRestoreCurveButton(build.plugin.curveEditor, 177, 310, LoadBitmap(g, Bitmaps::kRestoreButton)))
        ->SetTooltipText("Restore Original Curve");
    AddKnob(build, 49, 380, kQuantization, Bitmaps::kBitCrushKnob);
    AddKnob(build, 93, 380, kSampleRate, Bitmaps::kSampleRateKnob);
    AddKnob(build, 137, 380, kGate, Bitmaps::kGateKnob);

    AddText(build, IRect(360, 355, 420, 371), label, "Amount");
    AddKnob(build, 370, 370, kDynShaper, Bitmaps::kSkarnKnob);
    AddCaption(build, IRect(360, 410, 420, 426), kDynShaper);
    AddSwitch(build, 369, 289, kDynShaperInvert, Bitmaps::kInvertButton);
    // The shaper mode wraps through 4 states, forward only.
    AddStepButton(build, 369, 268, Bitmaps::kModeButton, kDynShaperMode, kShaperModeStates, true,
                  IMvModeSwitch::kForward);
    AddSwitch(build, 369, 310, kDynShaperPosNegBoth, Bitmaps::kSignalPosNegBoth);
    AddText(build, IRect(419, 355, 479, 371), label, "Shape");
    AddKnob(build, 429, 370, kDynShaperType, Bitmaps::kShaperTypeKnob);
    stored.ShaperWaveformText = AddText(build, IRect(419, 410, 479, 426), label, "shape");
    // Uses the right-aligned style and sits one pixel right of the curve display's left edge.
    stored.ShaperModeText =
        AddText(build, IRect(areaX + 1, 389, areaX + 1 + 129, 389 + kTextHeight), build.styles.right, "shaper mode");
}

} // namespace Morvane
