/*
 * Tests bitmap loading and drawing in IGraphics. Resources are looked up by id in an installed
 * image table, and the name only has to end in .png. Decoded pixels are shared through a
 * process-wide cache whose decodes ImageDecodeCount counts. Most tests use GraphicsFixture's table
 * and read back surface pixels, where opaque black marks places nothing drew to. The last two
 * tests switch to the module's embedded table, then restore an empty table and cache, since both
 * outlive the test.
 */
#include "GraphicsFixture.h"
#include "WaitUntil.h"

#include "platform/igraphics/IBitmapControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <thread>

using namespace Morvane::Testing;

namespace {

class BitmapsTest : public GraphicsFixture {
protected:
    // The grey level that FrameStripPng gives frame k is 10 + k.
    int FrameDrawnAt(int x, int y) { return Red(graphics.PixelAt(x, y)) - 10; }
};

TEST_F(BitmapsTest, NameMustEndInPngInAnyCase)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // Even with id 1 present, a name fails unless ".png" in some case ends it exactly. A trailing
    // space, another extension, a bare "png" with no dot, and null are all rejected.
    for (const Case& c :
         {Case{"strip5.png", true}, Case{"resources/img/x.PNG", true}, Case{"a.Png", true}, Case{"strip5.jpg", false},
          Case{"png", false}, Case{"strip5.png ", false}, Case{nullptr, false}}) {
        EXPECT_EQ(graphics.LoadResourceBitmap(1, c.name, 5).Valid(), c.valid) << (c.name ? c.name : "null");
    }
}

TEST_F(BitmapsTest, BitmapIsFoundByIdAloneAndKeepsTheRequestedFrameCount)
{
    // The name differs from the installed one, but the id alone finds the image.
    const IBitmap a = graphics.LoadResourceBitmap(1, "any/other/name.png", 5);
    const IBitmap b = graphics.LoadResourceBitmap(1, "strip5.png", 2);
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(a.W, 20);
    // H is the full image height: 5 frames of 10 rows.
    EXPECT_EQ(a.H, 50);
    EXPECT_EQ(a.N, 5);
    EXPECT_EQ(a.FrameHeight(), 10);
    EXPECT_EQ(b.N, 2);
    // Frame height is H divided by the requested frame count, so asking for 2 frames gives 50 / 2
    // = 25.
    EXPECT_EQ(b.FrameHeight(), 25);
    // An unknown id gives an invalid bitmap rather than an error.
    EXPECT_FALSE(graphics.LoadResourceBitmap(999, "missing.png").Valid());
}

TEST_F(BitmapsTest, EachIdIsDecodedOncePerProcessEvenUnderConcurrentRequests)
{
    const int before = Morvane::ImageDecodeCount();
    std::vector<std::thread> threads;
    std::vector<const void*> seen(8);
    // Eight threads race to load id 2. The test expects a single decode and the same pixel pointer
    // in every thread.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { seen[static_cast<std::size_t>(t)] = Morvane::LoadCachedImage(2).get(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 1);
    for (const void* p : seen) EXPECT_EQ(p, seen[0]);
    // A second IGraphics shares the process-wide cache, so loading the knob again decodes nothing.
    IGraphics second(&host, 580, 750, 25);
    EXPECT_EQ(second.LoadResourceBitmap(2, "knob.png", 128).image.get(), seen[0]);
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 1);
}

TEST_F(BitmapsTest, BrokenImagesGiveEmptyBitmapsThatDrawNothing)
{
    TestImageTable broken;
    std::vector<unsigned char> png = FrameStripPng(4, 4, 1);
    // Cutting a valid PNG in half and filling 100 bytes with one repeated value give two
    // undecodable resources.
    png.resize(png.size() / 2);
    broken.Add(7, "cut.png", png);
    broken.Add(8, "garbage.png", std::vector<unsigned char>(100, 0x42));
    broken.Install();
    for (int id : {7, 8}) {
        const IBitmap bitmap = graphics.LoadResourceBitmap(id, "x.png", 2);
        EXPECT_FALSE(bitmap.Valid());
        // Controls built from invalid bitmaps are still added, to show that drawing them leaves
        // the surface black.
        auto* control = new IBitmapControl(0, 0, bitmap);
        graphics.AddControl(control);
    }
    driver.Tick();
    EXPECT_EQ(graphics.PixelAt(0, 0), 0xFF000000u);
}

