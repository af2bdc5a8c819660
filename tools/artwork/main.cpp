// Draws the editor's artwork and the sheets to review it.
//
//   skarn_artwork images <dir>                      write every image below <dir>
//   skarn_artwork sheets <dir> <all.png> <tabs.png> review sheets of the images in <dir>

#include "resources/ImageCatalog.h"
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Paint.h"
#include "tools/artwork/ReviewSheet.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int WriteImages(const std::string& dir)
{
    int failures = 0;
    for (const auto& spec : Morvane::Resources::kImageCatalog) {
        const std::filesystem::path path = std::filesystem::path(dir) / spec.file;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        cairo_surface_t* surface = Morvane::Artwork::PaintImage(spec);
        if (!Morvane::Artwork::WritePng(surface, path.string())) {
            std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
            ++failures;
        }
        cairo_surface_destroy(surface);
    }
    return failures == 0 ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: skarn_artwork images <dir>\n"
                         "       skarn_artwork sheets <dir> <catalogue.png> <tabs.png>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "images") return WriteImages(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "sheets") {
        const bool all = Morvane::Artwork::WriteCatalogueSheet(argv[2], argv[3]);
        const bool tabs = Morvane::Artwork::WriteLayoutSheet(argv[2], argv[4]);
        return all && tabs ? 0 : 1;
    }
    return Usage();
}
