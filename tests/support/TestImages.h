#pragma once

#include "platform/igraphics/ImageTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Morvane::Testing {

// PNG bytes of a width x height image whose pixels (unpremultiplied ARGB, alpha
// in the top byte) come from pixel(x, y).
std::vector<unsigned char> EncodePng(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// A strip of frames stacked vertically, each frame filled with its own opaque
// grey (frame k: grey level 10 + k, so a pixel tells which frame was drawn).
std::vector<unsigned char> FrameStripPng(int frameWidth, int frameHeight, int frames);

// Hands the module's embedded images to the graphics layer, as the plug-in does
// at start-up, and makes them the image source.
void UseModuleImages();

// Images that tests install under resource ids: Install() makes this table the
// process's image resolver and clears the bitmap cache; the destructor restores
// the default resolver.
class TestImageTable {
public:
    TestImageTable();
    ~TestImageTable();
    TestImageTable(const TestImageTable&) = delete;
    TestImageTable& operator=(const TestImageTable&) = delete;

    void Add(int id, const char* name, std::vector<unsigned char> png);
    void Install();
    const ImageTableEntry* Find(int id) const;

private:
    struct Entry {
        int id;
        std::string name;
        std::vector<unsigned char> png;
        ImageTableEntry image;
    };
    std::vector<Entry> mEntries;
};

} // namespace Morvane::Testing
