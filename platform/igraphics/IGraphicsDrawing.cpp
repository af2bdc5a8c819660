/*
 * Draws for the controls' Render into the surface: bitmaps, lines, rectangle fills and outlines,
 * triangles and text, and reads pixels back or saves them as a PNG. Every drawing method first
 * calls EnsureSurface and returns quietly when there is no surface. Fills, bitmaps and text go
 * through the shared cairo context mCr, with OVER or, for a copy blend, SOURCE as the operator.
 * Lines skip cairo and write premultiplied pixels straight into the image memory, between a flush
 * and a dirty mark. DrawBitmapFrame and DrawRect are built on DrawBitmap and DrawLine, and text
 * sets up its font again on every call.
 */
#include "platform/igraphics/FontFaces.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Utf8Text.h"

#include "platform/base/Clamp.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Maps a channel to cairo's 0..1 range after clamping it, so 128 becomes about 0.502 and 300
// becomes 1.
double Unit(int channel)
{
    return std::clamp(channel, 0, 255) / 255.0;
}

// With no blend the weight is full; otherwise the weight is clamped to 0..1.
double Weight(const IBlend* blend)
{
    return blend ? Morvane::Clamp(blend->weight, 0.0, 1.0) : 1.0;
}

// A copy blend replaces the destination pixels, alpha included, instead of blending over them.
bool IsCopy(const IBlend* blend)
{
    return blend && blend->mode == IBlend::Mode::Copy;
}

// Liang-Barsky: clips the segment to [0, w - 1] x [0, h - 1]; false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double w, double h)
{
    // t0 and t1 bound the part of the segment that stays inside. For example, (-10, 5) to (10, 5)
    // with w = 20 gives t0 = 0.5 from the left edge, so x1 becomes 0 and x2 stays 10.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, w - 1 - x1, y1, h - 1 - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it (q < 0) or leaves it no
        // limit.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // The originals are kept because x1 and y1 are overwritten before x2 and y2 are computed from
    // them.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

} // namespace