TEST_F(BitmapsTest, FrameIsNearestToTheValueAndClampedIntoTheStrip)
{
    const IBitmap strip = graphics.LoadResourceBitmap(1, "strip5.png", 5);
    struct Case {
        double value;
        int frame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The frame is value × (N − 1) rounded to nearest, with halves rounding up. So 0.124 × 4 =
    // 0.496 gives 0 and 0.125 × 4 = 0.5 gives 1. Values above 1 clamp to 4, and negative values
    // and NaN give 0.
    for (const Case& c : {Case{0.0, 0}, Case{0.124, 0}, Case{0.125, 1}, Case{0.5, 2}, Case{0.874, 3}, Case{0.875, 4},
                          Case{1.0, 4}, Case{1.7, 4}, Case{1e300, 4}, Case{-0.2, 0}, Case{nan, 0}})
        EXPECT_EQ(strip.FrameForValue(c.value), c.frame) << c.value;
    // Two frames drawn for a parameter with steps of 0.25: 0.25 shows the first, 0.5 and 0.75 the second.
    const IBitmap two = graphics.LoadResourceBitmap(5, "switch.png", 2);
    // With two frames, 0.25 × 1 = 0.25 rounds down to 0 while 0.5 rounds up to 1.
    EXPECT_EQ(two.FrameForValue(0.25), 0);
    EXPECT_EQ(two.FrameForValue(0.5), 1);
    EXPECT_EQ(two.FrameForValue(0.75), 1);
    // More frames asked for than the image has rows: frames of one row each.
    const IBitmap many = graphics.LoadResourceBitmap(5, "switch.png", 1000);
    // The two-frame strip is 40 rows tall, so a request for 1000 frames is bounded to 40 frames of
    // one row, and a value of 1 picks the last row.
    EXPECT_EQ(many.Frames(), 40);
    EXPECT_EQ(many.FrameForValue(1.0), 39);
}

TEST_F(BitmapsTest, ControlsDrawTheFrameOfTheirValue)
{
    auto* control = new IBitmapControl(10, 20, graphics.LoadResourceBitmap(1, "strip5.png", 5));
    graphics.AddControl(control);
    // The control covers one frame: 20 wide and 10 high from (10, 20).
    EXPECT_EQ(control->Rect(), IRect(10, 20, 30, 30));
    for (int frame = 0; frame < 5; ++frame) {
        // frame / 4 lands exactly on each frame: 0, 0.25, 0.5, 0.75, 1.
        control->SetValue(frame / 4.0);
        // Marking the control dirty is what makes the next Tick redraw it.
        control->MarkDirty(false);
        driver.Tick();
        EXPECT_EQ(FrameDrawnAt(10, 20), frame);
        EXPECT_EQ(FrameDrawnAt(29, 29), frame);
        EXPECT_EQ(graphics.PixelAt(30, 29), 0xFF000000u); // nothing beyond one frame
        EXPECT_EQ(graphics.PixelAt(10, 30), 0xFF000000u);
    }
}

TEST_F(BitmapsTest, AFrameBeyondTheStripDrawsTheLastFrame)
{
    const IBitmap strip = graphics.LoadResourceBitmap(1, "strip5.png", 5);
    graphics.Redraw();
    // Frame 77 clamps to the last frame, 4, and -5 to the first.
    graphics.DrawBitmapFrame(strip, IRect(0, 0, 20, 10), 77);
    graphics.DrawBitmapFrame(strip, IRect(40, 0, 60, 10), -5);
    // Rows 45 to 49 of the 50-row image are frame 4, so row 4 at x = 80 reads 4 and row 5 is left
    // untouched.
    graphics.DrawBitmap(strip, IRect(80, 0, 100, 30), 0, 45); // only the 5 rows left in the image
    EXPECT_EQ(FrameDrawnAt(0, 0), 4);
    EXPECT_EQ(FrameDrawnAt(40, 0), 0);
    EXPECT_EQ(FrameDrawnAt(80, 4), 4);
    EXPECT_EQ(graphics.PixelAt(80, 5), 0xFF000000u);
}

TEST_F(BitmapsTest, GreyedControlsDrawAtAQuarterWeight)
{
    // Adding and installing again extends the fixture's table during the test.
    static const auto white = EncodePng(10, 10, [](int, int) { return 0xFFFFFFFFu; });
    images.Add(6, "white.png", white);
    images.Install();
    graphics.InsertBackground(graphics.LoadResourceBitmap(4, "background.png"));
    auto* normal = new IBitmapControl(0, 0, graphics.LoadResourceBitmap(6, "white.png"));
    auto* greyed = new ISwitchControl(20, 0, 1, graphics.LoadResourceBitmap(6, "white.png"));
    graphics.AddControl(normal);
    graphics.AddControl(greyed);
    greyed->SetGrayed(true);
    driver.Tick();
    EXPECT_EQ(Red(graphics.PixelAt(5, 5)), 255);
    // A greyed control is blended at weight 0.25 over the grey-40 background: 40 × 0.75 + 255 ×
    // 0.25 ≈ 93.75.
    EXPECT_NEAR(Red(graphics.PixelAt(25, 5)), 40 * 0.75 + 255 * 0.25, 1.0);
    EXPECT_EQ(greyed->DrawBlend().weight, 0.25);
    greyed->SetGrayed(false);
    driver.Tick();
    // Clearing the greyed state restores a full-weight draw.
    EXPECT_EQ(Red(graphics.PixelAt(25, 5)), 255);
}

TEST_F(BitmapsTest, BackgroundIsCopiedNotBlended)
{
    static const auto halfClear = EncodePng(580, 750, [](int, int) { return 0x80FF0000u; });
    images.Add(9, "clear.png", halfClear);
    images.Install();
    // InsertBackground reports the index it placed the background at.
    EXPECT_EQ(graphics.InsertBackground(graphics.LoadResourceBitmap(9, "clear.png")), 0);
    driver.Tick();
    const std::uint32_t p = graphics.PixelAt(100, 100);
    // The alpha stays at 0x80 instead of being composited into an opaque pixel. The premultiplied
    // red equals that alpha, showing the pixel was copied.
    EXPECT_EQ(p >> 24, 0x80u);
    EXPECT_EQ(Red(p), 0x80);
}

TEST_F(BitmapsTest, InsertBackgroundPutsTheBackgroundFirst)
{
    auto* knob = new IBitmapControl(0, 0, graphics.LoadResourceBitmap(1, "strip5.png", 5));
    graphics.AddControl(knob);
    // Inserting after a control was added moves that control to index 1.
    graphics.InsertBackground(graphics.LoadResourceBitmap(4, "background.png"));
    EXPECT_EQ(graphics.NControls(), 2);
    EXPECT_EQ(graphics.GetControl(1), knob);
    EXPECT_EQ(graphics.GetControl(0)->Rect(), IRect(0, 0, 580, 750));
    // The background control spans the whole surface and is tied to no parameter.
    EXPECT_EQ(graphics.GetControl(0)->ParamIdx(), -1);
    driver.Tick();
    // The knob at value 0 draws frame 0 on top of the background.
    EXPECT_EQ(FrameDrawnAt(5, 5), 0);
    EXPECT_EQ(Red(graphics.PixelAt(100, 100)), 40);
}

TEST_F(BitmapsTest, AFreshBitmapKnowsItsSizeBeforeItsPixelsAreDecodedAndDrawsThemExactly)
{
    // Alpha and red vary across the image, so any blending or resampling on the way to the surface
    // would alter some pixels.
    static const auto png = EncodePng(24, 16, [](int x, int y) {
        return static_cast<std::uint32_t>(x * 10 + 15) << 24 | static_cast<std::uint32_t>(y * 15) << 16 | 0x8040u;
    });
    images.Add(11, "shaded.png", png);
    images.Install();
    const int before = Morvane::ImageDecodeCount();
    const IBitmap bitmap = graphics.LoadResourceBitmap(11, "shaded.png", 2);
    ASSERT_TRUE(bitmap.Valid());
    EXPECT_EQ(bitmap.W, 24);
    EXPECT_EQ(bitmap.H, 16);
    EXPECT_EQ(bitmap.FrameHeight(), 8);
    // Loading reads only what it needs for the size. No pixels are decoded until the first draw.
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 0);

    graphics.Redraw();
    const IBlend copy = IBlend::Copy();
    // A copy blend puts pixels down unchanged, so the surface can be compared with the decoder's
    // own output. Both draws share one decode.
    graphics.DrawBitmap(bitmap, IRect(0, 0, 24, 16), 0, 0, &copy);
    // Frame 1 is rows 8 to 15, drawn at (100, 0); it is compared below against source rows y ≥ 8.
    graphics.DrawBitmapFrame(bitmap, IRect(100, 0, 124, 8), 1, &copy);
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 1);
    const auto expected = Morvane::DecodePng(png.data(), png.size());
    ASSERT_TRUE(expected);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(graphics.PixelAt(x, y), expected->Pixel(x, y)) << x << "," << y;
            if (y >= 8) {
                EXPECT_EQ(graphics.PixelAt(100 + x, y - 8), expected->Pixel(x, y)) << x << "," << y;
            }
        }
    graphics.LoadResourceBitmap(11, "shaded.png");
    graphics.DrawBitmap(bitmap, IRect(0, 0, 24, 16), 0, 0);
    // Reloading the id and drawing again reuse the cached pixels.
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 1);
}

