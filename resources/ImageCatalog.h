/*
 * Lists every PNG compiled into the module exactly once, as an X-macro, and turns that list into a
 * constexpr array of ImageSpec rows. EmbeddedImages.cpp expands the same macro to embed each file
 * and build its runtime table, so all views share one row order. A compile-time check rejects a
 * catalogue whose ids do not strictly rise, or where a row with stacked frames has a height its
 * frame count does not divide. A second assertion fixes the number of rows.
 */
#pragma once

#include <cstddef>

// The editor's bitmap catalogue: one row per compiled-in PNG.
//
// X(id, name, file, width, height, frames)
//   name   the resource name the editor asks for; empty for images that no
//          control shows and that have no name of their own
//   file   the PNG below resources/img/morvane/
//   frames the number of vertically stacked frames; 0 where no control
//          defines one (the image is carried as a single picture)
//
// Ids 3009 and 3013 share one resource name but are different images, so each
// has its own file.
#define SKARN_IMAGE_CATALOG(X)                                                                                         \
    X(1000, "resources/img/morvane/buttons/bypass_fx_button_84x60.png", "buttons/bypass_fx_button_84x60.png", 84, 60,  \
      2)                                                                                                               \
    X(1001, "resources/img/morvane/buttons/channel_mode_button.png", "buttons/channel_mode_button.png", 48, 100, 5)    \
    X(1002, "resources/img/morvane/buttons/clipper_mode_button.png", "buttons/clipper_mode_button.png", 48, 80, 0)     \
    X(1003, "", "buttons/spare_1003.png", 48, 40, 0)                                                                   \
    X(1004, "resources/img/morvane/buttons/freeze_scope_button.png", "buttons/freeze_scope_button.png", 84, 70, 2)     \
    X(1005, "resources/img/morvane/buttons/hollow_half_filled_scope_button.png",                                       \
      "buttons/hollow_half_filled_scope_button.png", 64, 75, 3)                                                        \
    X(1006, "", "buttons/spare_1006.png", 48, 60, 0)                                                                   \
    X(1007, "resources/img/morvane/buttons/input_on_off.png", "buttons/input_on_off.png", 64, 50, 2)                   \
    X(1008, "resources/img/morvane/buttons/interp_mode_button.png", "buttons/interp_mode_button.png", 48, 40, 2)       \
    X(1009, "resources/img/morvane/buttons/invert_button_48x40.png", "buttons/invert_button_48x40.png", 48, 40, 2)     \
    X(1010, "resources/img/morvane/buttons/limiter_mode_button.png", "buttons/limiter_mode_button.png", 48, 40, 2)     \
    X(1011, "", "buttons/spare_1011.png", 48, 40, 0)                                                                   \
    X(1012, "resources/img/morvane/buttons/load_on_off_48x40.png", "buttons/load_on_off_48x40.png", 48, 40, 2)         \
    X(1013, "resources/img/morvane/buttons/mode_button.png", "buttons/mode_button.png", 48, 40, 2)                     \
    X(1014, "resources/img/morvane/buttons/next_button.png", "buttons/next_button.png", 20, 40, 2)                     \
    X(1015, "resources/img/morvane/buttons/output_on_off.png", "buttons/output_on_off.png", 64, 50, 2)                 \
    X(1016, "resources/img/morvane/buttons/oversampling_button.png", "buttons/oversampling_button.png", 48, 40, 2)     \
    X(1017, "resources/img/morvane/buttons/post_on_off.png", "buttons/post_on_off.png", 48, 60, 0)                     \
    X(1018, "resources/img/morvane/buttons/signal_pos_neg_both_48x60.png", "buttons/signal_pos_neg_both_48x60.png",    \
      48, 60, 3)                                                                                                       \
    X(1019, "resources/img/morvane/buttons/prev_button.png", "buttons/prev_button.png", 20, 40, 2)                     \
    X(1020, "resources/img/morvane/buttons/pre_on_off.png", "buttons/pre_on_off.png", 48, 60, 0)                       \
    X(1021, "resources/img/morvane/buttons/reset_on_off_48x40.png", "buttons/reset_on_off_48x40.png", 48, 40, 2)       \
    X(1022, "resources/img/morvane/buttons/restore_on_off_48x40.png", "buttons/restore_on_off_48x40.png", 48, 40, 2)   \
    X(1023, "resources/img/morvane/buttons/sat_mode_button.png", "buttons/sat_mode_button.png", 48, 60, 0)             \
    X(1024, "resources/img/morvane/buttons/save_on_off_48x40.png", "buttons/save_on_off_48x40.png", 48, 40, 2)         \
    X(1025, "resources/img/morvane/buttons/tab_about_button.png", "buttons/tab_about_button.png", 80, 50, 2)           \
    X(1026, "resources/img/morvane/buttons/tab_plug_in_button.png", "buttons/tab_plug_in_button.png", 80, 50, 2)       \
    X(1027, "resources/img/morvane/buttons/tab_scope_button.png", "buttons/tab_scope_button.png", 80, 50, 2)           \
    X(1028, "resources/img/morvane/switches/MV_on_off_20px.png", "switches/MV_on_off_20px.png", 20, 40, 2)             \
    X(2000, "", "displays/spare_2000.png", 460, 160, 0)                                                                \
    X(2001, "resources/img/morvane/displays/skarn_curve_display.png", "displays/skarn_curve_display.png", 140, 140, 1) \
    X(2002, "resources/img/morvane/displays/skarn_preview_display.png", "displays/skarn_preview_display.png", 131, 47, \
      1)                                                                                                               \
    X(2003, "resources/img/morvane/displays/skarn_name_display.png", "displays/skarn_name_display.png", 140, 20, 1)    \
    X(2004, "resources/img/morvane/displays/Dump-Expand_Display_31x20.png", "displays/Dump-Expand_Display_31x20.png",  \
      50, 40, 0)                                                                                                       \
    X(2005, "resources/img/morvane/displays/eq_freq_display.png", "displays/eq_freq_display.png", 226, 20, 1)          \
    X(2006, "resources/img/morvane/displays/filter_type_display.png", "displays/filter_type_display.png", 62, 20, 1)   \
    X(2007, "resources/img/morvane/displays/info_display.png", "displays/info_display.png", 520, 60, 1)                \
    X(2008, "resources/img/morvane/displays/preset_display_free.png", "displays/preset_display_free.png", 214, 20, 1)  \
    X(2009, "", "displays/spare_2009.png", 204, 20, 0)                                                                 \
    X(2010, "", "displays/spare_2010.png", 140, 20, 0)                                                                 \
    X(2011, "resources/img/morvane/displays/wave_display.png", "displays/wave_display.png", 531, 210, 1)               \
    X(2012, "resources/img/morvane/displays/zoom_display.png", "displays/zoom_display.png", 110, 30, 1)                \
    X(3000, "", "knobs/spare_3000.png", 35, 4480, 0)                                                                   \
    X(3001, "resources/img/morvane/knobs/MV_Filter_Knob_40px.png", "knobs/MV_Filter_Knob_40px.png", 40, 5120, 128)     \
    X(3002, "resources/img/morvane/knobs/MV_Offset_Knob_35px.png", "knobs/MV_Offset_Knob_35px.png", 35, 4480, 128)     \
    X(3003, "resources/img/morvane/knobs/MV_Skarn_BitCrash_30px.png", "knobs/MV_Skarn_BitCrash_30px.png", 30, 3840,    \
      128)                                                                                                             \
    X(3004, "resources/img/morvane/knobs/MV_Skarn_Gate_30px.png", "knobs/MV_Skarn_Gate_30px.png", 30, 3840, 128)       \
    X(3005, "", "knobs/spare_3005.png", 35, 4480, 0)                                                                   \
    X(3006, "resources/img/morvane/knobs/MV_Skarn_Knob_40px.png", "knobs/MV_Skarn_Knob_40px.png", 40, 5120, 128)       \
    X(3007, "resources/img/morvane/knobs/MV_Skarn_SmpRate_30px.png", "knobs/MV_Skarn_SmpRate_30px.png", 30, 3840, 128) \
    X(3008, "resources/img/morvane/knobs/MV_Dry_Wet_Knob_35px.png", "knobs/MV_Dry_Wet_Knob_35px.png", 35, 4480, 128)   \
    X(3009, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", "knobs/MV_DumpExp_Knob_30px.png", 30, 3840, 128)   \
    X(3010, "resources/img/morvane/knobs/MV_DynShaper_Type_3_states_40px.png",                                         \
      "knobs/MV_DynShaper_Type_3_states_40px.png", 40, 120, 3)                                                         \
    X(3011, "", "knobs/spare_3011.png", 35, 315, 0)                                                                    \
    X(3012, "resources/img/morvane/knobs/MV_DynShaper_Width_35px.png", "knobs/MV_DynShaper_Width_35px.png", 35, 4480,  \
      0)                                                                                                               \
    X(3013, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", "knobs/MV_EQ_High_Knob_30px.png", 30, 3840, 128)   \
    X(3014, "resources/img/morvane/knobs/MV_EQ_Low_Knob_30px.png", "knobs/MV_EQ_Low_Knob_30px.png", 30, 3840, 128)     \
    X(3015, "resources/img/morvane/knobs/MV_EQ_Mid_Knob_30px.png", "knobs/MV_EQ_Mid_Knob_30px.png", 30, 3840, 128)     \
    X(3016, "resources/img/morvane/knobs/MV_Filter_InputDrive_Knob_30px.png",                                          \
      "knobs/MV_Filter_InputDrive_Knob_30px.png", 30, 3840, 128)                                                       \
    X(3017, "resources/img/morvane/knobs/MV_Filter_Transition_Knob_30px.png",                                          \
      "knobs/MV_Filter_Transition_Knob_30px.png", 30, 90, 3)                                                           \
    X(3018, "", "knobs/spare_3018.png", 35, 4480, 0)                                                                   \
    X(3019, "", "knobs/spare_3019.png", 30, 3840, 0)                                                                   \
    X(3020, "", "knobs/spare_3020.png", 30, 3840, 0)                                                                   \
    X(3021, "", "knobs/spare_3021.png", 30, 3840, 0)                                                                   \
    X(3022, "resources/img/morvane/knobs/MV_Limiter_Knob_35px.png", "knobs/MV_Limiter_Knob_35px.png", 35, 4480, 128)   \
    X(3023, "resources/img/morvane/knobs/MV_ModFx_10_states_30px.png", "knobs/MV_ModFx_10_states_30px.png", 30, 300,   \
      10)                                                                                                              \
    X(3024, "resources/img/morvane/knobs/MV_ModFx_Amt_Knob_30px.png", "knobs/MV_ModFx_Amt_Knob_30px.png", 30, 3840,    \
      128)                                                                                                             \
    X(3025, "resources/img/morvane/knobs/MV_ModFx_Knob_30px.png", "knobs/MV_ModFx_Knob_30px.png", 30, 3840, 128)       \
    X(3026, "resources/img/morvane/knobs/MV_ModFx_Waveform_Knob_30px.png", "knobs/MV_ModFx_Waveform_Knob_30px.png",    \
      30, 150, 5)                                                                                                      \
    X(3027, "", "knobs/spare_3027.png", 30, 210, 0)                                                                    \
    X(3028, "", "knobs/spare_3028.png", 30, 3840, 0)                                                                   \
    X(3029, "", "knobs/spare_3029.png", 30, 3840, 0)                                                                   \
    X(3030, "resources/img/morvane/knobs/MV_Pan_Knob_35px.png", "knobs/MV_Pan_Knob_35px.png", 35, 4480, 128)           \
    X(3031, "resources/img/morvane/knobs/MV_Resonance_Knob_40px.png", "knobs/MV_Resonance_Knob_40px.png", 40, 5120,    \
      128)                                                                                                             \
    X(3032, "resources/img/morvane/knobs/MV_Saturation_Knob_35px.png", "knobs/MV_Saturation_Knob_35px.png", 35, 4480,  \
      128)                                                                                                             \
    X(3033, "resources/img/morvane/knobs/MV_Volume_Knob_50px.png", "knobs/MV_Volume_Knob_50px.png", 50, 6400, 128)     \
    X(4000, "resources/img/morvane/slider_background.png", "slider_background.png", 104, 10, 1)                        \
    X(4001, "resources/img/morvane/slider_handle.png", "slider_handle.png", 17, 13, 1)                                 \
    X(5000, "resources/img/morvane/buttons/skarn_mode_button_3_states.png", "buttons/skarn_mode_button_3_states.png",  \
      48, 60, 3)                                                                                                       \
    X(5001, "resources/img/morvane/switches/minus_25px.png", "switches/minus_25px.png", 25, 50, 2)                     \
    X(5002, "resources/img/morvane/switches/mode_on_off_48px_40px.png", "switches/mode_on_off_48px_40px.png", 48, 40,  \
      2)                                                                                                               \
    X(5003, "resources/img/morvane/switches/plus_25px.png", "switches/plus_25px.png", 25, 50, 2)                       \
    X(10000, "", "spare_10000.png", 90, 74, 0)                                                                         \
    X(10001, "", "spare_10001.png", 300, 51, 0)                                                                        \
    X(10002, "resources/img/morvane/MV_Team_Text_FREE.png", "MV_Team_Text_FREE.png", 408, 143, 1)                      \
    X(10003, "resources/img/morvane/MV_URL_icon.png", "MV_URL_icon.png", 100, 100, 1)                                  \
    X(10004, "resources/img/morvane/Morvane_logo_txt_570x380.png", "Morvane_logo_txt_570x380.png", 570, 380, 1)        \
    X(10005, "resources/img/morvane/GUI_background_FREE.png", "GUI_background_FREE.png", 580, 750, 1)                  \
    X(10006, "resources/img/morvane/Controls_Background_FREE.png", "Controls_Background_FREE.png", 580, 670, 1)        \
    X(10007, "", "spare_10007.png", 580, 800, 0)                                                                       \
    X(10008, "", "spare_10008.png", 580, 720, 0)                                                                       \
    X(10009, "resources/img/morvane/VST_Logo.png", "VST_Logo.png", 125, 77, 1)                                         \
    X(10010, "resources/img/morvane/vst3_logo.png", "vst3_logo.png", 100, 64, 1)                                       \
    X(10011, "resources/img/morvane/x64.png", "x64.png", 110, 30, 1)