// The weight scales the colour's alpha, and it does so in copy mode too.
void IGraphics::PrepareSource(const IColor& color, const IBlend* blend)
{
    cairo_set_operator(mCr, IsCopy(blend) ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(mCr, Unit(color.R), Unit(color.G), Unit(color.B), Unit(color.A) * Weight(blend));
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRect& dest, int srcX, int srcY, const IBlend* blend)
{
    if (!bitmap.Valid() || !EnsureSurface()) return;
    const double weight = Weight(blend);
    // At zero weight OVER draws nothing, but a copy still has to replace the pixels.
    if (weight <= 0.0 && !IsCopy(blend)) return;
    // Never read outside the image: the drawn area shrinks to what the image holds.
    srcX = std::clamp(srcX, 0, bitmap.W);
    srcY = std::clamp(srcY, 0, bitmap.H);
    // For example, an image 100 wide read from srcX 80 into a dest 50 wide draws only 20 columns.
    const int w = std::min(dest.W(), bitmap.W - srcX);
    const int h = std::min(dest.H(), bitmap.H - srcY);
    if (w <= 0 || h <= 0) return;
    cairo_surface_t* pixels = bitmap.image->Surface();
    if (!pixels) return;
    cairo_save(mCr);
    cairo_set_operator(mCr, IsCopy(blend) ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    // The pattern is ours to release: an image the library refuses (too
    // large to draw) gives a pattern in an error state, which cairo's own
    // surface-source call would leak. Setting it puts the context in an error
    // state, which the next drawing call mends.
    cairo_pattern_t* source = cairo_pattern_create_for_surface(pixels);
    cairo_matrix_t toImage;
    // The pattern matrix maps user space to the image, so dest's top-left corner reads the image
    // at (srcX, srcY).
    cairo_matrix_init_translate(&toImage, srcX - dest.L, srcY - dest.T);
    cairo_pattern_set_matrix(source, &toImage);
    // Nearest filtering keeps each pixel as it is.
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_set_source(mCr, source);
    cairo_pattern_destroy(source);
    cairo_rectangle(mCr, dest.L, dest.T, w, h);
    // At full weight a plain fill is enough; a partial weight clips to the area and paints with
    // that alpha.
    if (weight >= 1.0) {
        cairo_fill(mCr);
    } else {
        cairo_clip(mCr);
        cairo_paint_with_alpha(mCr, weight);
    }
    // Restoring undoes the operator and the clip, so later drawing sees neither.
    cairo_restore(mCr);
}

void IGraphics::DrawBitmapFrame(const IBitmap& bitmap, const IRect& dest, int frame, const IBlend* blend)
{
    if (!bitmap.Valid()) return;
    const int frameHeight = bitmap.FrameHeight();
    // For example, with 4 frames of height 30, frame 5 clamps to 3 and reading starts at y 90.
    frame = std::clamp(frame, 0, bitmap.Frames() - 1);
    // The area is limited to one frame's height, so the next frame of the strip never shows.
    const IRect area(dest.L, dest.T, dest.L + std::min(dest.W(), bitmap.W), dest.T + std::min(dest.H(), frameHeight));
    DrawBitmap(bitmap, area, 0, frame * frameHeight, blend);
}

// Source-over on premultiplied ARGB32: each channel is src + dst * (255 - alpha) / 255, and (t +
// (t >> 8)) >> 8 divides by 255 with rounding. The caller keeps x and y inside the surface and
// flushes before the call and marks the surface dirty after it.
void IGraphics::BlendPixel(int x, int y, std::uint32_t premultiplied, std::uint32_t alpha)
{
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(mSurface));
    const int stride = cairo_image_surface_get_stride(mSurface) / 4;
    std::uint32_t& dst = data[y * stride + x];
    if (alpha >= 255) {
        dst = premultiplied;
        return;
    }
    const std::uint32_t inv = 255 - alpha;
    auto channel = [&](int shift) {
        std::uint32_t d = (dst >> shift) & 255;
        std::uint32_t t = d * inv + 128;
        return ((premultiplied >> shift) & 255) + ((t + (t >> 8)) >> 8);
    };
    // Each channel is capped at 255 so a sum cannot spill into the next byte.
    dst = (std::min<std::uint32_t>(channel(24), 255) << 24) | (std::min<std::uint32_t>(channel(16), 255) << 16) |
          (std::min<std::uint32_t>(channel(8), 255) << 8) | std::min<std::uint32_t>(channel(0), 255);
}

void IGraphics::DrawLine(const IColor& color, double x1, double y1, double x2, double y2, const IBlend* blend)
{
    if (!EnsureSurface()) return;
    // The end points are truncated to whole pixels but stay doubles for the clipping.
    double fx1 = Morvane::SafeToInt(x1), fy1 = Morvane::SafeToInt(y1);
    double fx2 = Morvane::SafeToInt(x2), fy2 = Morvane::SafeToInt(y2);
    if (!ClipSegment(fx1, fy1, fx2, fy2, mWidth, mHeight)) return;
    // A copy forces full alpha so the pixels are replaced. Otherwise, for example, A 200 at weight
    // 0.5 gives 100.
    const std::uint32_t alpha =
        IsCopy(blend) ? 255u : static_cast<std::uint32_t>(std::lround(std::clamp(color.A, 0, 255) * Weight(blend)));
    if (alpha == 0) return;
    // Premultiplies a channel. For example, R 255 at alpha 100 gives 100.
    auto pre = [alpha](int c) {
        std::uint32_t t = static_cast<std::uint32_t>(std::clamp(c, 0, 255)) * alpha + 128;
        return (t + (t >> 8)) >> 8;
    };
    const std::uint32_t pixel = (alpha << 24) | (pre(color.R) << 16) | (pre(color.G) << 8) | pre(color.B);

    // The clipped end points are rounded, which can land just outside; the bounds test in the loop
    // covers that.
    int xa = static_cast<int>(std::lround(fx1)), ya = static_cast<int>(std::lround(fy1));
    const int xb = static_cast<int>(std::lround(fx2)), yb = static_cast<int>(std::lround(fy2));
    // Flushes first because the loop writes the image memory directly; the dirty mark at the end
    // tells cairo the memory changed.
    cairo_surface_flush(mSurface);
    const int dx = std::abs(xb - xa), sx = xa < xb ? 1 : -1;
    const int dy = -std::abs(yb - ya), sy = ya < yb ? 1 : -1;
    // Bresenham's error term covers both axes, so one step can move in x, in y or in both.
    int err = dx + dy;
    for (;;) {
        if (xa >= 0 && xa < mWidth && ya >= 0 && ya < mHeight) BlendPixel(xa, ya, pixel, alpha);
        if (xa == xb && ya == yb) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            xa += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ya += sy;
        }
    }
    cairo_surface_mark_dirty(mSurface);
}

void IGraphics::FillRect(const IColor& color, const IRect& rect, const IBlend* blend)
{
    if (rect.Empty() || !EnsureSurface()) return;
    PrepareSource(color, blend);
    // Without anti-aliasing the integer edges cover whole pixels only.
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(mCr, rect.L, rect.T, rect.W(), rect.H());
    cairo_fill(mCr);
}

void IGraphics::DrawRect(const IColor& color, const IRect& rect, const IBlend* blend)
{
    // The top and bottom rows span the full width. The sides leave out the corners so no corner
    // pixel is blended twice, and when the rect is at most one pixel tall the two rows already
    // cover everything.
    DrawLine(color, rect.L, rect.T, rect.R, rect.T, blend);
    DrawLine(color, rect.L, rect.B, rect.R, rect.B, blend);
    if (rect.B - rect.T > 1) {
        DrawLine(color, rect.L, rect.T + 1, rect.L, rect.B - 1, blend);
        DrawLine(color, rect.R, rect.T + 1, rect.R, rect.B - 1, blend);
    }
}

