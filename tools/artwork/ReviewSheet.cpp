/*
 * Builds two review images from the PNGs listed in the resource catalogue. The catalogue sheet
 * tiles every image with all its frames on a checkerboard; the layout sheet renders three window
 * tabs side by side from fixed image placements and sample labels. An ImageStore loads each id
 * from a directory on first use and caches the surface, recording any failed read. Both sheets end
 * in Finish, which writes the PNG and returns false if the write or any image load failed. A frame
 * is drawn by clipping to one frame's rectangle and shifting the source up by frame index times
 * frame height.
 */
#include "tools/artwork/ReviewSheet.h"

#include "resources/ImageCatalog.h"
#include "tools/artwork/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morvane::Artwork {
namespace {

using Resources::ImageSpec;

struct SurfaceDeleter {
    // Lets unique_ptr destroy the cached surfaces when the store goes away.
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class ImageStore {
public:
    explicit ImageStore(std::string dir) : dir_(std::move(dir)) {}

    // Null (with a message) when the file is missing or not a PNG.
    cairo_surface_t* Get(int id)
    {
        // Failed loads are cached as null too, so each failure is reported once and never retried.
        // An id missing from the catalogue caches null with no message and leaves Ok() true.
        auto it = cache_.find(id);
        if (it != cache_.end()) return it->second.get();
        const ImageSpec* spec = Spec(id);
        cairo_surface_t* s = nullptr;
        if (spec) {
            const std::string path = dir_ + "/" + spec->file;
            s = cairo_image_surface_create_from_png(path.c_str());
            // cairo returns an error surface rather than null when reading fails, so the status is
            // checked and the surface destroyed.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "artwork: cannot read %s\n", path.c_str());
                cairo_surface_destroy(s);
                s = nullptr;
                ok_ = false;
            }
        }
        cache_[id] = Surface(s);
        return s;
    }

    static const ImageSpec* Spec(int id)
    {
        // A linear scan; with duplicate ids the first entry wins.
        for (const ImageSpec& s : Resources::kImageCatalog)
            if (s.id == id) return &s;
        return nullptr;
    }

