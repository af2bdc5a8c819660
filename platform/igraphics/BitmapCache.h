#pragma once

#include "platform/igraphics/ImageTable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace Morvane {

// An image: premultiplied ARGB32 pixels in native byte order (cairo's layout),
// rows of width pixels. An image made from PNG bytes knows its size from the
// header at once and decodes its pixels at their first use, once, whichever
// thread asks first; the pixels never change after that, so any thread may draw it.
class DecodedImage {
public:
    DecodedImage(int width, int height, std::vector<std::uint32_t> pixels);
    // png (size bytes) must stay alive as long as the image.
    DecodedImage(int width, int height, const unsigned char* png, std::size_t size);
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // These decode the pixels if that has not happened yet: nullptr (and 0 for
    // Pixel) when the bytes turn out not to decode.
    const std::uint32_t* Pixels() const;
    std::uint32_t Pixel(int x, int y) const;
    cairo_surface_t* Surface() const;

private:
    void DecodePixels() const;

    int mWidth;
    int mHeight;
    const unsigned char* mPng = nullptr;
    std::size_t mPngSize = 0;
    mutable std::once_flag mDecoded;
    mutable std::vector<std::uint32_t> mPixels;
    mutable cairo_surface_t* mSurface = nullptr;
};

// nullptr when the bytes are not a PNG that libpng can read.
std::shared_ptr<const DecodedImage> DecodePng(const unsigned char* data, std::size_t size);

// Where the images come from. The default resolver looks in the table handed
// to SetImageTable; tests install their own. nullptr restores the default.
using ImageResolver = const ImageTableEntry* (*)(int id);
void SetImageResolver(ImageResolver resolver);

// The image with that id, its size read at the first request and its pixels
// decoded at their first use, kept for the rest of the process; nullptr when no
// image has the id or its PNG header or chunks are damaged. Safe to call from any thread.
std::shared_ptr<const DecodedImage> CachedImage(int id);

// The same image as CachedImage, its pixels decoded now; nullptr when no image has
// the id or it cannot be decoded. Safe to call from any thread.
std::shared_ptr<const DecodedImage> LoadCachedImage(int id);

// Decodes every image of the handed table into the cache, spread over up to
// threads threads; returns the number of images the cache then holds from the
// table. Does nothing before a table was handed over.
int PreloadAllImages(int threads);

// Decodes the images of the handed table into the cache on background threads
// while its owner goes on (making a window, say); an image asked for meanwhile
// decodes on the asking thread, or waits for the thread already decoding it.
// Destroying it stops the threads after the images in hand and joins them.
// Once a prefetch went through the whole table, later ones do nothing; so does
// one without a handed table or when no thread can be started.
class ImagePrefetch {
public:
    explicit ImagePrefetch(int threads);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::atomic<std::size_t> mNext{0};
    std::atomic<std::size_t> mDone{0};
    std::vector<std::thread> mThreads;
};

// Forgets every decoded image (bitmaps already handed out keep theirs). For tests
// that install images under ids used before.
void ClearImageCache();

// Number of pixel decodes done for cached images since the process started.
int ImageDecodeCount();

} // namespace Morvane