void IGraphics::FillTriangle(const IColor& color, int x1, int y1, int x2, int y2, int x3, int y3, const IBlend* blend)
{
    if (!EnsureSurface()) return;
    PrepareSource(color, blend);
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_NONE);
    // The closed path is filled without anti-aliasing, in the colour and blend set by
    // PrepareSource.
    cairo_move_to(mCr, x1, y1);
    cairo_line_to(mCr, x2, y2);
    cairo_line_to(mCr, x3, y3);
    cairo_close_path(mCr);
    cairo_fill(mCr);
}

namespace {

// em is the font size handed to cairo and ascent the height from the top to the baseline, both in
// pixels.
struct ScaledText {
    const Morvane::FontFace* face;
    double em;
    double ascent;
};

ScaledText SetUpFont(cairo_t* cr, const IText& style)
{
    const Morvane::FontFace& face = Morvane::FindFontFace(style.font);
    // A size below 1 is treated as 1, and the face's per-cell ratios turn it into the em and
    // ascent.
    const double cell = std::max(1, style.size);
    cairo_set_font_face(cr, face.face);
    cairo_set_font_size(cr, cell * face.emPerCell);
    cairo_font_options_t* options = cairo_font_options_create();
    // Aliased text uses full hinting, and anti-aliased text uses slight hinting with grey
    // anti-aliasing.
    const bool aliased = style.quality == IText::Quality::NonAntiAliased;
    cairo_font_options_set_antialias(options, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, aliased ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return ScaledText{&face, cell * face.emPerCell, cell * face.ascentPerCell};
}

// A text as the drawing library takes it: the text itself when it is
// drawable as it is, else its drawable reading. Text the library refuses
// would leave the context in an error state.
class DrawableText {
public:
    // The text is converted only when it is not drawable as it is. Get points into mCopy or into
    // the caller's string, so this object must not outlive that string.
    explicit DrawableText(const char* text) : mText(text)
    {
        if (Morvane::IsDrawableUtf8(text)) return;
        mCopy = Morvane::ToDrawableUtf8(text);
        mText = mCopy.c_str();
    }
    const char* Get() const { return mText; }

private:
    std::string mCopy;
    const char* mText;
};

} // namespace

int IGraphics::MeasureText(const IText& style, const char* text)
{
    // Null or empty text, no surface or a style whose face has none all measure 0.
    if (!text || !*text || !EnsureSurface()) return 0;
    const ScaledText font = SetUpFont(mCr, style);
    if (!font.face->face) return 0;
    const DrawableText drawable(text);
    cairo_text_extents_t extents;
    cairo_text_extents(mCr, drawable.Get(), &extents);
    // The advance width is used, not the ink extents, so trailing spaces count.
    return static_cast<int>(std::lround(extents.x_advance));
}

bool IGraphics::DrawText(const IText& style, const char* text, const IRect& rect)
{
    if (!text || !*text || !EnsureSurface()) return false;
    const ScaledText font = SetUpFont(mCr, style);
    if (!font.face->face) return false;
    const DrawableText drawable(text);
    cairo_text_extents_t extents;
    cairo_text_extents(mCr, drawable.Get(), &extents);
    const double width = extents.x_advance;
    double x = rect.L;
    // For example, L 10, W 100 and a width of 40 gives x = 40.
    if (style.align == IText::Align::Center)
        x = rect.L + (rect.W() - width) / 2.0;
    else if (style.align == IText::Align::Right)
        x = rect.R - width;
    // The baseline sits the rounded ascent below the top, which puts the text at the top of rect;
    // x is floored to a whole pixel.
    const double baseline = rect.T + std::round(font.ascent);
    PrepareSource(style.color, nullptr);
    cairo_move_to(mCr, std::floor(x), baseline);
    cairo_show_text(mCr, drawable.Get());
    // Clears the current point that show_text leaves, so the next drawing starts a fresh path.
    cairo_new_path(mCr);
    return true;
}

std::uint32_t IGraphics::PixelAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || !EnsureSurface()) return 0;
    // Flushes so pending cairo drawing is in memory before it is read.
    cairo_surface_flush(mSurface);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(mSurface));
    return data[y * (cairo_image_surface_get_stride(mSurface) / 4) + x];
}

bool IGraphics::SavePng(const char* path)
{
    if (!EnsureSurface()) return false;
    cairo_surface_flush(mSurface);
    // The surface is flushed even when path is null, and a null path returns false.
    return path && cairo_surface_write_to_png(mSurface, path) == CAIRO_STATUS_SUCCESS;
}