// A damaged image whose header is sound keeps its size for layout but draws
// nothing, and a background like it does not stop the surface being cleared.
TEST_F(BitmapsTest, AnImageWhosePixelsDoNotDecodeDrawsNothing)
{
    static const auto png = [] {
        auto bytes = EncodePng(580, 750, [](int, int) { return 0xFFFFFFFFu; });
        // The search range excludes the literal's terminating zero. The loop then flips bits in up
        // to 16 bytes after the chunk tag, leaving everything before it intact.
        const auto idat = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
        for (auto p = idat + 4; p < idat + 20 && p < bytes.end(); ++p) *p ^= 0x5A;
        return bytes;
    }();
    images.Add(12, "damaged.png", png);
    images.Install();
    const IBitmap bitmap = graphics.LoadResourceBitmap(12, "damaged.png");
    // The size comes from the intact header, so the bitmap is valid even though its pixels cannot
    // be decoded.
    EXPECT_TRUE(bitmap.Valid());
    EXPECT_EQ(bitmap.W, 580);
    EXPECT_EQ(bitmap.H, 750);
    graphics.InsertBackground(bitmap);
    graphics.AddControl(new IBitmapControl(0, 0, bitmap));
    driver.Tick();
    // Both corners stay black: the surface was cleared, and neither the background nor the control
    // drew.
    EXPECT_EQ(graphics.PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(graphics.PixelAt(579, 749), 0xFF000000u);
    // A failed decode is not cached, so the cache lookup yields nothing.
    EXPECT_FALSE(Morvane::LoadCachedImage(12));
}

// Once the module's table is handed over its images are the default source.
TEST(EmbeddedBitmapsTest, TheModulesImagesLoadByIdWithTheirFrames)
{
    // From here the module's embedded table is the image source for every IGraphics in the
    // process.
    Morvane::Testing::UseModuleImages();
    // No host is needed just to load bitmaps.
    IGraphics graphics(nullptr, 580, 750, 25);
    struct Case {
        int id;
        int frames, width, frameHeight;
    };
    for (const Case& c :
         {Case{10005, 1, 580, 750}, Case{3033, 128, 50, 50}, Case{1001, 5, 48, 20}, Case{4001, 1, 17, 13}}) {
        // The name is ignored and only the id selects the image.
        const IBitmap bitmap = graphics.LoadResourceBitmap(c.id, "resources/img/morvane/any.png", c.frames);
        ASSERT_TRUE(bitmap.Valid()) << c.id;
        EXPECT_EQ(bitmap.W, c.width) << c.id;
        EXPECT_EQ(bitmap.FrameHeight(), c.frameHeight) << c.id;
    }
    // Preloading reports 94 images, the same number of decodes the next test counts for the whole
    // table.
    EXPECT_EQ(Morvane::PreloadAllImages(4), 94);
    // The table and cache are process-wide, so they are emptied for the tests that follow.
    Morvane::SetImageTable(nullptr, 0);
    Morvane::ClearImageCache();
}

// A prefetch decodes the whole table in the background, each image once, and
// later prefetches find nothing left to do.
TEST(EmbeddedBitmapsTest, APrefetchDecodesEveryImageOnceInTheBackground)
{
    Morvane::Testing::UseModuleImages();
    // Clearing the cache makes every image decode again and show in the count.
    Morvane::ClearImageCache();
    const int before = Morvane::ImageDecodeCount();
    {
        // The prefetch runs while this scope is open, and the test waits until the decode count
        // rises by 94.
        Morvane::ImagePrefetch prefetch(3);
        SkarnTest::WaitUntil([&] { return Morvane::ImageDecodeCount() - before >= 94; });
    }
    // Exactly 94 decodes means no image was decoded twice.
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 94);
    {
        // With every image cached, a second prefetch has nothing to decode.
        Morvane::ImagePrefetch again(3);
    }
    // Preloading still reports 94 images, but the unchanged decode count shows none of them was
    // decoded again.
    EXPECT_EQ(Morvane::PreloadAllImages(2), 94);
    EXPECT_EQ(Morvane::ImageDecodeCount() - before, 94);
    Morvane::SetImageTable(nullptr, 0);
    Morvane::ClearImageCache();
}

} // namespace
