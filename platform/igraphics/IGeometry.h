#pragma once

#include <algorithm>

// Plain value types shared by the graphics context and its controls.

// A rectangle in surface pixels; right and bottom are exclusive.
struct IRect {
    int L = 0, T = 0, R = 0, B = 0;

    constexpr IRect() = default;
    constexpr IRect(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}

    constexpr int W() const { return R - L; }
    constexpr int H() const { return B - T; }
    constexpr bool Empty() const { return R <= L || B <= T; }
    constexpr bool Contains(int x, int y) const { return x >= L && x < R && y >= T && y < B; }
    constexpr bool Contains(const IRect& r) const { return r.L >= L && r.T >= T && r.R <= R && r.B <= B; }
    constexpr IRect Inset(int d) const { return IRect(L + d, T + d, R - d, B - d); }
    constexpr IRect Offset(int dx, int dy) const { return IRect(L + dx, T + dy, R + dx, B + dy); }
    IRect Intersect(const IRect& o) const
    {
        return IRect(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
    }
    constexpr bool operator==(const IRect&) const = default;
};

// Alpha, red, green, blue, each 0 ... 255. Alpha is a blend factor: 255 paints the
// colour as it is, 0 leaves the surface unchanged.
struct IColor {
    int A = 255, R = 0, G = 0, B = 0;

    constexpr IColor() = default;
    constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
    constexpr bool operator==(const IColor&) const = default;
};

// How a drawing operation combines with what lies below it.
struct IBlend {
    enum class Mode { Normal, Copy };
    Mode mode = Mode::Normal;
    double weight = 1.0; // 0 ... 1, multiplies the source's own alpha

    constexpr IBlend() = default;
    constexpr IBlend(Mode m, double w) : mode(m), weight(w) {}
    static constexpr IBlend Copy() { return IBlend(Mode::Copy, 1.0); }
    static constexpr IBlend Weight(double w) { return IBlend(Mode::Normal, w); }
};

// Mouse buttons and keyboard modifiers at the time of a mouse event.
struct IMouseMod {
    bool L = false; // left button
    bool R = false; // right button
    bool S = false; // shift
    bool C = false; // control
    bool A = false; // alt

    static constexpr IMouseMod Left() { return IMouseMod{true, false, false, false, false}; }
    static constexpr IMouseMod Right() { return IMouseMod{false, true, false, false, false}; }
    static constexpr IMouseMod None() { return IMouseMod{}; }
};

// Keys that the popup menu and the text entry field act on; printable text
// arrives separately as UTF-8.
enum class IKey { Enter, Escape, Backspace, Delete, Left, Right, Up, Down, Home, End, Other };

enum class EDirection { Vertical, Horizontal };

enum class EFileAction { Open = 0, Save = 1 };
