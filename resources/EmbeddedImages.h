#pragma once

#include "platform/igraphics/ImageTable.h"

#include <cstddef>

namespace Morvane::Resources {

// A PNG compiled into the module, in the shape the graphics layer takes its
// image table in.
using EmbeddedImage = ImageTableEntry;

// nullptr when no image has that id.
const EmbeddedImage* FindImage(int id);
// All images, in id order.
const EmbeddedImage* AllImages(std::size_t& count);

} // namespace Morvane::Resources
