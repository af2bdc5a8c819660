/*
 * Builds the input stage: volume, DC offset and saturation knobs, each with a text label above and
 * an IMvCaptionControl below, plus the channel-mode switch under the volume knob. The captions
 * pick their formats by kDecibels, kBipolar and kPercent. Only the mode switch is stored in
 * EditorControls.
 */
#include "editor/controls/IMvCaptionControl.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"

namespace Morvane {

namespace {

constexpr int kDecibels = 0;
constexpr int kPercent = 1;
constexpr int kBipolar = 7;

} // namespace

// Volume, DC offset and saturation of the input stage, each with its label
// above and its caption below, and the channel-mode switch under the volume
// knob.
void BuildInputSection(const SectionBuild& build)
{
    using namespace Param;
    const IText& label = build.styles.label;
    const IBitmap volumeKnob = LoadBitmap(build.graphics, Bitmaps::kVolumeKnob);
    const IBitmap modeSwitch = LoadBitmap(build.graphics, Bitmaps::kChannelModeButton);

    AddText(build, IRect(55, 533, 115, 549), label, "In-Vol");
    AddKnob(build, 60, 548, kInputVolume, Bitmaps::kVolumeKnob);
    // Each caption is bound to the same parameter as the knob above it.
    AddControl(build, new IMvCaptionControl(IRect(55, 598, 115, 614), kInputVolume, label, kDecibels));
    AddText(build, IRect(112, 549, 172, 565), label, "DC-Offset");
    AddKnob(build, 125, 563, kInputDCOffset, Bitmaps::kOffsetKnob);
    AddControl(build, new IMvCaptionControl(IRect(112, 598, 172, 614), kInputDCOffset, label, kBipolar));
    AddText(build, IRect(162, 549, 222, 565), label, "In-Sat");
    AddKnob(build, 175, 563, kInputSaturation, Bitmaps::kSaturationKnob);
    AddControl(build, new IMvCaptionControl(IRect(162, 598, 222, 614), kInputSaturation, label, kPercent));

    // Placed horizontally by the knob's x of 60 and the widths of knob and switch.
    const int switchX = CentredX(60, volumeKnob.W, modeSwitch.W);
    // Vertically, the switch sits one knob frame height below y = 565.
    const int switchY = 565 + volumeKnob.FrameHeight();
    build.controls.InputModeSwitch = AddSwitch(build, switchX, switchY, kInputMode, Bitmaps::kChannelModeButton);
}

} // namespace Morvane
