/*
 * Provides the drawing layer shared by the artwork: colour helpers, rounded-box paths, text set in
 * FreeType fonts, and PNG export. Text flows through SelectFont, TextWidth and DrawText.
 * SelectFont puts the face, the size or condensed matrix, and the font options on cr. TextWidth
 * measures inside a save and restore. DrawText aligns the text horizontally and places its
 * baseline from the cap height. Font faces are created once per Face value and kept in static
 * storage for the rest of the run. WritePng converts cairo's premultiplied pixels to straight RGBA
 * before handing the rows to libpng.
 */
#include "tools/artwork/Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Morvane::Artwork {
namespace {

// The horizontal scale for DejaVuCondensedBold: at size 10 its font matrix is 8.4 wide by 10 high.
constexpr double kCondensedWidth = 0.84;

// DejaVuCondensedBold maps to the same file as DejaVuBold, so it differs only in SelectFont.
const char* FontPath(Face face)
{
    switch (face) {
    case Face::Sans: return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    case Face::SansBold: return "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
    case Face::DejaVu: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::DejaVuBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Condensed is the bold face drawn narrower (see SelectFont).
    case Face::DejaVuCondensedBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
    return "";
}

// FreeType stays loaded for the life of the program; cairo owns each face and
// releases the FreeType face through the user-data hook.
FT_Library Library()
{
    // The static is initialised on first call. If FreeType fails to start it stays null for the
    // whole run, and each LoadFace call tests it and falls back to cairo's default font.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            std::fprintf(stderr, "artwork: FreeType did not start\n");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

// Registered as the destroy hook on the cairo face, so the FreeType face is released only when
// cairo drops its last reference to the face built on it.
void ReleaseFtFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

cairo_font_face_t* LoadFace(Face face)
{
    // Five slots, one per Face enumerator, start null and are filled on first use. Fallback faces
    // are cached too, so a missing font file is reported once per face.
    static std::array<cairo_font_face_t*, 5> faces{};
    cairo_font_face_t*& slot = faces[static_cast<std::size_t>(face)];
    if (slot) return slot;
    FT_Face ft = nullptr;
    if (!Library() || FT_New_Face(Library(), FontPath(face), 0, &ft) != 0) {
        std::fprintf(stderr, "artwork: cannot load font %s, using cairo's default\n", FontPath(face));
        // The fallback asks for normal weight even when a bold face was requested.
        slot = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        return slot;
    }
    slot = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // Only the key's address matters to cairo. One static key gives each face's FreeType data a
    // single user-data slot.
    static cairo_user_data_key_t key;
    cairo_font_face_set_user_data(slot, &key, ft, ReleaseFtFace);
    return slot;
}

void SelectFont(cairo_t* cr, const TextStyle& style)
{
    cairo_set_font_face(cr, LoadFace(style.face));
    // The condensed face narrows only the x scale of the font matrix. Every other face gets a
    // uniform size.
    if (style.face == Face::DejaVuCondensedBold) {
        cairo_matrix_t narrow;
        cairo_matrix_init_scale(&narrow, style.size * kCondensedWidth, style.size);
        cairo_set_font_matrix(cr, &narrow);
    } else {
        cairo_set_font_size(cr, style.size);
    }
    // Fresh options replace whatever cr had. Antialiasing follows the style, while hinting stays
    // slight and hinted metrics keep glyph advances on whole pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, style.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

// Linear interpolation per channel, alpha included: t = 0 gives a, t = 1 gives b and t = 0.5 the
// midpoint. t is not clamped, so values outside 0 to 1 extrapolate.
Colour Mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour WithAlpha(Colour c, double alpha)
{
    c.a = alpha;
    return c;
}

void SetColour(cairo_t* cr, Colour c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, Box b, double radius)
{
    // The radius is capped at half the shorter side. A 20 × 8 box with radius 6 uses 4, so its
    // ends become semicircles.
    const double r = std::min(radius, std::min(b.w, b.h) / 2);
    // The new sub-path keeps the first arc from drawing a line from an earlier current point. The
    // arcs then run top-right, bottom-right, bottom-left, top-left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillRounded(cairo_t* cr, Box b, double radius, Colour c)
{
    RoundedRect(cr, b, radius);
    SetColour(cr, c);
    cairo_fill(cr);
}

void StrokeRounded(cairo_t* cr, Box b, double radius, double width, Colour c)
{
    // The path is inset by half the line width so the stroke stays inside b. For width 1.5 each
    // side moves in 0.75 while the radius stays the same.
    const double inset = width / 2;
    RoundedRect(cr, {b.x + inset, b.y + inset, b.w - width, b.h - width}, radius);
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void VerticalGradient(cairo_t* cr, Box b, double radius, Colour top, Colour bottom)
{
    // The gradient depends only on y and runs from the box's top edge to its bottom edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    RoundedRect(cr, b, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    // The save and restore leave the caller's font on cr unchanged after measuring.
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // Tracking applies once per gap between bytes. "ABC" with tracking 2 adds 4 to the advance,
    // and an empty string adds nothing.
    const double letters = text.empty() ? 0 : static_cast<double>(text.size() - 1);
    return ext.x_advance + style.tracking * letters;
}

double FitSize(cairo_t* cr, const std::string& text, const TextStyle& style, double width)
{
    TextStyle s = style;
    while (s.size > 5 && TextWidth(cr, text, s) > width) s.size -= 0.25;
    return s.size;
}

void DrawText(cairo_t* cr, const std::string& text, Box b, const TextStyle& style)
{
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_text_extents_t cap;
    // The ink height of "H" serves as the cap height for vertical centring.
    cairo_text_extents(cr, "H", &cap);
    // The width includes tracking, so centred and right alignment account for the extra spacing.
    const double width = TextWidth(cr, text, style);
    double x = b.x;
    if (style.align == Align::Centre)
        x = b.x + (b.w - width) / 2;
    else if (style.align == Align::Right)
        x = b.x + b.w - width;
    const double capHeight = -cap.y_bearing;
    // The baseline centres the cap band in b. For b.y 84, b.h 14 and a cap height of 8, the
    // baseline is round(84 + 11) = 95, so the caps span 87 to 95.
    const double baseline = std::round(b.y + (b.h + capHeight) / 2);
    // Rounding x and the baseline to whole pixels keeps glyph edges sharp, especially with
    // antialiasing off.
    x = std::round(x);
    SetColour(cr, style.colour);
    if (style.tracking == 0) {
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, text.c_str());
    } else {
        // With tracking, each byte is shown on its own and x moves by its own advance plus the
        // tracking. No tracking is added after the last byte, matching TextWidth.
        for (char c : text) {
            const char one[2] = {c, 0};
            cairo_move_to(cr, x, baseline);
            cairo_show_text(cr, one);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, one, &ext);
            x += ext.x_advance + style.tracking;
        }
    }
    cairo_restore(cr);
}

namespace {

// libpng reports errors by longjmp: nothing here may live across it.
bool EncodePng(png_structp png, png_infop info, FILE* file, int width, int height, const unsigned char* rgba)
{
    // libpng jumps back here on any error, and the function then returns false. The caller still
    // owns png and info and destroys them.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Each row is width × 4 contiguous bytes in the packed buffer.
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

// Written without row filters: the images decode at every editor start, and
// unfiltering costs more than inflating; flat artwork compresses smaller
// unfiltered anyway.
bool WritePng(cairo_surface_t* surface, const std::string& path)
{
    // Flushing first makes pending drawing reach the pixel memory read below.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // No data is returned for a surface that is not an image surface or is in an error state.
    if (!data || width <= 0 || height <= 0) return false;

    // Cairo holds premultiplied native-endian ARGB; PNG wants straight RGBA.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows start every stride bytes, which may exceed width × 4. Reading whole 32-bit words
        // puts alpha in the top byte and then red, green and blue on either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        unsigned char* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Un-premultiplies with rounding. For c = 64 and a = 128: (16320 + 64) / 128 = 128. A
            // fully transparent pixel becomes 0.
            auto straight = [a](std::uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
            out[0] = static_cast<unsigned char>(straight((p >> 16) & 255));
            out[1] = static_cast<unsigned char>(straight((p >> 8) & 255));
            out[2] = static_cast<unsigned char>(straight(p & 255));
            out[3] = static_cast<unsigned char>(a);
        }
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && EncodePng(png, info, file, width, height, rgba.data());
    // Null pointers are passed for structs that were never created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose can fail while flushing buffered output, so its result counts toward success.
    return (std::fclose(file) == 0) && ok;
}

} // namespace Morvane::Artwork
