#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace Morvane::Artwork {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour Rgb(std::uint32_t rgb, double alpha = 1.0)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour Mix(Colour a, Colour b, double t);
Colour WithAlpha(Colour c, double alpha);

enum class Face { Sans, SansBold, DejaVu, DejaVuBold, DejaVuCondensedBold };
enum class Align { Left, Centre, Right };

struct TextStyle {
    Face face = Face::SansBold;
    double size = 9;
    Colour colour;
    Align align = Align::Centre;
    double tracking = 0; // extra pixels between letters
    bool antialias = true;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

void SetColour(cairo_t* cr, Colour c);
void RoundedRect(cairo_t* cr, Box b, double radius);
void FillRounded(cairo_t* cr, Box b, double radius, Colour c);
void StrokeRounded(cairo_t* cr, Box b, double radius, double width, Colour c);
void VerticalGradient(cairo_t* cr, Box b, double radius, Colour top, Colour bottom);

// Draws one line of text inside b, centred vertically on the cap height.
void DrawText(cairo_t* cr, const std::string& text, Box b, const TextStyle& style);
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// The largest size not above style.size at which text fits into width.
double FitSize(cairo_t* cr, const std::string& text, const TextStyle& style, double width);

// Writes a surface as PNG; false when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const std::string& path);

} // namespace Morvane::Artwork
