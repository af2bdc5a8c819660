#pragma once

#include "tools/artwork/Paint.h"

namespace Morvane::Artwork {

// A dark inset screen: the editor writes its texts and traces onto these, so
// the area under the text stays plain.
void PaintInset(cairo_t* cr, Box b, double radius);
void PaintMenuFace(cairo_t* cr, Box b, bool withArrow);
void PaintCurveDisplay(cairo_t* cr, Box b);
void PaintSignalPreview(cairo_t* cr, Box b);
void PaintInfoDisplay(cairo_t* cr, Box b);
void PaintScopeDisplay(cairo_t* cr, Box b);
void PaintSliderTrack(cairo_t* cr, Box b);
void PaintSliderHandle(cairo_t* cr, Box b);
// A stand-in for an image that no control shows.
void PaintPlaceholder(cairo_t* cr, Box b, int id);

} // namespace Morvane::Artwork
