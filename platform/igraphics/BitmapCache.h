#pragma once

#include "platform/igraphics/ImageTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace Morvane {

// A decoded image: premultiplied ARGB32 pixels in native byte order (cairo's
// layout), rows of width pixels. Immutable once decoded, so any thread may draw it.
class DecodedImage {
public:
    DecodedImage(int width, int height, std::vector<std::uint32_t> pixels);
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const std::uint32_t* Pixels() const { return mPixels.data(); }
    std::uint32_t Pixel(int x, int y) const { return mPixels[static_cast<std::size_t>(y) * mWidth + x]; }
    cairo_surface_t* Surface() const { return mSurface; }

private:
    int mWidth;
    int mHeight;
    std::vector<std::uint32_t> mPixels;
    cairo_surface_t* mSurface;
};

// nullptr when the bytes are not a PNG that libpng can read.
std::shared_ptr<const DecodedImage> DecodePng(const unsigned char* data, std::size_t size);

// Where the images come from. The default resolver looks in the table handed
// to SetImageTable; tests install their own. nullptr restores the default.
using ImageResolver = const ImageTableEntry* (*)(int id);
void SetImageResolver(ImageResolver resolver);

// The image with that id, decoded at its first request and kept for the rest of
// the process; nullptr when no image has the id or it cannot be decoded. Safe to
// call from any thread.
std::shared_ptr<const DecodedImage> LoadCachedImage(int id);

// Decodes every image of the handed table into the cache, spread over up to
// threads threads; returns the number of images the cache then holds from the
// table. Does nothing before a table was handed over.
int PreloadAllImages(int threads);

// Forgets every decoded image (bitmaps already handed out keep theirs). For tests
// that install images under ids used before.
void ClearImageCache();

// Number of decodes done by the cache since the process started.
int ImageDecodeCount();

} // namespace Morvane
