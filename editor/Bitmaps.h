/*
 * Describes every image the editor shows as a constant record holding a resource id, a file path
 * and a vertical frame count, and declares the one loader that turns such a record into a
 * framework bitmap. Section builders and the editor shell pick a record from the Bitmaps namespace
 * and pass it, with the graphics context, to LoadBitmap. Nothing in the table is mutable, so
 * builders can read it in any order. Ids are grouped by kind of control: buttons in the 1000s,
 * displays in the 2000s, knobs in the 3000s, the slider at 4000 and 4001, a mode button and
 * switches in the 5000s, and window, About and badge images from 10002.
 */
#pragma once

#include "platform/igraphics/IBitmap.h"

// Only declared here, because the header uses IGraphics just as a reference parameter; the source
// file includes the full class.
class IGraphics;

namespace Morvane {

// A bitmap the editor shows: its resource id, its resource name and the
// number of frames stacked vertically in it.
struct BitmapRef {
    // The resource id passed to the loader along with the path; no two entries in this table share
    // an id.
    int id;
    // Path of the image file. Every entry stores a string literal, so the pointer stays valid for
    // the whole program.
    const char* name;
    // The image is cut into this many frames of equal height: a 2-frame image of height 80 gives
    // frames 40 high. A value of 1 means the whole image is a single picture.
    int frames;
};

// Loads (decoded once per process) the bitmap with its frame count.
IBitmap LoadBitmap(IGraphics& graphics, const BitmapRef& bitmap);

// Every bitmap that a control of the editor shows.
namespace Bitmaps {
// Most buttons carry two frames, one for each of their two states.
inline constexpr BitmapRef kBypassFxButton{1000, "resources/img/morvane/buttons/bypass_fx_button_84x60.png", 2};
// Five frames, one for each state of this button.
inline constexpr BitmapRef kChannelModeButton{1001, "resources/img/morvane/buttons/channel_mode_button.png", 5};
inline constexpr BitmapRef kFreezeScopeButton{1004, "resources/img/morvane/buttons/freeze_scope_button.png", 2};
// Three frames, one for each draw mode of the scope.
inline constexpr BitmapRef kScopeDrawModeButton{1005,
                                                "resources/img/morvane/buttons/hollow_half_filled_scope_button.png", 3};
inline constexpr BitmapRef kInputOnOff{1007, "resources/img/morvane/buttons/input_on_off.png", 2};
inline constexpr BitmapRef kInterpModeButton{1008, "resources/img/morvane/buttons/interp_mode_button.png", 2};
inline constexpr BitmapRef kInvertButton{1009, "resources/img/morvane/buttons/invert_button_48x40.png", 2};
inline constexpr BitmapRef kLimiterModeButton{1010, "resources/img/morvane/buttons/limiter_mode_button.png", 2};
inline constexpr BitmapRef kLoadButton{1012, "resources/img/morvane/buttons/load_on_off_48x40.png", 2};
inline constexpr BitmapRef kModeButton{1013, "resources/img/morvane/buttons/mode_button.png", 2};
inline constexpr BitmapRef kNextButton{1014, "resources/img/morvane/buttons/next_button.png", 2};
inline constexpr BitmapRef kOutputOnOff{1015, "resources/img/morvane/buttons/output_on_off.png", 2};
inline constexpr BitmapRef kOversamplingButton{1016, "resources/img/morvane/buttons/oversampling_button.png", 2};
// Three frames, one for each of its three states.
inline constexpr BitmapRef kSignalPosNegBoth{1018, "resources/img/morvane/buttons/signal_pos_neg_both_48x60.png", 3};
inline constexpr BitmapRef kPrevButton{1019, "resources/img/morvane/buttons/prev_button.png", 2};
inline constexpr BitmapRef kResetButton{1021, "resources/img/morvane/buttons/reset_on_off_48x40.png", 2};
inline constexpr BitmapRef kRestoreButton{1022, "resources/img/morvane/buttons/restore_on_off_48x40.png", 2};
inline constexpr BitmapRef kSaveButton{1024, "resources/img/morvane/buttons/save_on_off_48x40.png", 2};
inline constexpr BitmapRef kTabAboutButton{1025, "resources/img/morvane/buttons/tab_about_button.png", 2};
inline constexpr BitmapRef kTabPluginButton{1026, "resources/img/morvane/buttons/tab_plug_in_button.png", 2};
inline constexpr BitmapRef kTabScopeButton{1027, "resources/img/morvane/buttons/tab_scope_button.png", 2};
inline constexpr BitmapRef kOnOffSwitch{1028, "resources/img/morvane/switches/MV_on_off_20px.png", 2};
// Displays are single-frame images, drawn whole as a background for the text or graphics placed
// over them.
inline constexpr BitmapRef kCurveDisplay{2001, "resources/img/morvane/displays/skarn_curve_display.png", 1};
inline constexpr BitmapRef kPreviewDisplay{2002, "resources/img/morvane/displays/skarn_preview_display.png", 1};
inline constexpr BitmapRef kNameDisplay{2003, "resources/img/morvane/displays/skarn_name_display.png", 1};
inline constexpr BitmapRef kEqFreqDisplay{2005, "resources/img/morvane/displays/eq_freq_display.png", 1};
inline constexpr BitmapRef kFilterTypeDisplay{2006, "resources/img/morvane/displays/filter_type_display.png", 1};
inline constexpr BitmapRef kInfoDisplay{2007, "resources/img/morvane/displays/info_display.png", 1};
inline constexpr BitmapRef kPresetDisplay{2008, "resources/img/morvane/displays/preset_display_free.png", 1};
inline constexpr BitmapRef kWaveDisplay{2011, "resources/img/morvane/displays/wave_display.png", 1};
inline constexpr BitmapRef kZoomDisplay{2012, "resources/img/morvane/displays/zoom_display.png", 1};
// Continuous knobs use strips of 128 frames, and the knob's value selects one frame along the
// strip.
inline constexpr BitmapRef kFilterKnob{3001, "resources/img/morvane/knobs/MV_Filter_Knob_40px.png", 128};
inline constexpr BitmapRef kOffsetKnob{3002, "resources/img/morvane/knobs/MV_Offset_Knob_35px.png", 128};
inline constexpr BitmapRef kBitCrushKnob{3003, "resources/img/morvane/knobs/MV_Skarn_BitCrash_30px.png", 128};
inline constexpr BitmapRef kGateKnob{3004, "resources/img/morvane/knobs/MV_Skarn_Gate_30px.png", 128};
inline constexpr BitmapRef kSkarnKnob{3006, "resources/img/morvane/knobs/MV_Skarn_Knob_40px.png", 128};
inline constexpr BitmapRef kSampleRateKnob{3007, "resources/img/morvane/knobs/MV_Skarn_SmpRate_30px.png", 128};
inline constexpr BitmapRef kDryWetKnob{3008, "resources/img/morvane/knobs/MV_Dry_Wet_Knob_35px.png", 128};
inline constexpr BitmapRef kSweepKnob{3009, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", 128};
// Stepped knobs instead have one frame per step: three here and for the filter transition, ten and
// five for the two modulation knobs below.
inline constexpr BitmapRef kShaperTypeKnob{3010, "resources/img/morvane/knobs/MV_DynShaper_Type_3_states_40px.png", 3};
inline constexpr BitmapRef kEqHighKnob{3013, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", 128};
inline constexpr BitmapRef kEqLowKnob{3014, "resources/img/morvane/knobs/MV_EQ_Low_Knob_30px.png", 128};
inline constexpr BitmapRef kEqMidKnob{3015, "resources/img/morvane/knobs/MV_EQ_Mid_Knob_30px.png", 128};
inline constexpr BitmapRef kFilterDriveKnob{3016, "resources/img/morvane/knobs/MV_Filter_InputDrive_Knob_30px.png",
                                            128};
inline constexpr BitmapRef kFilterTransitionKnob{3017, "resources/img/morvane/knobs/MV_Filter_Transition_Knob_30px.png",
                                                 3};
inline constexpr BitmapRef kLimiterKnob{3022, "resources/img/morvane/knobs/MV_Limiter_Knob_35px.png", 128};
inline constexpr BitmapRef kModFx10StatesKnob{3023, "resources/img/morvane/knobs/MV_ModFx_10_states_30px.png", 10};
inline constexpr BitmapRef kModFxAmountKnob{3024, "resources/img/morvane/knobs/MV_ModFx_Amt_Knob_30px.png", 128};
inline constexpr BitmapRef kModFxKnob{3025, "resources/img/morvane/knobs/MV_ModFx_Knob_30px.png", 128};
inline constexpr BitmapRef kModFxWaveformKnob{3026, "resources/img/morvane/knobs/MV_ModFx_Waveform_Knob_30px.png", 5};
inline constexpr BitmapRef kPanKnob{3030, "resources/img/morvane/knobs/MV_Pan_Knob_35px.png", 128};
inline constexpr BitmapRef kResonanceKnob{3031, "resources/img/morvane/knobs/MV_Resonance_Knob_40px.png", 128};
inline constexpr BitmapRef kSaturationKnob{3032, "resources/img/morvane/knobs/MV_Saturation_Knob_35px.png", 128};
inline constexpr BitmapRef kVolumeKnob{3033, "resources/img/morvane/knobs/MV_Volume_Knob_50px.png", 128};
// The slider is made of two single-frame images, a background and a handle.
inline constexpr BitmapRef kSliderBackground{4000, "resources/img/morvane/slider_background.png", 1};
inline constexpr BitmapRef kSliderHandle{4001, "resources/img/morvane/slider_handle.png", 1};
// Three frames, one for each state of the distortion mode button.
inline constexpr BitmapRef kSkarnModeButton{5000, "resources/img/morvane/buttons/skarn_mode_button_3_states.png", 3};
// The switches have two frames each.
inline constexpr BitmapRef kMinusSwitch{5001, "resources/img/morvane/switches/minus_25px.png", 2};
inline constexpr BitmapRef kModeOnOffSwitch{5002, "resources/img/morvane/switches/mode_on_off_48px_40px.png", 2};
inline constexpr BitmapRef kPlusSwitch{5003, "resources/img/morvane/switches/plus_25px.png", 2};
// The remaining images belong to the About tab, the window and the badge, and each has one frame.
inline constexpr BitmapRef kTeamText{10002, "resources/img/morvane/MV_Team_Text_FREE.png", 1};
inline constexpr BitmapRef kUrlIcon{10003, "resources/img/morvane/MV_URL_icon.png", 1};
inline constexpr BitmapRef kMakerLogo{10004, "resources/img/morvane/Morvane_logo_txt_570x380.png", 1};
// EditorShell::Build inserts this image as the window background before it adds any control.
inline constexpr BitmapRef kWindowBackground{10005, "resources/img/morvane/GUI_background_FREE.png", 1};
inline constexpr BitmapRef kControlsBackground{10006, "resources/img/morvane/Controls_Background_FREE.png", 1};
inline constexpr BitmapRef kVst2Logo{10009, "resources/img/morvane/VST_Logo.png", 1};
inline constexpr BitmapRef kVst3Logo{10010, "resources/img/morvane/vst3_logo.png", 1};
// EditorShell::Build adds this at x 20, y 705, directly to the context and outside every tab list,
// so it shows on all three tabs.
inline constexpr BitmapRef kBadge64Bit{10011, "resources/img/morvane/x64.png", 1};
} // namespace Bitmaps

} // namespace Morvane
