/*
 * Checks the images compiled into the program against the editor's bitmap table. For each entry it
 * checks the id, name, PNG signature and decoded size, in table order, and it checks that
 * FindImage resolves every table id and no id just outside the ranges. Decode turns an entry into
 * packed RGBA through libpng's simplified API, DecodeId looks up an id and decodes it, and
 * FrameDifference compares two frames of a vertical strip. The pixel tests use these to require an
 * opaque window background, different bytes for two knobs that share a name, visibly different
 * neighbouring frames and transparent knob corners.
 */
#include "resources/EmbeddedImages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Morvane::Resources::AllImages;
using Morvane::Resources::EmbeddedImage;
using Morvane::Resources::FindImage;

// The editor's bitmap table. Frames 0: carried, shown by no control.
struct Row {
    // The id FindImage is asked for; the table lists ids in ascending order within each range, and
    // that order must match AllImages entry by entry.
    int id;
    const char* name;
    // Decoded pixel size, then the number of frames stacked vertically and the height of one;
    // frameHeight equals height / frames when frames is above 0.
    int width, height, frames, frameHeight;
};

constexpr const char* kNoName = "";

const Row kTable[] = {
    {1000, "resources/img/morvane/buttons/bypass_fx_button_84x60.png", 84, 60, 2, 30},
    {1001, "resources/img/morvane/buttons/channel_mode_button.png", 48, 100, 5, 20},
    {1002, "resources/img/morvane/buttons/clipper_mode_button.png", 48, 80, 0, 0},
    {1003, kNoName, 48, 40, 0, 0},
    {1004, "resources/img/morvane/buttons/freeze_scope_button.png", 84, 70, 2, 35},
    {1005, "resources/img/morvane/buttons/hollow_half_filled_scope_button.png", 64, 75, 3, 25},
    {1006, kNoName, 48, 60, 0, 0},
    {1007, "resources/img/morvane/buttons/input_on_off.png", 64, 50, 2, 25},
    {1008, "resources/img/morvane/buttons/interp_mode_button.png", 48, 40, 2, 20},
    {1009, "resources/img/morvane/buttons/invert_button_48x40.png", 48, 40, 2, 20},
    {1010, "resources/img/morvane/buttons/limiter_mode_button.png", 48, 40, 2, 20},
    {1011, kNoName, 48, 40, 0, 0},
    {1012, "resources/img/morvane/buttons/load_on_off_48x40.png", 48, 40, 2, 20},
    {1013, "resources/img/morvane/buttons/mode_button.png", 48, 40, 2, 20},
    {1014, "resources/img/morvane/buttons/next_button.png", 20, 40, 2, 20},
    {1015, "resources/img/morvane/buttons/output_on_off.png", 64, 50, 2, 25},
    {1016, "resources/img/morvane/buttons/oversampling_button.png", 48, 40, 2, 20},
    {1017, "resources/img/morvane/buttons/post_on_off.png", 48, 60, 0, 0},
    {1018, "resources/img/morvane/buttons/signal_pos_neg_both_48x60.png", 48, 60, 3, 20},
    {1019, "resources/img/morvane/buttons/prev_button.png", 20, 40, 2, 20},
    {1020, "resources/img/morvane/buttons/pre_on_off.png", 48, 60, 0, 0},
    {1021, "resources/img/morvane/buttons/reset_on_off_48x40.png", 48, 40, 2, 20},
    {1022, "resources/img/morvane/buttons/restore_on_off_48x40.png", 48, 40, 2, 20},
    {1023, "resources/img/morvane/buttons/sat_mode_button.png", 48, 60, 0, 0},
    {1024, "resources/img/morvane/buttons/save_on_off_48x40.png", 48, 40, 2, 20},
    {1025, "resources/img/morvane/buttons/tab_about_button.png", 80, 50, 2, 25},
    {1026, "resources/img/morvane/buttons/tab_plug_in_button.png", 80, 50, 2, 25},
    {1027, "resources/img/morvane/buttons/tab_scope_button.png", 80, 50, 2, 25},
    {1028, "resources/img/morvane/switches/MV_on_off_20px.png", 20, 40, 2, 20},
    {2000, kNoName, 460, 160, 0, 0},
    {2001, "resources/img/morvane/displays/skarn_curve_display.png", 140, 140, 1, 140},
    {2002, "resources/img/morvane/displays/skarn_preview_display.png", 131, 47, 1, 47},
    {2003, "resources/img/morvane/displays/skarn_name_display.png", 140, 20, 1, 20},
    {2004, "resources/img/morvane/displays/Dump-Expand_Display_31x20.png", 50, 40, 0, 0},
    {2005, "resources/img/morvane/displays/eq_freq_display.png", 226, 20, 1, 20},
    {2006, "resources/img/morvane/displays/filter_type_display.png", 62, 20, 1, 20},
    {2007, "resources/img/morvane/displays/info_display.png", 520, 60, 1, 60},
    {2008, "resources/img/morvane/displays/preset_display_free.png", 214, 20, 1, 20},
    {2009, kNoName, 204, 20, 0, 0},
    {2010, kNoName, 140, 20, 0, 0},
    {2011, "resources/img/morvane/displays/wave_display.png", 531, 210, 1, 210},
    {2012, "resources/img/morvane/displays/zoom_display.png", 110, 30, 1, 30},
    {3000, kNoName, 35, 4480, 0, 0},
    {3001, "resources/img/morvane/knobs/MV_Filter_Knob_40px.png", 40, 5120, 128, 40},
    {3002, "resources/img/morvane/knobs/MV_Offset_Knob_35px.png", 35, 4480, 128, 35},
    {3003, "resources/img/morvane/knobs/MV_Skarn_BitCrash_30px.png", 30, 3840, 128, 30},
    {3004, "resources/img/morvane/knobs/MV_Skarn_Gate_30px.png", 30, 3840, 128, 30},
    {3005, kNoName, 35, 4480, 0, 0},
    {3006, "resources/img/morvane/knobs/MV_Skarn_Knob_40px.png", 40, 5120, 128, 40},
    {3007, "resources/img/morvane/knobs/MV_Skarn_SmpRate_30px.png", 30, 3840, 128, 30},
    {3008, "resources/img/morvane/knobs/MV_Dry_Wet_Knob_35px.png", 35, 4480, 128, 35},
    {3009, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", 30, 3840, 128, 30},
    {3010, "resources/img/morvane/knobs/MV_DynShaper_Type_3_states_40px.png", 40, 120, 3, 40},
    {3011, kNoName, 35, 315, 0, 0},
    {3012, "resources/img/morvane/knobs/MV_DynShaper_Width_35px.png", 35, 4480, 0, 0},
    {3013, "resources/img/morvane/knobs/MV_DumpExp_Knob_30px.png", 30, 3840, 128, 30},
    {3014, "resources/img/morvane/knobs/MV_EQ_Low_Knob_30px.png", 30, 3840, 128, 30},
    {3015, "resources/img/morvane/knobs/MV_EQ_Mid_Knob_30px.png", 30, 3840, 128, 30},
    {3016, "resources/img/morvane/knobs/MV_Filter_InputDrive_Knob_30px.png", 30, 3840, 128, 30},
    {3017, "resources/img/morvane/knobs/MV_Filter_Transition_Knob_30px.png", 30, 90, 3, 30},
    {3018, kNoName, 35, 4480, 0, 0},
    {3019, kNoName, 30, 3840, 0, 0},
    {3020, kNoName, 30, 3840, 0, 0},
    {3021, kNoName, 30, 3840, 0, 0},
    {3022, "resources/img/morvane/knobs/MV_Limiter_Knob_35px.png", 35, 4480, 128, 35},
    {3023, "resources/img/morvane/knobs/MV_ModFx_10_states_30px.png", 30, 300, 10, 30},
    {3024, "resources/img/morvane/knobs/MV_ModFx_Amt_Knob_30px.png", 30, 3840, 128, 30},
    {3025, "resources/img/morvane/knobs/MV_ModFx_Knob_30px.png", 30, 3840, 128, 30},
    {3026, "resources/img/morvane/knobs/MV_ModFx_Waveform_Knob_30px.png", 30, 150, 5, 30},
    {3027, kNoName, 30, 210, 0, 0},
    {3028, kNoName, 30, 3840, 0, 0},
    {3029, kNoName, 30, 3840, 0, 0},
    {3030, "resources/img/morvane/knobs/MV_Pan_Knob_35px.png", 35, 4480, 128, 35},
    {3031, "resources/img/morvane/knobs/MV_Resonance_Knob_40px.png", 40, 5120, 128, 40},
    {3032, "resources/img/morvane/knobs/MV_Saturation_Knob_35px.png", 35, 4480, 128, 35},
    {3033, "resources/img/morvane/knobs/MV_Volume_Knob_50px.png", 50, 6400, 128, 50},
    {4000, "resources/img/morvane/slider_background.png", 104, 10, 1, 10},
    {4001, "resources/img/morvane/slider_handle.png", 17, 13, 1, 13},
    {5000, "resources/img/morvane/buttons/skarn_mode_button_3_states.png", 48, 60, 3, 20},
    {5001, "resources/img/morvane/switches/minus_25px.png", 25, 50, 2, 25},
    {5002, "resources/img/morvane/switches/mode_on_off_48px_40px.png", 48, 40, 2, 20},
    {5003, "resources/img/morvane/switches/plus_25px.png", 25, 50, 2, 25},
    {10000, kNoName, 90, 74, 0, 0},
    {10001, kNoName, 300, 51, 0, 0},
    {10002, "resources/img/morvane/MV_Team_Text_FREE.png", 408, 143, 1, 143},
    {10003, "resources/img/morvane/MV_URL_icon.png", 100, 100, 1, 100},
    {10004, "resources/img/morvane/Morvane_logo_txt_570x380.png", 570, 380, 1, 380},
    {10005, "resources/img/morvane/GUI_background_FREE.png", 580, 750, 1, 750},
    {10006, "resources/img/morvane/Controls_Background_FREE.png", 580, 670, 1, 670},
    {10007, kNoName, 580, 800, 0, 0},
    {10008, kNoName, 580, 720, 0, 0},
    {10009, "resources/img/morvane/VST_Logo.png", 125, 77, 1, 77},
    {10010, "resources/img/morvane/vst3_logo.png", 100, 64, 1, 64},
    {10011, "resources/img/morvane/x64.png", 110, 30, 1, 30},
};

// Decoded image as packed rows of four bytes per pixel, red, green, blue, alpha, with no padding
// between rows.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The row index is widened to size_t before multiplying, so the offset is computed in size_t;
    // for 580 x 750 the last pixel starts at byte (749 * 580 + 579) * 4.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Returns false when the data is not a readable PNG or decoding fails; out may then hold a size
// but no meaningful pixels.
bool Decode(const EmbeddedImage& image, Pixels& out)
{
    png_image png{};
    // The simplified API requires the version set and the rest zeroed before the header is read.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, image.data, image.size)) return false;
    // Set after the header is read, so any stored format is converted to 8-bit RGBA when the
    // pixels are read.
    png.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    // PNG_IMAGE_SIZE uses the format set above, so the buffer is width * height * 4 bytes,
    // matching a row stride of 0 in the read below.
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

// Records a test failure rather than aborting when the id is missing or does not decode, and then
// returns pixels with zero size.
Pixels DecodeId(int id)
{
    Pixels pixels;
    const EmbeddedImage* image = FindImage(id);
    EXPECT_NE(image, nullptr) << id;
    if (image) {
        EXPECT_TRUE(Decode(*image, pixels)) << id;
    }
    return pixels;
}

// Share of pixels whose colour or coverage differs clearly between two frames.
double FrameDifference(const Pixels& p, int frameHeight, int a, int b)
{
    // Counts a pixel as changed when any one of its four channels differs by more than 48, so
    // small anti-aliasing shifts do not count.
    int changed = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Frame a starts a * frameHeight rows down the strip; for a 40-pixel-high frame, frame
            // 2 begins at row 80.
            const std::uint8_t* pa = p.At(x, a * frameHeight + y);
            const std::uint8_t* pb = p.At(x, b * frameHeight + y);
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
            changed += d > 48 ? 1 : 0;
        }
    // A share of one frame's area; a 30 x 30 frame has 900 pixels.
    return static_cast<double>(changed) / (p.width * frameHeight);
}

TEST(EmbeddedImages, EveryImageOfTheTableIsEmbeddedWithItsIdNameSizeAndFrames)
{
    std::size_t count = 0;
    // AllImages reports its entry count through count, and the entries must come in the table's
    // order because they are compared index by index.
    const EmbeddedImage* all = AllImages(count);
    // A missing or extra entry stops the test here, before any index into kTable could run past
    // its end.
    ASSERT_EQ(count, std::size(kTable));
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = kTable[i];
        SCOPED_TRACE(row.id);
        const EmbeddedImage& image = all[i];
        EXPECT_EQ(image.id, row.id);
        ASSERT_NE(image.name, nullptr);
        EXPECT_STREQ(image.name, row.name);
        // At least the 8 signature bytes must be present before they are compared.
        ASSERT_GT(image.size, 8u);
        // The standard 8-byte PNG file signature.
        EXPECT_EQ(std::memcmp(image.data, "\x89PNG\r\n\x1a\n", 8), 0);
        Pixels pixels;
        ASSERT_TRUE(Decode(image, pixels));
        EXPECT_EQ(pixels.width, row.width);
        EXPECT_EQ(pixels.height, row.height);
        // Rows with 0 frames check only the overall size; for 3001, 5120 / 128 gives the expected
        // 40-row frame.
        if (row.frames > 0) {
            EXPECT_EQ(pixels.height % row.frames, 0);
            EXPECT_EQ(pixels.height / row.frames, row.frameHeight);
        }
    }
}

