/*
 * Lists, as a constexpr table, every control the editor builds, so the editor's construction can
 * be checked against it row by row. Each ControlRow gives one control's class name, rectangle,
 * bound parameter, bitmap and frame count, text style, first text, tab and tooltip. The tab
 * constants say where a row is shown, and At turns a position plus one bitmap frame's size into a
 * rectangle. Rows are grouped under section headings but ordered exactly as constructed. If
 * construction order changes, rows must be moved here, not only edited, or both drawing and hit
 * order stop matching.
 */
#pragma once

#include "editor/TextStyles.h"
#include "platform/igraphics/IGeometry.h"

#include <array>

namespace Morvane::Testing {

// One control of the editor as the construction adds it: class (without its
// namespace), rectangle, bound parameter (-1 none), bitmap id and frame count
// (0 for a control without a bitmap of its own), text style (null when the
// control draws no text), first text (a feedback text shows the first
// program's value at 44.1 kHz; null when the text is computed or none), tab
// (-1: always shown) and the tooltip (null: the bound parameter's name, or
// none).
struct ControlRow {
    // Class name without its namespace, as a string literal. Many rows share a class, such as
    // IKnobMultiControl for each bitmap knob and ITextControl for static labels.
    const char* cls;
    // Window pixels of the 580 × 750 window, which the first row covers whole. Where rectangles
    // overlap, the later row is hit first. For example, the fader at IRect(110, 174, 214, 187)
    // follows the bitmap At(110, 175, 104, 10) beneath it, so clicks there reach the fader.
    IRect rect;
    // A knob and its caption usually share an index: 0 is used by both the knob at (60, 548) and
    // the IMvCaptionControl below it. Bitmaps, labels, menus and buttons that act without a
    // parameter hold -1.
    int param;
    // Resource id of the control's own bitmap, 0 when it has none. Ids repeat across rows: 1028 is
    // the bitmap of three separate switches, and 3025 of three knobs.
    int bitmap;
    // 128 for most knobs and 2 for two-state switches and buttons. Some knobs and switches have 3,
    // 5 or 10 frames, static pictures have 1, and rows without a bitmap have 0.
    int frames;
    // Pointer to a member of TextStyles, so the table can name a style without holding an IText.
    // Read it as (styles.*row.style) on a TextStyles object. Labels mostly use label, while the
    // equalizer's frequency labels use red, orange and yellow, and "Shaper" uses right.
    IText TextStyles::*style;
    // Compared as an exact literal. Feedback texts such as "22040.0Hz", "44100Hz" and "0.0dB" come
    // from the first program at 44.1 kHz, so they change if that program or the rate changes.
    const char* text;
    // One of the tab constants below.
    int tab;
    // Set on unbound controls such as the reset and file buttons, and on one bound switch
    // (parameter 3), whose tooltip therefore does not come from its parameter's name.
    const char* tooltip;
};

// Rows with this value are shown on every tab: the window background, the three tab buttons and
// the badge at the end.
inline constexpr int kNoTab = -1;
// Plain ints so they fit in ControlRow::tab next to kNoTab.
inline constexpr int kPluginTab = 0;
inline constexpr int kScopeTab = 1;
inline constexpr int kAboutTab = 2;

// A control placed at a point: its rectangle is one frame of its bitmap.
constexpr IRect At(int x, int y, int w, int h)
{
    // Width and height are one bitmap frame, so At(60, 548, 50, 50) is IRect(60, 548, 110, 598).
    // Text rows use IRect directly because their boxes are not bitmap frames.
    return IRect(x, y, x + w, y + h);
}

// Every control of the editor in the order of construction, which is the
// order of drawing and, reversed, of mouse hits.
inline constexpr std::array<ControlRow, 152> kEditorLayout{{
    // Window background, controls background, tab buttons.
    {"IBitmapControl", At(0, 0, 580, 750), -1, 10005, 1, nullptr, nullptr, kNoTab, nullptr},
    {"IBitmapControl", At(0, 43, 580, 670), -1, 10006, 1, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvTabButton", At(170, 705, 80, 25), -1, 1026, 2, nullptr, nullptr, kNoTab, nullptr},
    {"IMvTabButton", At(250, 705, 80, 25), -1, 1027, 2, nullptr, nullptr, kNoTab, nullptr},
    {"IMvTabButton", At(330, 705, 80, 25), -1, 1025, 2, nullptr, nullptr, kNoTab, nullptr},
    // Input section.
    {"ITextControl", IRect(55, 533, 115, 549), -1, 0, 0, &TextStyles::label, "In-Vol", kPluginTab, nullptr},
    {"IKnobMultiControl", At(60, 548, 50, 50), 0, 3033, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(55, 598, 115, 614), 0, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(112, 549, 172, 565), -1, 0, 0, &TextStyles::label, "DC-Offset", kPluginTab, nullptr},
    {"IKnobMultiControl", At(125, 563, 35, 35), 1, 3002, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(112, 598, 172, 614), 1, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(162, 549, 222, 565), -1, 0, 0, &TextStyles::label, "In-Sat", kPluginTab, nullptr},
    {"IKnobMultiControl", At(175, 563, 35, 35), 2, 3032, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(162, 598, 222, 614), 2, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(61, 615, 48, 20), 3, 1001, 5, nullptr, nullptr, kPluginTab, "Input Channel Mode: Stereo"},
    // Info display.
    {"IBitmapControl", At(30, 625, 520, 60), -1, 2007, 1, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvHostInfoText", IRect(50, 650, 310, 666), -1, 0, 0, &TextStyles::hostInfo, nullptr, kPluginTab, nullptr},
    {"IMvMaxLevelText", IRect(405, 650, 555, 666), -1, 0, 0, &TextStyles::maxLevel, "MAX LEVEL: -oo dB", kPluginTab,
     nullptr},
    {"IMvResetButton", At(350, 647, 48, 20), -1, 1021, 2, nullptr, nullptr, kPluginTab, "Reset Max Signal Level"},
    // Output section.
    {"IKnobMultiControl", At(270, 563, 35, 35), 38, 3030, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(257, 549, 317, 565), -1, 0, 0, &TextStyles::label, "Pan", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(257, 598, 317, 614), 38, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(320, 563, 35, 35), 39, 3032, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(307, 549, 367, 565), -1, 0, 0, &TextStyles::label, "Out-Sat", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(307, 598, 367, 614), 39, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(370, 563, 35, 35), 40, 3008, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(357, 549, 417, 565), -1, 0, 0, &TextStyles::label, "Dry/Wet", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(357, 598, 417, 614), 40, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(420, 563, 35, 35), 41, 3022, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(407, 533, 467, 549), -1, 0, 0, &TextStyles::label, "Limiter", kPluginTab, nullptr},
    {"ITextControl", IRect(407, 549, 467, 565), -1, 0, 0, &TextStyles::label, "Threshold", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(407, 598, 467, 614), 41, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(471, 615, 48, 20), 44, 1016, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(414, 615, 48, 20), 42, 1010, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(470, 548, 50, 50), 43, 3033, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(465, 533, 525, 549), -1, 0, 0, &TextStyles::label, "Out-Vol", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(465, 598, 525, 614), 43, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    // Preset bar.
    {"IMvPresetSwitch", At(41, 436, 20, 20), -1, 1019, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvPresetSwitch", At(275, 436, 20, 20), -1, 1014, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(219, 459, 84, 30), 37, 1000, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvFileSelector", IRect(41, 464, 89, 484), -1, 1012, 2, nullptr, nullptr, kPluginTab, "Program Load Button"},
    {"IMvFileSelector", IRect(91, 464, 139, 484), -1, 1024, 2, nullptr, nullptr, kPluginTab, "Program Save Button"},
    {"IMvPresetMenu", At(61, 436, 214, 20), -1, 2008, 1, &TextStyles::label, nullptr, kPluginTab,
     "Drop-Down Factory Preset Selection"},
    // Filter section.
    {"ITextControl", IRect(45, 109, 105, 125), -1, 0, 0, &TextStyles::label, "In-Drive", kPluginTab, nullptr},
    {"ITextControl", IRect(105, 101, 165, 117), -1, 0, 0, &TextStyles::label, "Cutoff", kPluginTab, nullptr},
    {"ITextControl", IRect(160, 101, 220, 117), -1, 0, 0, &TextStyles::label, "Reso/BW", kPluginTab, nullptr},
    {"ITextControl", IRect(220, 109, 280, 125), -1, 0, 0, &TextStyles::label, "Transition", kPluginTab, nullptr},
    {"IKnobMultiControl", At(60, 124, 30, 30), 5, 3016, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(115, 114, 40, 40), 7, 3001, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(170, 114, 40, 40), 8, 3031, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(235, 124, 30, 30), 11, 3017, 3, nullptr, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(47, 82, 20, 20), 4, 1028, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IBitmapControl", At(110, 175, 104, 10), -1, 4000, 1, nullptr, nullptr, kPluginTab, nullptr},
    {"IFaderControl", IRect(110, 174, 214, 187), 6, 4001, 1, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(51, 170, 48, 20), -1, 5002, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(225, 170, 48, 20), -1, 5002, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"ICaptionControl", IRect(45, 154, 105, 170), 5, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(105, 154, 165, 170), -1, 0, 0, &TextStyles::label, "22040.0Hz", kPluginTab, nullptr},
    {"ICaptionControl", IRect(160, 154, 220, 170), 8, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(220, 154, 280, 170), -1, 0, 0, &TextStyles::label, "Fast", kPluginTab, nullptr},
    {"ITextControl", IRect(110, 194, 214, 210), -1, 0, 0, &TextStyles::label, "100.0% / 0.0%", kPluginTab, nullptr},
    {"IMvFilterUnitMenu", At(44, 191, 62, 20), -1, 2006, 1, &TextStyles::label, nullptr, kPluginTab,
     "Filter 1 Type Selection"},
    {"IMvFilterUnitMenu", At(218, 191, 62, 20), -1, 2006, 1, &TextStyles::label, nullptr, kPluginTab,
     "Filter 2 Type Selection"},
    // Modulation section.
    {"ITextControl", IRect(321, 159, 381, 175), -1, 0, 0, &TextStyles::label, "Amount", kPluginTab, nullptr},
    {"ITextControl", IRect(297, 101, 357, 117), -1, 0, 0, &TextStyles::label, "Rate", kPluginTab, nullptr},
    {"ITextControl", IRect(355, 101, 415, 117), -1, 0, 0, &TextStyles::label, "Waveform", kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(297, 144, 357, 160), 14, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(355, 144, 415, 160), -1, 0, 0, &TextStyles::label, "Sine", kPluginTab, nullptr},
    {"ITextControl", IRect(425, 101, 485, 117), -1, 0, 0, &TextStyles::label, "Rate", kPluginTab, nullptr},
    {"ITextControl", IRect(485, 101, 545, 117), -1, 0, 0, &TextStyles::label, "Feedb.", kPluginTab, nullptr},
    {"ITextControl", IRect(425, 159, 485, 175), -1, 0, 0, &TextStyles::label, "Sync.", kPluginTab, nullptr},
    {"ITextControl", IRect(485, 159, 545, 175), -1, 0, 0, &TextStyles::label, "Amount", kPluginTab, nullptr},
    {"ICaptionControl", IRect(485, 202, 545, 218), 16, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(425, 144, 485, 160), 18, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ICaptionControl", IRect(485, 144, 545, 160), 17, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"IMvCaptionControl", IRect(425, 202, 485, 218), 19, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(303, 82, 20, 20), 12, 1028, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(336, 172, 30, 30), 13, 3024, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(312, 114, 30, 30), 14, 3025, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(370, 114, 30, 30), 15, 3026, 5, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(440, 114, 30, 30), 18, 3025, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(500, 114, 30, 30), 17, 3025, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(440, 172, 30, 30), 19, 3023, 10, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(500, 172, 30, 30), 16, 3024, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ICaptionControl", IRect(321, 202, 381, 218), 13, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    // Distortion and dynamic shaper section.
    {"IMvDistortionCurveEditor", At(227, 266, 140, 140), -1, 2001, 1, nullptr, nullptr, kPluginTab,
     "Distortion Curve Draw Area"},
    {"IMvDistortionCurveEditor", At(45, 266, 131, 47), -1, 2002, 1, nullptr, nullptr, kPluginTab,
     "Distortion Curve Signal Preview"},
    {"ITextControl", IRect(234, 409, 362, 425), -1, 0, 0, &TextStyles::label, "Distortion Curve", kPluginTab, nullptr},
    {"ITextControl", IRect(46, 316, 175, 332), -1, 0, 0, &TextStyles::label, "Curve Preview", kPluginTab, nullptr},
    {"ITextControl", IRect(46, 331, 175, 347), -1, 0, 0, &TextStyles::label, "[cosine interpolation]", kPluginTab,
     nullptr},
    {"IMvSkarnPresetMenu", At(227, 244, 140, 20), -1, 2003, 1, &TextStyles::label, nullptr, kPluginTab,
     "Drop-Down Distortion Curve Selection"},
    {"ITextControl", IRect(174, 355, 234, 371), -1, 0, 0, &TextStyles::label, "Amount", kPluginTab, nullptr},
    {"ICaptionControl", IRect(174, 410, 234, 426), 23, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(34, 366, 94, 382), -1, 0, 0, &TextStyles::label, "BitCrash", kPluginTab, nullptr},
    {"ITextControl", IRect(34, 410, 94, 426), -1, 0, 0, &TextStyles::label, "64.0bit", kPluginTab, nullptr},
    {"ITextControl", IRect(78, 366, 138, 382), -1, 0, 0, &TextStyles::label, "SmpRate", kPluginTab, nullptr},
    {"ITextControl", IRect(78, 410, 138, 426), -1, 0, 0, &TextStyles::label, "44100Hz", kPluginTab, nullptr},
    {"ITextControl", IRect(122, 366, 182, 382), -1, 0, 0, &TextStyles::label, "Gate", kPluginTab, nullptr},
    {"ITextControl", IRect(122, 410, 182, 426), -1, 0, 0, &TextStyles::label, "-oodB", kPluginTab, nullptr},
    {"ISwitchControl", At(47, 228, 20, 20), 27, 1028, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(184, 370, 40, 40), 23, 3006, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(207, 244, 20, 20), -1, 1019, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(367, 244, 20, 20), -1, 1014, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(177, 289, 48, 20), -1, 1008, 2, nullptr, nullptr, kPluginTab,
     "Distortion Curve Interpolation"},
    {"ISwitchControl", At(177, 268, 48, 20), 25, 5000, 3, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvRestoreCurveButton", At(177, 310, 48, 20), -1, 1022, 2, nullptr, nullptr, kPluginTab,
     "Restore Original Curve"},
    {"IKnobMultiControl", At(49, 380, 30, 30), 21, 3003, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(93, 380, 30, 30), 20, 3007, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(137, 380, 30, 30), 22, 3004, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(360, 355, 420, 371), -1, 0, 0, &TextStyles::label, "Amount", kPluginTab, nullptr},
    {"IKnobMultiControl", At(370, 370, 40, 40), 28, 3006, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ICaptionControl", IRect(360, 410, 420, 426), 28, 0, 0, &TextStyles::label, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(369, 289, 48, 20), 29, 1009, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"IMvModeSwitch", At(369, 268, 48, 20), -1, 1013, 2, nullptr, nullptr, kPluginTab, nullptr},
    {"ISwitchControl", At(369, 310, 48, 20), 32, 1018, 3, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(419, 355, 479, 371), -1, 0, 0, &TextStyles::label, "Shape", kPluginTab, nullptr},
    {"IKnobMultiControl", At(429, 370, 40, 40), 30, 3010, 3, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(419, 410, 479, 426), -1, 0, 0, &TextStyles::label, "Sine", kPluginTab, nullptr},
    {"ITextControl", IRect(228, 389, 357, 405), -1, 0, 0, &TextStyles::right, "Shaper", kPluginTab, nullptr},
    // Equalizer section.
    {"IBitmapControl", At(312, 502, 226, 20), -1, 2005, 1, nullptr, nullptr, kPluginTab, nullptr},
    {"IKnobMultiControl", At(322, 455, 30, 30), 33, 3014, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(307, 441, 367, 457), -1, 0, 0, &TextStyles::label, "Bass", kPluginTab, nullptr},
    {"ITextControl", IRect(307, 485, 367, 501), -1, 0, 0, &TextStyles::label, "0.0dB", kPluginTab, nullptr},
    {"IKnobMultiControl", At(372, 455, 30, 30), 34, 3015, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(357, 441, 417, 457), -1, 0, 0, &TextStyles::label, "Mid", kPluginTab, nullptr},
    {"ITextControl", IRect(357, 485, 417, 501), -1, 0, 0, &TextStyles::label, "0.0dB", kPluginTab, nullptr},
    {"IKnobMultiControl", At(422, 455, 30, 30), 35, 3013, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(407, 441, 467, 457), -1, 0, 0, &TextStyles::label, "High", kPluginTab, nullptr},
    {"ITextControl", IRect(407, 485, 467, 501), -1, 0, 0, &TextStyles::label, "0.0dB", kPluginTab, nullptr},
    {"IKnobMultiControl", At(475, 455, 30, 30), 36, 3009, 128, nullptr, nullptr, kPluginTab, nullptr},
    {"ITextControl", IRect(460, 441, 520, 457), -1, 0, 0, &TextStyles::label, "LP/HP", kPluginTab, nullptr},
    {"ITextControl", IRect(460, 506, 540, 522), -1, 0, 0, &TextStyles::label, "20 Hz (HP)", kPluginTab, nullptr},
    {"ITextControl", IRect(307, 506, 367, 522), -1, 0, 0, &TextStyles::red, "400 Hz", kPluginTab, nullptr},
    {"ITextControl", IRect(357, 506, 417, 522), -1, 0, 0, &TextStyles::orange, "2000 Hz", kPluginTab, nullptr},
    {"ITextControl", IRect(407, 506, 467, 522), -1, 0, 0, &TextStyles::yellow, "4000 Hz", kPluginTab, nullptr},
    // About tab.
    {"IMvUrlButton", At(445, 575, 100, 100), -1, 10003, 1, nullptr, nullptr, kAboutTab, nullptr},
    {"ITextControl", IRect(445, 670, 545, 686), -1, 0, 0, &TextStyles::label, "morvane.example/skarn-fx", kAboutTab,
     nullptr},
    {"IMvVuEyeDrawer", IRect(188, 186, 260, 220), -1, 0, 0, nullptr, nullptr, kAboutTab, nullptr},
    {"IMvVuEyeDrawer", IRect(320, 186, 392, 220), -1, 0, 0, nullptr, nullptr, kAboutTab, nullptr},
    {"IBitmapControl", At(5, 50, 570, 380), -1, 10004, 1, nullptr, nullptr, kAboutTab, nullptr},
    {"IBitmapControl", At(86, 420, 408, 143), -1, 10002, 1, nullptr, nullptr, kAboutTab, nullptr},
    {"IBitmapControl", At(240, 590, 100, 64), -1, 10010, 1, nullptr, nullptr, kAboutTab, nullptr},
    // Scope tab.
    {"IBitmapControl", At(411, 297, 110, 30), -1, 2012, 1, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvWaveDrawer", At(25, 85, 531, 210), -1, 2011, 1, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvFreezeButton", At(35, 295, 84, 35), -1, 1004, 2, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvZoomSwitch", At(391, 300, 25, 25), -1, 5001, 2, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvZoomSwitch", At(516, 300, 25, 25), -1, 5003, 2, nullptr, nullptr, kScopeTab, nullptr},
    {"IZoomTextControl", IRect(417, 306, 517, 322), -1, 0, 0, &TextStyles::zoom, "100 %", kScopeTab, nullptr},
    {"IMvScopeWaveSwitch", At(183, 300, 64, 25), -1, 1007, 2, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvScopeWaveSwitch", At(247, 300, 64, 25), -1, 1015, 2, nullptr, nullptr, kScopeTab, nullptr},
    {"IMvDrawModeButton", At(119, 300, 64, 25), -1, 1005, 3, nullptr, nullptr, kScopeTab, nullptr},
    // 64-bit badge.
    {"IBitmapControl", At(20, 705, 110, 30), -1, 10011, 1, nullptr, nullptr, kNoTab, nullptr},
}};

} // namespace Morvane::Testing
