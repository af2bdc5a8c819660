#include "platform/igraphics/BitmapCache.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Morvane {

namespace {

#ifdef SKARN_HAVE_EMBEDDED_IMAGES
constexpr ImageResolver kDefaultResolver = &Resources::FindImage;
#else
constexpr ImageResolver kDefaultResolver = nullptr;
#endif

std::atomic<ImageResolver> gResolver{kDefaultResolver};
std::atomic<int> gDecodeCount{0};

// One slot per id: the map's lock is held only to find the slot, so different
// ids decode in parallel while a second request for the same id waits for the
// first decode instead of repeating it.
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
    auto mul = [a](std::uint32_t c) { std::uint32_t t = c * a + 128; return (t + (t >> 8)) >> 8; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

std::shared_ptr<const DecodedImage> DecodeEntry(const Resources::EmbeddedImage* entry)
{
    if (!entry || !entry->data) return nullptr;
    auto image = DecodePng(entry->data, entry->size);
    if (image) gDecodeCount.fetch_add(1, std::memory_order_relaxed);
    return image;
}

} // namespace

DecodedImage::DecodedImage(int width, int height, std::vector<std::uint32_t> pixels)
    : mWidth(width), mHeight(height), mPixels(std::move(pixels))
{
    mSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(mPixels.data()),
                                                   CAIRO_FORMAT_ARGB32, mWidth, mHeight, mWidth * 4);
}

DecodedImage::~DecodedImage()
{
    cairo_surface_destroy(mSurface);
}

std::shared_ptr<const DecodedImage> DecodePng(const unsigned char* data, std::size_t size)
{
    if (!data || size < 8) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
    image.format = PNG_FORMAT_BGRA; // little-endian ARGB32 words
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        png_image_free(&image);
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), width * 4, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    for (auto& p : pixels) p = Premultiply(p);
    return std::make_shared<DecodedImage>(width, height, std::move(pixels));
}

void SetImageResolver(ImageResolver resolver)
{
    gResolver.store(resolver ? resolver : kDefaultResolver);
}

std::shared_ptr<const DecodedImage> LoadCachedImage(int id)
{
    std::shared_ptr<Slot> slot = TheCache().SlotFor(id);
    std::call_once(slot->once, [&] {
        ImageResolver resolver = gResolver.load();
        slot->image = resolver ? DecodeEntry(resolver(id)) : nullptr;
    });
    return slot->image;
}

int PreloadAllImages(int threads)
{
#ifdef SKARN_HAVE_EMBEDDED_IMAGES
    std::size_t count = 0;
    const Resources::EmbeddedImage* all = Resources::AllImages(count);
    if (!all || count == 0) return 0;
    std::atomic<std::size_t> next{0};
    std::atomic<int> loaded{0};
    auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            if (LoadCachedImage(all[i].id)) loaded.fetch_add(1);
    };
    const int n = std::clamp(threads, 1, 16);
    std::vector<std::thread> pool;
    for (int t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return loaded.load();
#else
    (void)threads;
    return 0;
#endif
}

void ClearImageCache()
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.slots.clear();
}

int ImageDecodeCount()
{
    return gDecodeCount.load(std::memory_order_relaxed);
}

} // namespace Morvane
