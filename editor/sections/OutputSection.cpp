/*
 * Lays out the output part of the plug-in tab: five knobs with labels and captions, then two
 * switches centred under the limiter and volume knobs. The four bitmaps are loaded first only to
 * measure their widths and frame heights for that centring; AddKnob and AddSwitch call LoadBitmap
 * again themselves. The limiter knob is the one control kept in build.controls.
 */
#include "editor/controls/IMvCaptionControl.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"

namespace Morvane {

namespace {

// Format arguments for IMvCaptionControl; their meaning lives in that control.
constexpr int kDecibels = 0;
constexpr int kPercent = 1;
constexpr int kCentred = 4;

} // namespace

// Pan, saturation, dry/wet, limiter threshold and output volume with labels
// and captions; the limiter-mode switch under the limiter knob and the
// Oversampling switch (greyed by the editor construction) under the volume.
void BuildOutputSection(const SectionBuild& build)
{
    using namespace Param;
    IGraphics& g = build.graphics;
    const IText& label = build.styles.label;
    const IBitmap volumeKnob = LoadBitmap(g, Bitmaps::kVolumeKnob);
    const IBitmap limiterKnob = LoadBitmap(g, Bitmaps::kLimiterKnob);
    const IBitmap limiterSwitch = LoadBitmap(g, Bitmaps::kLimiterModeButton);
    const IBitmap oversamplingSwitch = LoadBitmap(g, Bitmaps::kOversamplingButton);

    AddKnob(build, 270, 563, kPan, Bitmaps::kPanKnob);
    AddText(build, IRect(257, 549, 317, 565), label, "Pan");
    AddControl(build, new IMvCaptionControl(IRect(257, 598, 317, 614), kPan, label, kCentred));
    AddKnob(build, 320, 563, kSaturation, Bitmaps::kSaturationKnob);
    AddText(build, IRect(307, 549, 367, 565), label, "Out-Sat");
    AddControl(build, new IMvCaptionControl(IRect(307, 598, 367, 614), kSaturation, label, kPercent));
    AddKnob(build, 370, 563, kDryWet, Bitmaps::kDryWetKnob);
    AddText(build, IRect(357, 549, 417, 565), label, "Dry/Wet");
    AddControl(build, new IMvCaptionControl(IRect(357, 598, 417, 614), kDryWet, label, kPercent));
    build.controls.LimiterLevelKnob = AddKnob(build, 420, 563, kLimiterLevel, Bitmaps::kLimiterKnob);
    AddText(build, IRect(407, 533, 467, 549), label, "Limiter");
    AddText(build, IRect(407, 549, 467, 565), label, "Threshold");
    AddControl(build, new IMvCaptionControl(IRect(407, 598, 467, 614), kLimiterLevel, label, kDecibels));

    // Division truncates toward zero, as the layout's switch positions do.
    AddSwitch(build, 470 + (volumeKnob.W - oversamplingSwitch.W) / 2, 565 + volumeKnob.FrameHeight(), kOversampling,
              Bitmaps::kOversamplingButton);
    // Centred under the limiter knob with integer halves: a knob 40 wide and a switch 25 wide give
    // 420 + 15 / 2 = 427, and the y is 580 plus one knob frame's height, below the knob drawn at
    // 563.
    AddSwitch(build, 420 + (limiterKnob.W - limiterSwitch.W) / 2, 580 + limiterKnob.FrameHeight(), kLimiterMode,
              Bitmaps::kLimiterModeButton);
    // Placed at 548 rather than the row's 563; the oversampling switch above takes its y as 565
    // plus this knob's frame height.
    AddKnob(build, 470, 548, kVolume, Bitmaps::kVolumeKnob);
    AddText(build, IRect(465, 533, 525, 549), label, "Out-Vol");
    AddControl(build, new IMvCaptionControl(IRect(465, 598, 525, 614), kVolume, label, kDecibels));
}

} // namespace Morvane
