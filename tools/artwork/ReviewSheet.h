#pragma once

#include <string>

namespace Morvane::Artwork {

// Every image of the catalogue with its id, read from imageDir.
bool WriteCatalogueSheet(const std::string& imageDir, const std::string& outPath);
// The plug-in, scope and About tabs assembled from the images at the places
// the editor puts them, with sample texts in the editor's text styles.
bool WriteLayoutSheet(const std::string& imageDir, const std::string& outPath);

} // namespace Morvane::Artwork
