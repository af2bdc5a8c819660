#pragma once

#include "tools/artwork/Paint.h"

#include <string>

namespace Morvane::Artwork {

// The product logo: a mask whose two eye slits are cut out, so the level eyes
// drawn beneath it glow through.
void PaintProductLogo(cairo_t* cr, int width, int height);
void PaintCredits(cairo_t* cr, int width, int height);
void PaintWebButton(cairo_t* cr, int width, int height);
// A plain text badge with an outline, e.g. "VST 3" or "64-BIT".
void PaintBadge(cairo_t* cr, Box b, const std::string& text, const std::string& caption);

} // namespace Morvane::Artwork
