/*
 * Builds the program bar. The previous and next buttons flank the menu face, whose left edge is
 * kMenuX and whose width comes from its bitmap. The load and save file buttons share one extension
 * list, chosen by the module format. The buttons and menu get the plug-in and its file and
 * preset-name services from build.plugin, and the menu is added last.
 */
#include "editor/controls/IMvFileSelector.h"
#include "editor/controls/IMvPresetSwitch.h"
#include "editor/menus/IMvPresetMenu.h"
#include "editor/sections/SectionParts.h"
#include "parameters/ParameterTable.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"

namespace Morvane {

namespace {

// Left edge of the menu face; the previous button ends there and the next button starts at kMenuX
// plus the face's width.
constexpr int kMenuX = 61;
constexpr int kTopRow = 436;
constexpr int kButtonRow = 464;
constexpr IColor kTransparent(0, 0, 0, 0);

// The VST 2 module also loads and saves .fxp program files.
const char* ProgramFileExtensions(ModuleFormat format)
{
    return format == ModuleFormat::Vst2 ? IMvFileSelector::kProgramAndFxpExtensions
                                        : IMvFileSelector::kProgramExtensions;
}

} // namespace

// The program menu with the previous and next buttons beside it, the bypass
// switch, and the program file load and save buttons below.
void BuildPresetBar(const SectionBuild& build)
{
    IGraphics& g = build.graphics;
    const IBitmap menuFace = LoadBitmap(g, Bitmaps::kPresetDisplay);
    const IBitmap previous = LoadBitmap(g, Bitmaps::kPrevButton);
    const IBitmap next = LoadBitmap(g, Bitmaps::kNextButton);
    const IBitmap load = LoadBitmap(g, Bitmaps::kLoadButton);
    const IBitmap save = LoadBitmap(g, Bitmaps::kSaveButton);
    const char* extensions = ProgramFileExtensions(build.plugin.format);

    // With a previous button 20 wide, the button spans x 41 ... 60 and ends where the menu starts.
    AddControl(build, new IMvPresetSwitch(kMenuX - previous.W, kTopRow, previous, build.plugin.plugin,
                                          IMvPresetSwitch::kPrevious));
    AddControl(build,
               new IMvPresetSwitch(kMenuX + menuFace.W, kTopRow, next, build.plugin.plugin, IMvPresetSwitch::kNext));
    // Button x values are written as a position less 20: 219 here, 41 and 91 for load and save.
    AddSwitch(build, 239 - 20, 459, Param::kBypassFX, Bitmaps::kBypassFxButton);
    auto* loadButton = AddControl(
        build, new IMvFileSelector(kMenuX - 20, kButtonRow, load, EFileAction::Open, extensions, build.plugin.files));
    loadButton->SetTooltipText("Program Load Button");
    auto* saveButton = AddControl(
        build, new IMvFileSelector(111 - 20, kButtonRow, save, EFileAction::Save, extensions, build.plugin.files));
    saveButton->SetTooltipText("Program Save Button");
    auto* menu = AddControl(build, new IMvPresetMenu(kMenuX, kTopRow, &build.styles.label, menuFace, kTransparent,
                                                     build.plugin.presetNames, build.plugin.plugin));
    menu->SetTooltipText("Drop-Down Factory Preset Selection");
}

} // namespace Morvane
