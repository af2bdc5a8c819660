/*
 * Holds one set of compile-time colour constants shared by every image, grouped into window and
 * section surfaces, text, display, accents, buttons, knobs and LEDs. Each is built with Rgb at
 * full opacity. Because they are inline constexpr, every file that includes this header sees the
 * same value without a separate definition.
 */
#pragma once

#include "tools/artwork/Paint.h"

// One palette for every image, so the pieces read as one panel.
namespace Morvane::Artwork::Palette {

inline constexpr Colour kWindow = Rgb(0x1b1e22);
inline constexpr Colour kWindowLow = Rgb(0x15171a);
inline constexpr Colour kHeader = Rgb(0x121417);
inline constexpr Colour kSection = Rgb(0x262a2f);
inline constexpr Colour kSectionEdge = Rgb(0x454c55);
inline constexpr Colour kSectionShine = Rgb(0x32373d);
inline constexpr Colour kDivider = Rgb(0x3a4047);

inline constexpr Colour kTitle = Rgb(0xe8a35a);
inline constexpr Colour kText = Rgb(0xe9ecef);
inline constexpr Colour kTextDim = Rgb(0x8f98a2);

inline constexpr Colour kDisplay = Rgb(0x0d0f11);
inline constexpr Colour kDisplayEdge = Rgb(0x3b4249);
inline constexpr Colour kGrid = Rgb(0x1f252b);
inline constexpr Colour kGridStrong = Rgb(0x2e363e);

inline constexpr Colour kAccent = Rgb(0xff8a24);
inline constexpr Colour kAccentDeep = Rgb(0x7a3a0c);
inline constexpr Colour kRed = Rgb(0xff3b2f);
inline constexpr Colour kIce = Rgb(0x5fd3ff);

// The raised button pair runs from light at the top to dark at the bottom; the pressed pair runs
// the other way.
inline constexpr Colour kButtonTop = Rgb(0x4a5159);
inline constexpr Colour kButtonBottom = Rgb(0x30353b);
inline constexpr Colour kButtonPressedTop = Rgb(0x1c1f23);
inline constexpr Colour kButtonPressedBottom = Rgb(0x2a2e33);
inline constexpr Colour kButtonEdge = Rgb(0x0c0d0f);
inline constexpr Colour kCaption = Rgb(0xd4d9de);

inline constexpr Colour kKnobTrack = Rgb(0x3a4048);
inline constexpr Colour kKnobLight = Rgb(0x5a626b);
inline constexpr Colour kKnobDark = Rgb(0x1c1f23);
inline constexpr Colour kPointer = Rgb(0xf6f7f8);

inline constexpr Colour kLedOff = Rgb(0x3b2a22);
inline constexpr Colour kLedOffRim = Rgb(0x16181b);

} // namespace Morvane::Artwork::Palette
