#pragma once

#include "platform/igraphics/IGeometry.h"

#include <cstdio>
#include <cstring>

// The text-style record that text controls copy: it holds no pointers, so a copy
// is independent of the style it came from.
struct IText {
    enum class Style { Normal, Bold, Italic };
    enum class Align { Left, Center, Right };
    enum class Quality { Default, NonAntiAliased, AntiAliased };

    static constexpr int kFontNameSize = 32;

    int size = 12; // the cell height in pixels (ascent plus descent)
    IColor color{255, 0, 0, 0};
    char font[kFontNameSize] = "Verdana";
    Style style = Style::Normal;
    Align align = Align::Center;
    int orientation = 0;
    Quality quality = Quality::Default;
    IColor textEntryBackground{255, 255, 255, 255};
    IColor textEntryForeground{255, 0, 0, 0};

    IText() = default;
    IText(int size_, const IColor& color_, const char* font_, Style style_, Align align_, int orientation_,
          Quality quality_, const IColor& entryBackground = IColor(255, 255, 255, 255),
          const IColor& entryForeground = IColor(255, 0, 0, 0))
        : size(size_), color(color_), style(style_), align(align_), orientation(orientation_), quality(quality_),
          textEntryBackground(entryBackground), textEntryForeground(entryForeground)
    {
        SetFont(font_);
    }

    void SetFont(const char* name) { std::snprintf(font, sizeof font, "%s", name ? name : ""); }
};
