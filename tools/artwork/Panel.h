#pragma once

#include <cairo.h>

namespace Morvane::Artwork {

// The opaque window: header with the product name, plain body, footer for the
// tab buttons.
void PaintWindowBackground(cairo_t* cr, int width, int height);
// The plug-in tab's section frames with their titles; transparent elsewhere.
// It is placed 43 pixels below the window's top.
void PaintControlsBackground(cairo_t* cr, int width, int height);

} // namespace Morvane::Artwork
