#pragma once

#include "resources/ImageCatalog.h"

#include <cairo.h>

namespace Morvane::Artwork {

// Paints the image of one catalogue row at exactly its width and height; the
// caller owns the returned surface.
cairo_surface_t* PaintImage(const Resources::ImageSpec& spec);

} // namespace Morvane::Artwork
