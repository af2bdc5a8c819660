/*
 * Builds PNG images in memory with cairo and switches the graphics layer's image source between
 * the module's embedded images and a table filled by the test. Install fills each entry's
 * ImageTableEntry with pointers into that entry's own name and bytes. It then records the table in
 * a file-wide pointer and routes the resolver through FindInstalled, which reads that pointer.
 * Every switch clears the image cache so that bitmaps decoded from the previous source are not
 * reused.
 */
#include "TestImages.h"

#include "platform/igraphics/BitmapCache.h"
#include "resources/EmbeddedImages.h"

#include <cairo.h>

namespace Morvane::Testing {

namespace {

// The installed table, or null. Only the table that installed itself resets it.
const TestImageTable* gInstalled = nullptr;

const ImageTableEntry* FindInstalled(int id)
{
    return gInstalled ? gInstalled->Find(id) : nullptr;
}

// cairo's stream-writer callback: each chunk of PNG output is appended to the vector passed as
// closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo's ARGB32 stores colour premultiplied by alpha, so each channel is scaled by a/255 with
// rounding. Example: 0x80FF0000 gives red (255*128+127)/255 = 128, so the result is 0x80800000.
std::uint32_t PremultiplyArgb(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

} // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::function<std::uint32_t(int, int)>& pixel)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Writing the pixel memory directly needs a flush before and mark_dirty after, so that cairo
    // sees the new data.
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows step by stride, which may be more than width*4 bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) row[x] = PremultiplyArgb(pixel(x, y));
    }
    cairo_surface_mark_dirty(surface);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

std::vector<unsigned char> FrameStripPng(int frameWidth, int frameHeight, int frames)
{
    return EncodePng(frameWidth, frameHeight * frames, [frameHeight](int, int y) {
        // Row y belongs to frame y / frameHeight. E.g. with frameHeight 20, row 45 is frame 2,
        // grey 12, pixel 0xFF0C0C0C.
        const std::uint32_t grey = static_cast<std::uint32_t>(10 + y / frameHeight) & 255u;
        return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
    });
}

void UseModuleImages()
{
    std::size_t count = 0;
    const ImageTableEntry* all = Resources::AllImages(count);
    SetImageTable(all, count);
    SetImageResolver(nullptr);
    ClearImageCache();
}

TestImageTable::TestImageTable() = default;

TestImageTable::~TestImageTable()
{
    // Only the installed table resets the resolver. Destroying a table that was never installed,
    // or was replaced by another, leaves the current source alone.
    if (gInstalled == this) {
        gInstalled = nullptr;
        SetImageResolver(nullptr);
        ClearImageCache();
    }
}

void TestImageTable::Add(int id, const char* name, std::vector<unsigned char> png)
{
    // A null name is stored as an empty string.
    mEntries.push_back(Entry{id, name ? name : "", std::move(png), {}});
}

void TestImageTable::Install()
{
    // Pointers are taken here, after all the Adds, because pushing into mEntries can move the
    // entries' strings and bytes.
    for (Entry& e : mEntries) e.image = ImageTableEntry{e.id, e.name.c_str(), e.png.data(), e.png.size()};
    gInstalled = this;
    SetImageResolver(&FindInstalled);
    ClearImageCache();
}

const ImageTableEntry* TestImageTable::Find(int id) const
{
    // Linear search. With duplicate ids, the entry added first wins.
    for (const Entry& e : mEntries)
        if (e.id == id) return &e.image;
    return nullptr;
}

} // namespace Morvane::Testing
