#pragma once

#include "tools/artwork/Paint.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace Morvane::Artwork {

// A small picture for one step of a stepped knob, drawn into a unit box
// (x and y from 0 to 1, y up).
using StepGlyph = std::function<double(double)>;

struct KnobLook {
    bool centred = false;                // value arc starts at the top
    Colour arc = Rgb(0xff8a24);          // value arc and lit step dot
    std::vector<std::string> stepLabels; // stepped knob: one label per frame
    std::vector<StepGlyph> stepGlyphs;   // stepped knob: one curve per frame
};

// Paints `frames` knob frames of size x size, stacked vertically, frame 0 on
// top, sweeping 300 degrees clockwise from lower left to lower right.
void PaintKnobStrip(cairo_t* cr, int size, int frames, const KnobLook& look);

} // namespace Morvane::Artwork
