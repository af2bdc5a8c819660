#pragma once

#include "tools/artwork/Paint.h"

#include <functional>
#include <string>
#include <vector>

namespace Morvane::Artwork {

// Runs paint once per frame with the context clipped and moved to that frame.
void ForEachFrame(cairo_t* cr, int width, int frameHeight, int frames,
                  const std::function<void(cairo_t*, Box, int)>& paint);

void PaintButtonFace(cairo_t* cr, Box b, bool pressed);
void PaintLed(cairo_t* cr, double cx, double cy, double radius, bool lit, Colour colour);

// A push button: frame 0 up, frame 1 held down.
void PaintCaptionButton(cairo_t* cr, Box b, const std::string& caption, bool pressed);
// An on/off switch: an LED before the caption, lit in frame 1.
void PaintLedButton(cairo_t* cr, Box b, const std::string& caption, bool lit, Colour led);
// A switch with one named state per frame and a row of pips for the position.
void PaintStateButton(cairo_t* cr, Box b, const std::string& caption, int state, int states);
// The scope's draw-mode switch: a small picture of the mode before its name.
void PaintDrawModeButton(cairo_t* cr, Box b, int mode);
void PaintArrowButton(cairo_t* cr, Box b, bool pointsRight, bool pressed);
void PaintPlusMinusButton(cairo_t* cr, Box b, bool plus, bool pressed);
void PaintTabButton(cairo_t* cr, Box b, const std::string& caption, bool active);
// The section on/off LED of 20 x 20.
void PaintPowerLed(cairo_t* cr, Box b, bool lit);

} // namespace Morvane::Artwork