TEST(EmbeddedImages, FindImageFindsEveryIdAndNothingElse)
{
    for (const Row& row : kTable) {
        const EmbeddedImage* image = FindImage(row.id);
        ASSERT_NE(image, nullptr) << row.id;
        EXPECT_EQ(image->id, row.id);
    }
    // Each id lies just outside one of the table's ranges, such as 999 below 1000 and 1029 past
    // 1028, plus values far outside all of them.
    for (int id : {-1, 0, 999, 1029, 1999, 2013, 3034, 4002, 5004, 10012, 65536})
        EXPECT_EQ(FindImage(id), nullptr) << id;
}

TEST(EmbeddedImages, WindowBackgroundIsOpaque)
{
    // Id 10005 is the 580 x 750 window background in the table.
    const Pixels p = DecodeId(10005);
    // Checks the buffer holds exactly four bytes per pixel before At indexes it.
    ASSERT_EQ(p.rgba.size(), 580u * 750u * 4u);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ASSERT_EQ(p.At(x, y)[3], 255) << x << "," << y;
}

TEST(EmbeddedImages, HighAndSweepKnobsShareANameButNotTheImage)
{
    // In the table, 3013 and 3009 list the same file name.
    const EmbeddedImage* high = FindImage(3013);
    const EmbeddedImage* sweep = FindImage(3009);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(sweep, nullptr);
    EXPECT_STREQ(high->name, sweep->name);
    // Fails only when both the sizes and every byte match, so the two entries must be distinct
    // images.
    EXPECT_FALSE(high->size == sweep->size && std::memcmp(high->data, sweep->data, high->size) == 0);
}

