#pragma once

#include <cstddef>

typedef struct _cairo_font_face cairo_font_face_t;

namespace Morvane {

struct EmbeddedFont {
    const unsigned char* data;
    std::size_t size;
};

EmbeddedFont EmbeddedSansFont();    // Liberation Sans, drawn for "Arial"
EmbeddedFont EmbeddedVerdanaFont(); // DejaVu Sans, drawn for "Verdana"

// A typeface ready for cairo with the proportions that turn a cell height (the
// size of a text style) into an em size and a baseline.
struct FontFace {
    cairo_font_face_t* face = nullptr;
    double emPerCell = 1.0;     // em size = cell height * emPerCell
    double ascentPerCell = 0.8; // baseline below the cell's top = cell height * ascentPerCell
};

// "Verdana" (any case) gives DejaVu Sans; every other name Liberation Sans. The
// faces are made once per process; face is null only when FreeType failed.
const FontFace& FindFontFace(const char* name);

} // namespace Morvane