namespace Morvane::Resources {

// Mirrors the six macro arguments in the same order, so a row macro can brace-initialize one
// ImageSpec per catalogue row.
struct ImageSpec {
    // Ids group by folder. Files under buttons/ and switches/ use the 1000s and 5000s, displays/
    // the 2000s and knobs/ the 3000s. Top-level files use the 4000s and 10000s.
    int id;
    // This is empty for spare rows. For most named rows it equals "resources/img/morvane/"
    // followed by file; id 3013 is the exception, since it carries the 3009 name with an EQ file.
    const char* name;
    // Joined to SKARN_IMAGE_ROOT with a slash, this gives the path the assembler includes, so each
    // file named here must exist there at build time.
    const char* file; // below resources/img/morvane/
    // This is the width of one frame and of the whole strip alike, since frames stack vertically
    // and only the height is divided.
    int width;
    // This is the whole strip's height. With frames above 0 each frame is height / frames: id 3001
    // gives 5120 / 128 = 40, a 40x40 frame, and id 1000 gives 60 / 2 = 30, an 84x30 frame.
    int height;
    // The counts in use are 0, 1, 2, 3, 5, 10 and 128. A 0 row skips the divisibility check, as id
    // 3012 (35x4480, with a name) does.
    int frames; // 0: no frame count defined, one picture
};

// Holds one entry per catalogue row, in catalogue order. Being inline constexpr, it is a single
// array shared by every file that includes this header and usable in constant expressions.
inline constexpr ImageSpec kImageCatalog[] = {
#define SKARN_IMAGE_SPEC_ROW(id, name, file, w, h, frames) {id, name, file, w, h, frames},
    SKARN_IMAGE_CATALOG(SKARN_IMAGE_SPEC_ROW)
#undef SKARN_IMAGE_SPEC_ROW
};

// The count is derived from the array, so adding a row raises it on its own; the assertion below
// then needs its number updated.
inline constexpr std::size_t kImageCount = sizeof(kImageCatalog) / sizeof(kImageCatalog[0]);

// This runs only at compile time through the static_assert and returns false at the first row that
// breaks a rule.
constexpr bool CatalogIsSortedAndConsistent()
{
    for (std::size_t i = 0; i < kImageCount; ++i) {
        const ImageSpec& s = kImageCatalog[i];
        // Each row is compared with its predecessor using >=, so a repeated id fails just as a
        // falling one does. The jump from 3033 to 4000 passes, since ids need only rise, not be
        // consecutive.
        if (i > 0 && kImageCatalog[i - 1].id >= s.id) return false;
        // Id 1001 passes with 100 % 5 = 0 (20-pixel frames), and id 1005 with 75 % 3 = 0. A
        // 90-pixel strip declared with 4 frames would fail, since 90 % 4 = 2.
        if (s.frames > 0 && s.height % s.frames != 0) return false;
    }
    // This is reached only when every row has passed both checks.
    return true;
}

// Lookups search by id, so the rows must stay sorted.
static_assert(CatalogIsSortedAndConsistent());
// This fixes the row count at 94: 29 rows in the 1000s, 13 in the 2000s, 34 in the 3000s, 2 in the
// 4000s, 4 in the 5000s and 12 in the 10000s. Adding or removing a row means changing this number
// too.
static_assert(kImageCount == 94);

} // namespace Morvane::Resources