// Switches and stepped knobs must show each state plainly; a knob must move
// from frame to frame, and stays transparent in its corners.
TEST(EmbeddedImages, EveryFrameOfAControlDiffersFromTheNext)
{
    for (const Row& row : kTable) {
        // Rows with 0 or 1 frames have no neighbouring frame to compare.
        if (row.frames < 2) continue;
        SCOPED_TRACE(row.id);
        const Pixels p = DecodeId(row.id);
        // Strips of more than 10 frames only need a small change per step. A 30 x 30 frame needs 2
        // changed pixels (over 1.8), and a 40 x 40 frame needs 4 (over 3.2). Strips with fewer
        // frames need more than 3% of the frame, over 27 of 900 pixels.
        const double least = row.frames > 10 ? 0.002 : 0.03;
        for (int f = 0; f + 1 < row.frames; ++f)
            EXPECT_GT(FrameDifference(p, row.frameHeight, f, f + 1), least) << "frames " << f << " and " << f + 1;
    }
}

TEST(EmbeddedImages, KnobFramesAreTransparentInTheirCorners)
{
    for (const Row& row : kTable) {
        // Only the 3000 range with at least two frames; in the table every such row has width
        // equal to frameHeight, so last bounds both x and y.
        if (row.id < 3000 || row.id >= 4000 || row.frames < 2) continue;
        SCOPED_TRACE(row.id);
        const Pixels p = DecodeId(row.id);
        // The last row and column inside a square frame, for example 39 in a 40-pixel knob.
        const int last = row.frameHeight - 1;
        for (int f = 0; f < row.frames; ++f) {
            const int top = f * row.frameHeight;
            // The four corner pixels of frame f, offset by top rows into the strip; each must have
            // an alpha of 0.
            for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
                ASSERT_EQ(p.At(x, top + y)[3], 0) << "frame " << f;
        }
    }
}

} // namespace
