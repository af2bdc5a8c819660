#include "editor/controls/IMvHostInfoText.h"
#include "editor/controls/IMvMaxLevelText.h"
#include "editor/controls/IMvResetButton.h"
#include "editor/sections/SectionParts.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"

namespace Morvane {

namespace {

constexpr double kInitialSampleRate = 44100.0;
constexpr double kInitialTempo = 120.0;

} // namespace

// The strip above the tab buttons: host sample rate and tempo on the left,
// the maximum output level with its reset button on the right.
void BuildInfoDisplay(const SectionBuild& build)
{
    const IBitmap display = LoadBitmap(build.graphics, Bitmaps::kInfoDisplay);
    const int b = 290 - display.W / 2;

    AddBitmap(build, b, 625, Bitmaps::kInfoDisplay);
    auto* hostInfo = AddControl(
        build, new IMvHostInfoText(IRect(b + 20, 650, 570 - 260, 666), build.styles.hostInfo, build.plugin.plugin));
    hostInfo->SetInfo(kInitialSampleRate, kInitialTempo);
    build.controls.HostInfoTextControl = hostInfo;
    build.controls.MaxLevelTextControl = AddControl(
        build, new IMvMaxLevelText(IRect(665 - 260, 650, 815 - 260, 666), build.styles.maxLevel, build.plugin.plugin));
    auto* reset = AddControl(build, new IMvResetButton(b + 320, 647, LoadBitmap(build.graphics, Bitmaps::kResetButton),
                                                       build.plugin.plugin, build.plugin.curveEditor));
    reset->SetTooltipText("Reset Max Signal Level");
}

} // namespace Morvane
