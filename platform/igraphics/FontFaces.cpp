/*
 * Loads the two embedded typefaces into FreeType once per process and hands them to cairo, each
 * with the proportions that turn a text style's cell height into an em size and a baseline.
 * TheFaces builds both faces under call_once on first use, so callers that arrive at the same time
 * wait and all get the same result. FindFontFace picks between the two faces by name.
 */
#include "platform/igraphics/FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <mutex>
#include <strings.h>

namespace Morvane {

namespace {

struct Faces {
    FT_Library library = nullptr;
    FontFace sans;
    FontFace verdana;
};

// The size of a text style is the character cell's height, ascent plus descent
// as the font's OS/2 table gives them (usWinAscent and usWinDescent), not the em size.
FontFace MakeFace(FT_Library library, const EmbeddedFont& font)
{
    FontFace result;
    FT_Face face = nullptr;
    // A null library, or data FreeType cannot parse, leaves the defaults: a null face, emPerCell 1
    // and ascentPerCell 0.8.
    if (!library || FT_New_Memory_Face(library, font.data, static_cast<FT_Long>(font.size), 0, &face) != 0)
        return result;
    double ascent = face->ascender;
    // FreeType gives the descender as a negative value below the baseline, so it is negated into a
    // positive distance.
    double descent = -face->descender;
    if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // The Win metrics are used only when their sum is positive; otherwise FreeType's own
        // ascender and descender stay.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    const double units = face->units_per_EM > 0 ? face->units_per_EM : 2048.0;
    // Worked example: with 2048 units, a Win ascent of 1854 and a Win descent of 434, the cell is
    // 2288, so emPerCell is 0.895 and ascentPerCell is 0.810.
    const double cell = ascent + descent > 0 ? ascent + descent : units;
    result.emPerCell = units / cell;
    result.ascentPerCell = ascent / cell;
    result.face = cairo_ft_font_face_create_for_ft_face(face, 0);
    return result;
}

const Faces& TheFaces()
{
    static Faces faces;
    static std::once_flag once;
    std::call_once(once, [] {
        // A failed init leaves the library null, so MakeFace returns the default faces for both
        // fonts.
        if (FT_Init_FreeType(&faces.library) != 0) faces.library = nullptr;
        faces.sans = MakeFace(faces.library, EmbeddedSansFont());
        faces.verdana = MakeFace(faces.library, EmbeddedVerdanaFont());
    });
    return faces;
}

} // namespace

const FontFace& FindFontFace(const char* name)
{
    const Faces& faces = TheFaces();
    // A null name falls through to the sans face.
    if (name && strcasecmp(name, "Verdana") == 0) return faces.verdana;
    return faces.sans;
}

} // namespace Morvane
