/*
 * Turns test calls into the graphics context's own input handlers and steps its timer by hand.
 * Popup menus are driven by asking the context for item and level rectangles and pointing at their
 * centres. Golden-image comparison decodes a PNG, compares the surface with it channel by channel,
 * and on a mismatch writes the surface and a cairo-drawn difference picture.
 */
#include "GraphicsTestDriver.h"

#include "platform/igraphics/BitmapCache.h"
#include "platform/igraphics/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace Morvane::Testing {

void GraphicsTestDriver::MoveTo(int x, int y, const IMouseMod& mod)
{
    mGraphics.OnMouseMove(x, y, mod);
}

void GraphicsTestDriver::Press(int x, int y, const IMouseMod& mod)
{
    mGraphics.OnMouseDown(x, y, mod);
}

void GraphicsTestDriver::Release(int x, int y, const IMouseMod& mod)
{
    mGraphics.OnMouseUp(x, y, mod);
}

void GraphicsTestDriver::Click(int x, int y, const IMouseMod& mod)
{
    // The move carries no modifiers and comes before the press, even though the press and release
    // carry mod.
    MoveTo(x, y);
    Press(x, y, mod);
    Release(x, y, mod);
}

void GraphicsTestDriver::Drag(int x1, int y1, int x2, int y2, int steps, const IMouseMod& mod)
{
    MoveTo(x1, y1);
    Press(x1, y1, mod);
    // Zero or negative steps would divide by zero below, so at least one move is made. Positions
    // are integer-interpolated: from x 0 to 10 in 3 steps the moves land at 3, 6 and 10, the last
    // always on the end point.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) MoveTo(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, mod);
    Release(x2, y2, mod);
}

void GraphicsTestDriver::Wheel(int x, int y, double notches, const IMouseMod& mod)
{
    mGraphics.OnMouseWheel(x, y, mod, notches);
}

void GraphicsTestDriver::Key(IKey key)
{
    mGraphics.OnKeyDown(key);
}

void GraphicsTestDriver::Type(const char* utf8)
{
    mGraphics.OnTextInput(utf8);
}

bool GraphicsTestDriver::ChooseMenuItem(const std::vector<int>& path)
{
    for (std::size_t level = 0; level < path.size(); ++level) {
        IRect r;
        // A missing item returns false, leaving the pointer where the earlier levels put it. An
        // empty path returns true without any event. Items before the last are only hovered.
        if (!mGraphics.PopupItemRect(static_cast<int>(level), path[level], r)) return false;
        const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
        mGraphics.OnMouseMove(x, y, IMouseMod::None());
        if (level + 1 == path.size()) {
            mGraphics.OnMouseDown(x, y, IMouseMod::Left());
            mGraphics.OnMouseUp(x, y, IMouseMod::Left());
        }
    }
    return true;
}

void GraphicsTestDriver::ClickOutsideMenu()
{
    // Corners are tried top-left, bottom-left, top-right, bottom-right, and the first one outside
    // every open level is clicked. If all four are covered, nothing is clicked.
    for (int x : {0, mGraphics.Width() - 1})
        for (int y : {0, mGraphics.Height() - 1}) {
            bool covered = false;
            IRect r;
            for (int level = 0; mGraphics.PopupLevelRect(level, r); ++level) covered = covered || r.Contains(x, y);
            if (!covered) {
                Click(x, y);
                return;
            }
        }
}

int GraphicsTestDriver::Tick(int n)
{
    int redraws = 0;
    // An n of zero or less runs no tick and returns 0.
    for (int i = 0; i < n; ++i) redraws += mGraphics.OnTick() ? 1 : 0;
    return redraws;
}

bool GraphicsTestDriver::SavePng(const std::string& path)
{
    return mGraphics.SavePng(path.c_str());
}

namespace {

int Channel(std::uint32_t p, int shift)
{
    return static_cast<int>((p >> shift) & 255u);
}

void WriteDiff(IGraphics& g, const DecodedImage& golden, int tolerance, const std::string& path)
{
    const int w = g.Width(), h = g.Height();
    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(diff);
    auto* data = cairo_image_surface_get_data(diff);
    const int stride = cairo_image_surface_get_stride(diff);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = g.PixelAt(x, y);
            const std::uint32_t b = x < golden.Width() && y < golden.Height() ? golden.Pixel(x, y) : 0u;
            int worst = 0;
            for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
            const std::uint32_t faded =
                static_cast<std::uint32_t>((Channel(a, 16) + Channel(a, 8) + Channel(a, 0)) / 12 + 32);
            // Differing pixels become opaque red. The rest become grey at a quarter of the
            // colour-channel average plus 32, which ranges from 32 to 95: white gives 765 / 12 +
            // 32 = 95.
            row[x] = worst > tolerance ? 0xFFFF0000u : 0xFF000000u | (faded << 16) | (faded << 8) | faded;
        }
    }
    cairo_surface_mark_dirty(diff);
    cairo_surface_write_to_png(diff, path.c_str());
    cairo_surface_destroy(diff);
}

} // namespace

ImageComparison GraphicsTestDriver::CompareWithGolden(const std::string& goldenPath, int tolerance,
                                                      int maxDifferingPixels, const std::string& diffBase)
{
    ImageComparison result;
    // Only the variable's presence matters: any value, even an empty one, writes the golden image
    // and skips the comparison.
    if (std::getenv("SKARN_UPDATE_GOLDEN")) {
        result.matches = SavePng(goldenPath);
        result.message = result.matches ? "golden image written" : "could not write " + goldenPath;
        return result;
    }
    std::ifstream in(goldenPath, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto golden = DecodePng(bytes.data(), bytes.size());
    if (!golden) {
        result.message = "cannot read golden image " + goldenPath;
        return result;
    }
    // Without a diffBase the extra files sit beside the golden one, as look.png.actual.png.
    const std::string base = diffBase.empty() ? goldenPath : diffBase;
    if (golden->Width() != mGraphics.Width() || golden->Height() != mGraphics.Height()) {
        result.message = "golden image size differs from the surface";
        SavePng(base + ".actual.png");
        return result;
    }
    for (int y = 0; y < golden->Height(); ++y)
        for (int x = 0; x < golden->Width(); ++x) {
            const std::uint32_t a = mGraphics.PixelAt(x, y), b = golden->Pixel(x, y);
            int worst = 0;
            // Alpha (shift 24) counts like the colour channels, and the worst channel decides the
            // pixel.
            for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
            // Gathered over every pixel, so it is reported even when the images match.
            result.largestDifference = std::max(result.largestDifference, worst);
            if (worst > tolerance) ++result.differingPixels;
        }
    result.matches = result.differingPixels <= maxDifferingPixels;
    if (!result.matches) {
        SavePng(base + ".actual.png");
        WriteDiff(mGraphics, *golden, tolerance, base + ".diff.png");
        result.message = std::to_string(result.differingPixels) + " pixels differ (largest difference " +
                         std::to_string(result.largestDifference) + "); see " + base + ".diff.png";
    }
    return result;
}

} // namespace Morvane::Testing
