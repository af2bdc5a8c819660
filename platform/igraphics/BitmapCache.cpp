#include "platform/igraphics/BitmapCache.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace Morvane {

namespace {

constexpr ImageResolver kDefaultResolver = &FindHandedImage;

std::atomic<ImageResolver> gResolver{kDefaultResolver};
std::atomic<int> gDecodeCount{0};

// One slot per id: the map's lock is held only to find the slot, so different
// ids load in parallel while a second request for the same id waits for the
// first instead of repeating it. The image itself decodes its pixels only once.
struct Slot {
    std::once_flag once;
    std::shared_ptr<const DecodedImage> image;
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<int, std::shared_ptr<Slot>> slots;

    std::shared_ptr<Slot> SlotFor(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto& slot = slots[id];
        if (!slot) slot = std::make_shared<Slot>();
        return slot;
    }
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

inline std::uint32_t Premultiply(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) {
        std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

struct PngSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

// A damaged image is a failed decode, not a message on the host's console.
void PngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ReadFromSource(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) png_error(png, "truncated image");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// Any PNG becomes 8-bit BGRA rows, which are cairo's ARGB32 words before
// premultiplication. libpng reports errors by longjmp: no object with a
// destructor may be created between the setjmp and the end of the reading.
// Without pixels only the header is read, for the size.
bool ReadPng(png_structp png, png_infop info, PngSource& source, std::vector<std::uint32_t>* pixels, int& width,
             int& height)
{
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_read_fn(png, &source, ReadFromSource);
    // The images are compiled into the module; the PNG's own CRCs still guard
    // every chunk, the zlib stream's second checksum adds nothing here.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 32767 || h > 32767) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    if (!pixels) return true;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) return false;
    pixels->resize(static_cast<std::size_t>(w) * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels->data() + static_cast<std::size_t>(y) * w);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool ReadPngBytes(const unsigned char* data, std::size_t size, std::vector<std::uint32_t>* pixels, int& width,
                  int& height)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngSource source{data, size, 0};
    const bool ok = png && info && ReadPng(png, info, source, pixels, width, height);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok) return false;
    if (pixels)
        for (auto& p : *pixels) p = Premultiply(p);
    return true;
}

// Every chunk lies inside the bytes, up to the closing IEND: a file cut short
// is refused at load, before any pixel is decoded.
bool ChunksComplete(const unsigned char* data, std::size_t size)
{
    std::size_t position = 8;
    while (size - position >= 12) {
        const std::size_t length = png_get_uint_32(data + position);
        if (length > size - position - 12) return false;
        const bool end = std::memcmp(data + position + 4, "IEND", 4) == 0;
        position += 12 + length;
        if (end) return true;
    }
    return false;
}

std::shared_ptr<const DecodedImage> ImageFromEntry(const ImageTableEntry* entry)
{
    int width = 0;
    int height = 0;
    if (!entry || !entry->data || !ReadPngBytes(entry->data, entry->size, nullptr, width, height) ||
        !ChunksComplete(entry->data, entry->size))
        return nullptr;
    return std::make_shared<DecodedImage>(width, height, entry->data, entry->size);
}

} // namespace

DecodedImage::DecodedImage(int width, int height, std::vector<std::uint32_t> pixels) : mWidth(width), mHeight(height)
{
    std::call_once(mDecoded, [&] {
        mPixels = std::move(pixels);
        mSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mPixels.data()),
                                                       CAIRO_FORMAT_ARGB32, mWidth, mHeight, mWidth * 4);
    });
}

DecodedImage::DecodedImage(int width, int height, const unsigned char* png, std::size_t size)
    : mWidth(width), mHeight(height), mPng(png), mPngSize(size)
{
}

DecodedImage::~DecodedImage()
{
    if (mSurface) cairo_surface_destroy(mSurface);
}

void DecodedImage::DecodePixels() const
{
    std::call_once(mDecoded, [this] {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        if (!ReadPngBytes(mPng, mPngSize, &pixels, width, height) || width != mWidth || height != mHeight) return;
        mPixels = std::move(pixels);
        mSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mPixels.data()),
                                                       CAIRO_FORMAT_ARGB32, mWidth, mHeight, mWidth * 4);
        gDecodeCount.fetch_add(1, std::memory_order_relaxed);
    });
}

const std::uint32_t* DecodedImage::Pixels() const
{
    DecodePixels();
    return mSurface ? mPixels.data() : nullptr;
}

std::uint32_t DecodedImage::Pixel(int x, int y) const
{
    const std::uint32_t* pixels = Pixels();
    return pixels ? pixels[static_cast<std::size_t>(y) * mWidth + x] : 0;
}

cairo_surface_t* DecodedImage::Surface() const
{
    DecodePixels();
    return mSurface;
}

std::shared_ptr<const DecodedImage> DecodePng(const unsigned char* data, std::size_t size)
{
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!ReadPngBytes(data, size, &pixels, width, height)) return nullptr;
    return std::make_shared<DecodedImage>(width, height, std::move(pixels));
}

void SetImageResolver(ImageResolver resolver)
{
    gResolver.store(resolver ? resolver : kDefaultResolver);
}

std::shared_ptr<const DecodedImage> CachedImage(int id)
{
    std::shared_ptr<Slot> slot = TheCache().SlotFor(id);
    std::call_once(slot->once, [&] {
        ImageResolver resolver = gResolver.load();
        slot->image = resolver ? ImageFromEntry(resolver(id)) : nullptr;
    });
    return slot->image;
}

std::shared_ptr<const DecodedImage> LoadCachedImage(int id)
{
    std::shared_ptr<const DecodedImage> image = CachedImage(id);
    return image && image->Surface() ? image : nullptr;
}

namespace {

// Set once every image of the handed table went through a prefetch; cleared
// with the cache.
std::atomic<bool> gTableFetched{false};

// Decodes the handed images from the shared position next on, until the table
// ends or stop is set; returns how many it holds decoded. done counts the
// images finished by every thread sharing next.
int DecodeHandedImages(std::atomic<std::size_t>& next, std::atomic<std::size_t>& done, const std::atomic<bool>* stop)
{
    std::size_t count = 0;
    const ImageTableEntry* all = HandedImages(count);
    int loaded = 0;
    if (!all) return 0;
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        if (LoadCachedImage(all[i].id)) ++loaded;
        if (done.fetch_add(1) + 1 == count) gTableFetched.store(true);
    }
    return loaded;
}

} // namespace

int PreloadAllImages(int threads)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<int> loaded{0};
    auto work = [&] { loaded.fetch_add(DecodeHandedImages(next, done, nullptr)); };
    const int n = std::clamp(threads, 1, 16);
    std::vector<std::thread> pool;
    for (int t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return loaded.load();
}

ImagePrefetch::ImagePrefetch(int threads)
{
    std::size_t count = 0;
    if (gTableFetched.load() || !HandedImages(count) || count == 0) return;
    try {
        for (int t = 0; t < std::clamp(threads, 0, 16); ++t)
            mThreads.emplace_back([this] { DecodeHandedImages(mNext, mDone, &mStop); });
    } catch (const std::system_error&) {
        // Fewer threads (or none): what is not fetched decodes at its first use.
    }
}

ImagePrefetch::~ImagePrefetch()
{
    mStop.store(true, std::memory_order_relaxed);
    for (auto& t : mThreads) t.join();
}

void ClearImageCache()
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.slots.clear();
    gTableFetched.store(false);
}

int ImageDecodeCount()
{
    return gDecodeCount.load(std::memory_order_relaxed);
}

} // namespace Morvane
