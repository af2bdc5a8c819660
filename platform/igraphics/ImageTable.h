#pragma once

#include <cstddef>

namespace Morvane {

// One image the module carries: its resource id, its resource name and its
// PNG bytes. The module hands its table to the graphics layer at start-up.
struct ImageTableEntry {
    int id;
    const char* name;          // the resource name, e.g. "img/morvane/knobs/knob.png"
    const unsigned char* data; // PNG bytes
    std::size_t size;
};

// Makes entries (count of them, kept alive by the caller for the rest of the
// process) the default source of images. Handing the same table again changes
// nothing; nullptr leaves no default source.
void SetImageTable(const ImageTableEntry* entries, std::size_t count);
// The entry with that id in the handed table; nullptr when none.
const ImageTableEntry* FindHandedImage(int id);
// The handed table (count 0 and nullptr before one was handed).
const ImageTableEntry* HandedImages(std::size_t& count);

} // namespace Morvane