    bool Ok() const { return ok_; }

private:
    std::string dir_;
    std::map<int, Surface> cache_;
    bool ok_ = true;
};

void Checkerboard(cairo_t* cr, Box b)
{
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    SetColour(cr, Rgb(0x6a6f75));
    cairo_paint(cr);
    SetColour(cr, Rgb(0x585c61));
    // Rows 8 pixels tall alternate between a 0 and an 8 offset, so the row at y 8 starts its dark
    // squares at x 8. All squares go into one path for a single fill, and the clip trims partial
    // squares at the edges.
    for (int y = 0; y < b.h; y += 8)
        for (int x = (y / 8) % 2 * 8; x < b.w; x += 16) cairo_rectangle(cr, b.x + x, b.y + y, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws frame f of an image at (x, y).
void DrawFrame(cairo_t* cr, cairo_surface_t* image, const ImageSpec& spec, int frame, double x, double y,
               double alpha = 1.0)
{
    // A frame count of 0 means the whole image is one frame. A 640-high image with 10 frames has
    // 64-pixel frames, and frame 3 is drawn with its source shifted up 192.
    const int fh = spec.frames > 0 ? spec.height / spec.frames : spec.height;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, spec.width, fh);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, x, y - frame * fh);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// ---- catalogue sheet ----

struct Tile {
    const ImageSpec* spec;
    int columns, rows;
    double w, h;
};

// Holds the two label lines, 14 and 13 pixels tall.
constexpr double kLabelHeight = 30;
constexpr double kGap = 14;
constexpr double kSheetWidth = 1800;

// Tall pictures without frames are cut into squares so they fit the sheet.
int SheetFrames(const ImageSpec& spec)
{
    if (spec.frames > 0) return spec.frames;
    // A 100 × 500 image without frames becomes five 100 × 100 squares. At 450 high the height does
    // not divide evenly, so it stays one piece.
    if (spec.height > 400 && spec.height % spec.width == 0) return spec.height / spec.width;
    return 1;
}

Tile MakeTile(const ImageSpec& spec)
{
    const int frames = SheetFrames(spec);
    const int fh = spec.height / frames;
    // Counts how many frames fit in 620 pixels with 2-pixel gutters. For width 60 that is 620 / 62
    // = 10; an image wider than 618 still gets one column.
    const int fit = std::max(1, static_cast<int>(620 / (spec.width + 2)));
    const int columns = std::min(frames, fit);
    // Ceiling division: 25 frames in 10 columns need 3 rows.
    const int rows = (frames + columns - 1) / columns;
    // The 150-pixel minimum leaves room for the label text above narrow images.
    const double w = std::max(columns * (spec.width + 2.0), 150.0);
    return {&spec, columns, rows, w, kLabelHeight + rows * (fh + 2.0)};
}

void DrawTile(cairo_t* cr, ImageStore& store, const Tile& t, double x, double y)
{
    const ImageSpec& s = *t.spec;
    char head[96];
    // The header line shows the id, the size and either the frame count or "no control". snprintf
    // cuts it to 95 characters.
    std::snprintf(head, sizeof head, "%d  %dx%d  %s", s.id, s.width, s.height,
                  s.frames > 0 ? (std::to_string(s.frames) + " frames").c_str() : "no control");
    DrawText(cr, head, {x, y, t.w, 14}, {Face::SansBold, 11, Palette::kText, Align::Left});
    std::string file = s.file;
    DrawText(cr, file, {x, y + 14, t.w, 13}, {Face::Sans, 9, Palette::kTextDim, Align::Left});
    cairo_surface_t* image = store.Get(s.id);
    const int frames = SheetFrames(s);
    const int fh = s.height / frames;
    for (int f = 0; f < frames; ++f) {
        const double fx = x + (f % t.columns) * (s.width + 2.0);
        const double fy = y + kLabelHeight + (f / t.columns) * (fh + 2.0);
        Checkerboard(cr, {fx, fy, static_cast<double>(s.width), static_cast<double>(fh)});
        if (image) {
            // A copy with the sheet's frame count lets DrawFrame slice unframed tall images into
            // the same squares as the layout.
            ImageSpec cut = s;
            cut.frames = frames;
            DrawFrame(cr, image, cut, f, fx, fy);
        }
    }
}

// ---- layout sheet ----

struct Placed {
    int id;
    int x, y;
    int frame;
    double alpha = 1.0;
};

struct Label {
    Box rect;
    std::string text;
    Colour colour = Rgb(0xffffff);
    Align align = Align::Centre;
    double size = 13;
};

Label L(double l, double t, double r, double b, std::string text, Colour c = Rgb(0xffffff), Align align = Align::Centre,
        double size = 13)
{
    // Converts left, top, right, bottom into a Box: L(55, 533, 115, 549) gives x 55, y 533, w 60,
    // h 16.
    return {{l, t, r - l, b - t}, std::move(text), c, align, size};
}

const std::vector<Placed>& PluginTabImages()
{
    // Built once on first call, in window coordinates. List order is paint order, so later entries
    // cover earlier ones.
    static const std::vector<Placed> images = {
        {10006, 0, 43, 0},
        // input
        {3033, 60, 548, 127},
        {3002, 125, 563, 64},
        {3032, 175, 563, 30},
        {1001, 61, 615, 0},
        // info display
        {2007, 30, 625, 0},
        {1021, 350, 647, 0},
        // output
        {3030, 270, 563, 64},
        {3032, 320, 563, 0},
        {3008, 370, 563, 127},
        {3022, 420, 563, 90},
        {1016, 471, 615, 0, 0.25},
        {1010, 414, 615, 1},
        {3033, 470, 548, 100},
        // preset bar
        {1019, 41, 436, 0},
        {1014, 275, 436, 0},
        {1000, 219, 459, 0},
        {1012, 41, 464, 0},
        {1024, 91, 464, 0},
        {2008, 61, 436, 0},
        // filter
        {3016, 60, 124, 40},
        {3001, 115, 114, 127},
        {3031, 170, 114, 20},
        {3017, 235, 124, 2},
        {1028, 47, 82, 1},
        {4000, 110, 175, 0},
        {4001, 153, 174, 0},
        {5002, 51, 170, 0},
        {5002, 225, 170, 0},
        {2006, 44, 191, 0},
        {2006, 218, 191, 0},
        // modulation
        {1028, 303, 82, 1},
        {3024, 336, 172, 50},
        {3025, 312, 114, 25},
        {3026, 370, 114, 0},
        {3025, 440, 114, 60},
        {3025, 500, 114, 0},
        {3023, 440, 172, 0},
        {3024, 500, 172, 80},
        // distortion / dynamic shaper
        {2001, 227, 266, 0},
        {2002, 45, 266, 0},
        {2003, 227, 244, 0},
        {1028, 47, 228, 1},
        {3006, 184, 370, 70},
        {1019, 207, 244, 0},
        {1014, 367, 244, 0},
        {1008, 177, 289, 0},
        {5000, 177, 268, 1},
        {1022, 177, 310, 0},
        {3003, 49, 380, 127},
        {3007, 93, 380, 127},
        {3004, 137, 380, 0},
        {3006, 370, 370, 0},
        {1009, 369, 289, 0},
        {1013, 369, 268, 0},
        {1018, 369, 310, 0},
        {3010, 429, 370, 0},
        // equalizer
        {2005, 312, 502, 0},
        {3014, 322, 455, 64},
        {3015, 372, 455, 90},
        {3013, 422, 455, 30},
        {3009, 475, 455, 64},
    };
    return images;
}

const std::vector<Label>& PluginTabLabels()
{
    // Read only while the static list below is first built.
    const Colour cyan = Rgb(0x7fffff);
    static const std::vector<Label> labels = {
        L(55, 533, 115, 549, "In-Vol"),
        L(55, 598, 115, 614, "0.0dB"),
        L(112, 549, 172, 565, "DC-Offset"),
        L(112, 598, 172, 614, "0.000"),
        L(162, 549, 222, 565, "In-Sat"),
        L(162, 598, 222, 614, "23.6%"),
        L(50, 650, 310, 666, "SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM", Rgb(0xffffff), Align::Left),
        L(405, 650, 555, 666, "MAX LEVEL: -oo dB", cyan, Align::Left),
        L(257, 549, 317, 565, "Pan"),
        L(257, 598, 317, 614, "0.000"),
        L(307, 549, 367, 565, "Out-Sat"),
        L(307, 598, 367, 614, "0.0%"),
        L(357, 549, 417, 565, "Dry/Wet"),
        L(357, 598, 417, 614, "100.0%"),
        L(407, 533, 467, 549, "Limiter"),
        L(407, 549, 467, 565, "Threshold"),
        L(407, 598, 467, 614, "-3.0dB"),
        L(465, 533, 525, 549, "Out-Vol"),
        L(465, 598, 525, 614, "-2.1dB"),
        L(61, 440, 275, 452, "01: Initial Preset"),
        L(45, 109, 105, 125, "In-Drive"),
        L(105, 101, 165, 117, "Cutoff"),
        L(160, 101, 220, 117, "Reso/BW"),
        L(220, 109, 280, 125, "Transition"),
        L(45, 154, 105, 170, "0.315"),
        L(105, 154, 165, 170, "cutoff"),
        L(160, 154, 220, 170, "0.157"),
        L(220, 154, 280, 170, "transition"),
        L(110, 194, 214, 210, "filter balance text"),
        L(44, 195, 106, 207, "RBJ-LP"),
        L(218, 195, 280, 207, "CH-HP24"),
        L(321, 159, 381, 175, "Amount"),
        L(297, 101, 357, 117, "Rate"),
        L(355, 101, 415, 117, "Waveform"),
        L(297, 144, 357, 160, "787.4Hz"),
        L(355, 144, 415, 160, "ring form"),
        L(425, 101, 485, 117, "Rate"),
        L(485, 101, 545, 117, "Feedb."),
        L(425, 159, 485, 175, "Sync."),
        L(485, 159, 545, 175, "Amount"),
        L(485, 202, 545, 218, "0.630"),
        L(425, 144, 485, 160, "9.449Hz"),
        L(485, 144, 545, 160, "0.000"),
        L(425, 202, 485, 218, "off"),
        L(321, 202, 381, 218, "0.394"),
        L(234, 409, 362, 425, "Distortion Curve"),
        L(46, 316, 175, 332, "Curve Preview"),
        L(46, 331, 175, 347, "interpolation"),
        L(227, 248, 367, 260, "01: Linear"),
        L(174, 355, 234, 371, "Amount"),
        L(174, 410, 234, 426, "0.551"),
        L(34, 366, 94, 382, "BitCrash"),
        L(34, 410, 94, 426, "64 bit"),
        L(78, 366, 138, 382, "SmpRate"),
        L(78, 410, 138, 426, "44100 Hz"),
        L(122, 366, 182, 382, "Gate"),
        L(122, 410, 182, 426, "-oo dB"),
        L(360, 355, 420, 371, "Amount"),
        L(360, 410, 420, 426, "0.000"),
        L(419, 355, 479, 371, "Shape"),
        L(419, 410, 479, 426, "shape"),
        L(228, 389, 357, 405, "shaper mode", Rgb(0xffffff), Align::Right),
        L(307, 441, 367, 457, "Bass"),
        L(307, 485, 367, 501, "0.0 dB"),
        L(357, 441, 417, 457, "Mid"),
        L(357, 485, 417, 501, "0.0 dB"),
        L(407, 441, 467, 457, "High"),
        L(407, 485, 467, 501, "0.0 dB"),
        L(460, 441, 520, 457, "LP/HP"),
        L(460, 506, 540, 522, "freq."),
        L(307, 506, 367, 522, "400 Hz", Rgb(0xff0000)),
        L(357, 506, 417, 522, "2000 Hz", Rgb(0xff7f00)),
        L(407, 506, 467, 522, "4000 Hz", Rgb(0xffff00)),
    };
    return labels;
}

const std::vector<Placed>& ScopeTabImages()
{
    static const std::vector<Placed> images = {
        {2012, 411, 297, 0}, {2011, 25, 85, 0},   {1004, 35, 295, 0},  {5001, 391, 300, 0},
        {5003, 516, 300, 0}, {1007, 183, 300, 1}, {1015, 247, 300, 1}, {1005, 119, 300, 1},
    };
    return images;
}

void DrawPlaced(cairo_t* cr, ImageStore& store, const std::vector<Placed>& list)
{
    // Entries whose id is unknown or whose image failed to load are skipped, leaving what lies
    // beneath visible.
    for (const Placed& p : list) {
        const ImageSpec* spec = ImageStore::Spec(p.id);
        cairo_surface_t* image = store.Get(p.id);
        if (spec && image) DrawFrame(cr, image, *spec, p.frame, p.x, p.y, p.alpha);
    }
}

void DrawLabels(cairo_t* cr, const std::vector<Label>& labels)
{
    // Labels use the plain face with no tracking and antialiasing off.
    for (const Label& l : labels) DrawText(cr, l.text, l.rect, {Face::Sans, l.size, l.colour, l.align, 0, false});
}

void DrawEyes(cairo_t* cr, double level)
{
    // Only the red channel carries the level: 0.85 × 255 = 216.75 truncates to 216, with green and
    // blue 0.
    SetColour(cr, Rgb(static_cast<std::uint32_t>(std::trunc(level * 255)) << 16));
    // The same two triangles as the logo's eye rectangles, in window coordinates. DrawWindow
    // paints them before the logo image, so they show through its slits.
    cairo_move_to(cr, 188, 186);
    cairo_line_to(cr, 188, 220);
    cairo_line_to(cr, 260, 220);
    cairo_close_path(cr);
    cairo_move_to(cr, 320, 220);
    cairo_line_to(cr, 392, 220);
    cairo_line_to(cr, 392, 186);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawScopeTraces(cairo_t* cr)
{
    // The centre lines the scope draws, and a sample trace per lane.
    const double left = 30, top = 90, right = 551, q = 50;
    // Antialiasing stays off and the lines are offset by 0.5 so one-pixel lines cover single pixel
    // columns and rows. It is reset at the end because nothing saves it.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Rgb(0xffffff, 0.25));
    for (double y : {top + q, top + 3 * q}) {
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, right, y + 0.5);
    }
    cairo_stroke(cr);
    for (int lane = 0; lane < 2; ++lane) {
        // The lane centres are 140 and 240, each with a half-height of 50.
        const double centre = top + q + lane * 2 * q;
        for (int i = 1; i < 520; ++i) {
            // A fast sine times a slow one, amplified by 1.6 and clamped to ±1. Each lane's phase
            // is shifted by one radian, and the peaks reach 40 pixels from centre.
            const double v = std::max(-1.0, std::min(1.0, 1.6 * std::sin(i * 0.09 + lane) * std::sin(i * 0.011)));
            SetColour(cr, Rgb(0x3f3f3f));
            // Each column draws a grey bar from the centre to the value, then a one-pixel light
            // dot at its tip.
            cairo_move_to(cr, left + i + 0.5, centre);
            cairo_line_to(cr, left + i + 0.5, centre - v * q * 0.8);
            cairo_stroke(cr);
            SetColour(cr, Rgb(0xfffafa));
            cairo_rectangle(cr, left + i, std::trunc(centre - v * q * 0.8), 1, 1);
            cairo_fill(cr);
        }
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void DrawTabButtons(cairo_t* cr, ImageStore& store, int activeTab)
{
    // The active tab's button uses frame 1 and the others frame 0.
    DrawPlaced(cr, store,
               {{1026, 170, 705, activeTab == 0 ? 1 : 0},
                {1027, 250, 705, activeTab == 1 ? 1 : 0},
                {1025, 330, 705, activeTab == 2 ? 1 : 0},
                {10011, 20, 705, 0}});
}

void DrawWindow(cairo_t* cr, ImageStore& store, int tab)
{
    // The background image goes first. Tab 2, or any value other than 0 and 1, draws the about
    // tab.
    DrawPlaced(cr, store, {{10005, 0, 0, 0}});
    if (tab == 0) {
        DrawPlaced(cr, store, PluginTabImages());
        DrawLabels(cr, PluginTabLabels());
    } else if (tab == 1) {
        DrawPlaced(cr, store, ScopeTabImages());
        DrawScopeTraces(cr);
        DrawLabels(cr, {L(417, 306, 517, 322, "100 %", Rgb(0xffffff), Align::Centre, 14)});
    } else {
        DrawPlaced(cr, store, {{10003, 445, 575, 0}});
        DrawLabels(cr, {L(445, 670, 545, 686, "morvane.example/skarn-fx")});
        DrawEyes(cr, 0.85);
        DrawPlaced(cr, store, {{10004, 5, 50, 0}, {10002, 86, 420, 0}, {10010, 240, 590, 0}});
    }
    DrawTabButtons(cr, store, tab);
}

bool Finish(cairo_surface_t* sheet, const std::string& outPath, const ImageStore& store)
{
    // The sheet is written even when some images failed, so it can still be inspected.
    const bool written = WritePng(sheet, outPath);
    if (!written) std::fprintf(stderr, "artwork: cannot write %s\n", outPath.c_str());
    return written && store.Ok();
}

} // namespace

bool WriteCatalogueSheet(const std::string& imageDir, const std::string& outPath)
{
    // Uses its own store, so every sheet loads and checks its images afresh.
    ImageStore store(imageDir);
    std::vector<Tile> tiles;
    for (const ImageSpec& s : Resources::kImageCatalog) tiles.push_back(MakeTile(s));

    // Shelf packing in id order.
    struct Spot {
        double x, y;
    };
    std::vector<Spot> spots;
    double x = kGap, y = kGap, shelf = 0;
    for (const Tile& t : tiles) {
        // A tile that would cross the right margin starts a new shelf. At x 1700, a 150-wide tile
        // ends at 1850 > 1786 and wraps.
        if (x + t.w > kSheetWidth - kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        spots.push_back({x, y});
        x += t.w + kGap;
        shelf = std::max(shelf, t.h);
    }
    // The sheet height is the bottom of the last shelf plus one gap.
    const int height = static_cast<int>(y + shelf + kGap);

    // RGB24 has no alpha, so the checkerboards are what show transparent pixels in the images.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kSheetWidth), height);
    cairo_t* cr = cairo_create(sheet);
    SetColour(cr, Rgb(0x101214));
    cairo_paint(cr);
    for (std::size_t i = 0; i < tiles.size(); ++i) DrawTile(cr, store, tiles[i], spots[i].x, spots[i].y);
    cairo_destroy(cr);
    const bool ok = Finish(sheet, outPath, store);
    cairo_surface_destroy(sheet);
    return ok;
}

bool WriteLayoutSheet(const std::string& imageDir, const std::string& outPath)
{
    ImageStore store(imageDir);
    const int gap = 20;
    const int header = 28;
    // 3 × 580 + 4 × 20 = 1820 wide and 750 + 28 + 20 = 798 high.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * 580 + 4 * gap, 750 + header + gap);
    cairo_t* cr = cairo_create(sheet);
    SetColour(cr, Rgb(0x101214));
    cairo_paint(cr);
    const char* titles[] = {"Plug-in tab", "Scope tab", "About tab"};
    for (int tab = 0; tab < 3; ++tab) {
        // Each tab's column starts a gap after the previous one; tab 2 starts at 20 + 2 × 600 =
        // 1220.
        const double x = gap + tab * (580 + gap);
        DrawText(cr, titles[tab], {x, 6, 580, 18}, {Face::SansBold, 13, Palette::kText, Align::Left});
        cairo_save(cr);
        cairo_translate(cr, x, header);
        // The clip keeps each tab's drawing inside its own 580 × 750 window area.
        cairo_rectangle(cr, 0, 0, 580, 750);
        cairo_clip(cr);
        DrawWindow(cr, store, tab);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = Finish(sheet, outPath, store);
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace Morvane::Artwork
