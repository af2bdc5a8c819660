/*
 * Compiles every catalogue PNG into the module and serves them as a table sorted by id. The
 * catalogue macro is expanded three times. The first expansion emits assembler blocks that put
 * each file's bytes between a begin and an end label. The second declares those labels to C++, and
 * the third builds table rows of id, name, first byte and byte length. The table is built on first
 * use and then kept; FindImage searches it by id and AllImages hands out the whole array.
 */
#include "resources/EmbeddedImages.h"

#include "resources/ImageCatalog.h"

#include <algorithm>
#include <array>

// The PNG bytes are pulled in by the assembler from the source tree, so the
// module never reads image files at run time. Each image gets its own aligned
// read-only section and a trailing zero byte that is not counted in its size.
// The symbols are hidden: they never leave the module.
#ifndef SKARN_IMAGE_ROOT
#error "SKARN_IMAGE_ROOT must name the folder that holds the PNG files"
#endif

// String-literal joining builds the include path. Row 1000, for example, reads SKARN_IMAGE_ROOT
// "/buttons/bypass_fx_button_84x60.png".
#define SKARN_EMBED_PNG(id, name, file, w, h, frames)                                                                  \
    asm(".pushsection .rodata.skarn_png_" #id ",\"a\",@progbits\n"                                                     \
        ".balign 16\n"                                                                                                 \
        ".globl skarn_png_" #id "_begin\n"                                                                             \
        ".hidden skarn_png_" #id "_begin\n"                                                                            \
        "skarn_png_" #id "_begin:\n"                                                                                   \
        ".incbin \"" SKARN_IMAGE_ROOT "/" file "\"\n"                                                                  \
        ".globl skarn_png_" #id "_end\n"                                                                               \
        ".hidden skarn_png_" #id "_end\n"                                                                              \
        "skarn_png_" #id "_end:\n"                                                                                     \
        ".byte 0\n"                                                                                                    \
        ".popsection\n");
SKARN_IMAGE_CATALOG(SKARN_EMBED_PNG)
#undef SKARN_EMBED_PNG

#define SKARN_DECLARE_PNG(id, name, file, w, h, frames)                                                                \
    __attribute__((visibility("hidden"))) extern const unsigned char skarn_png_##id##_begin[];                         \
    __attribute__((visibility("hidden"))) extern const unsigned char skarn_png_##id##_end[];
extern "C" {
// The labels are declared with C linkage, so the names match the unmangled labels emitted by the
// assembler blocks.
SKARN_IMAGE_CATALOG(SKARN_DECLARE_PNG)
}
#undef SKARN_DECLARE_PNG

namespace Morvane::Resources {
namespace {

using ImageTable = std::array<EmbeddedImage, kImageCount>;

ImageTable BuildTable()
{
    // Rows follow catalogue order, which the catalogue's static_assert keeps strictly rising by
    // id. Each length is end minus begin, which leaves out the trailing zero byte.
    return ImageTable{{
#define SKARN_IMAGE_ROW(id, name, file, w, h, frames)                                                                  \
    {id, name, skarn_png_##id##_begin, static_cast<std::size_t>(skarn_png_##id##_end - skarn_png_##id##_begin)},
        SKARN_IMAGE_CATALOG(SKARN_IMAGE_ROW)
#undef SKARN_IMAGE_ROW
    }};
}

const ImageTable& Table()
{
    // The table is built once, on the first call, and C++ guarantees that this initialization runs
    // only once even under concurrent first calls.
    static const ImageTable table = BuildTable();
    return table;
}

} // namespace

const EmbeddedImage* FindImage(int id)
{
    const ImageTable& table = Table();
    // This binary search depends on the sorted ids. Id 1003 finds its spare row, while id 1500
    // lands on row 2000, whose id differs, so the function returns nullptr.
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [](const EmbeddedImage& image, int wanted) { return image.id < wanted; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

const EmbeddedImage* AllImages(std::size_t& count)
{
    // The rows are one contiguous array, so a pointer to the first row and this count cover every
    // image, spare rows included.
    count = kImageCount;
    return Table().data();
}

} // namespace Morvane::Resources
