/*
 * Builds the filter tab: the drive, cutoff, resonance and transition knobs, the on/off switch, the
 * balance fader, and for each of the two filters a next-type button and a type menu. Layout is
 * mostly fixed coordinates; the fader's length comes from the slider background bitmap. Cutoff,
 * transition and balance texts and both menus are stored in EditorControls for later updates, and
 * the two menus share the plug-in's filter data, told apart by the index 0 or 1.
 */
#include "editor/controls/IMvModeSwitch.h"
#include "editor/menus/IMvFilterUnitMenu.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"

namespace Morvane {

namespace {

// Both type buttons cycle through 10 filter types and wrap.
constexpr int kFilterTypes = 10;
constexpr int kFaderX = 110;
constexpr int kFaderY = 174;
constexpr IColor kTransparent(0, 0, 0, 0);

} // namespace

// Input drive, cutoff, resonance and transition knobs; the balance fader
// between the two filters; for each filter a next-type button and a type
// menu. Cutoff, transition and balance show their values in feedback texts
// that the plug-in rewrites.
void BuildFilterSection(const SectionBuild& build)
{
    using namespace Param;
    IGraphics& g = build.graphics;
    const IText& label = build.styles.label;
    // The track bitmap is loaded only for its width, which sets the fader's travel.
    const IBitmap track = LoadBitmap(g, Bitmaps::kSliderBackground);
    const IBitmap handle = LoadBitmap(g, Bitmaps::kSliderHandle);
    const IBitmap nextType = LoadBitmap(g, Bitmaps::kModeOnOffSwitch);
    const IBitmap menuFace = LoadBitmap(g, Bitmaps::kFilterTypeDisplay);
    ISkarnPlugin* plugin = build.plugin.plugin;

    AddText(build, IRect(45, 109, 105, 125), label, "In-Drive");
    AddText(build, IRect(105, 101, 165, 117), label, "Cutoff");
    AddText(build, IRect(160, 101, 220, 117), label, "Reso/BW");
    AddText(build, IRect(220, 109, 280, 125), label, "Transition");
    AddKnob(build, 60, 124, kFilterInputDrive, Bitmaps::kFilterDriveKnob);
    AddKnob(build, 115, 114, kFilterCutoff, Bitmaps::kFilterKnob);
    AddKnob(build, 170, 114, kFilterResonance, Bitmaps::kResonanceKnob);
    AddKnob(build, 235, 124, kFilterTransition, Bitmaps::kFilterTransitionKnob);
    AddSwitch(build, 47, 82, kFilterOnOff, Bitmaps::kOnOffSwitch);
    // The track picture is drawn one pixel below the fader's own position.
    AddBitmap(build, kFaderX, kFaderY + 1, Bitmaps::kSliderBackground);
    // The fader spans exactly the track's width and moves horizontally.
    AddControl(build, new IFaderControl(kFaderX, kFaderY, track.W, kFilterBalance, handle, EDirection::Horizontal));
    // The two buttons differ only in position and parameter, one for each filter's mode.
    AddControl(build,
               new IMvModeSwitch(51, 170, nextType, plugin, kFilterMode1, kFilterTypes, true, IMvModeSwitch::kForward));
    AddControl(build, new IMvModeSwitch(225, 170, nextType, plugin, kFilterMode2, kFilterTypes, true,
                                        IMvModeSwitch::kForward));
    AddCaption(build, IRect(45, 154, 105, 170), kFilterInputDrive);
    build.controls.CutoffText = AddText(build, IRect(105, 154, 165, 170), label, "cutoff");
    AddCaption(build, IRect(160, 154, 220, 170), kFilterResonance);
    build.controls.TransitionText = AddText(build, IRect(220, 154, 280, 170), label, "transition");
    build.controls.BalanceText = AddText(build, IRect(110, 194, 214, 210), label, "filter balance text");

    auto* menu1 =
        AddControl(build, new IMvFilterUnitMenu(44, 191, &label, menuFace, kTransparent, build.plugin.filters, 0));
    menu1->SetTooltipText("Filter 1 Type Selection");
    build.controls.Filter1TypeMenu = menu1;
    auto* menu2 =
        AddControl(build, new IMvFilterUnitMenu(218, 191, &label, menuFace, kTransparent, build.plugin.filters, 1));
    menu2->SetTooltipText("Filter 2 Type Selection");
    build.controls.Filter2TypeMenu = menu2;
}

} // namespace Morvane
