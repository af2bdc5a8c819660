#pragma once

#include <cstddef>

namespace Morvane::Resources {

// A PNG compiled into the module, found by its resource id.
struct EmbeddedImage {
    int id;
    const char* name;          // the resource name, e.g. "img/morvane/knobs/knob.png"
    const unsigned char* data; // PNG bytes
    std::size_t size;
};

// nullptr when no image has that id.
const EmbeddedImage* FindImage(int id);
// All images, in id order.
const EmbeddedImage* AllImages(std::size_t& count);

} // namespace Morvane::Resources
