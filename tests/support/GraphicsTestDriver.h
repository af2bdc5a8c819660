#pragma once

#include "platform/igraphics/IGeometry.h"

#include <string>
#include <vector>

class IGraphics;

namespace Morvane::Testing {

// The result of comparing the surface with a golden PNG.
struct ImageComparison {
    bool matches = false;
    int differingPixels = 0; // pixels with a channel off by more than the tolerance
    int largestDifference = 0;
    std::string message;
};

// Drives a graphics context as a user and a timer would: synthetic mouse and
// key events, ticks, and pictures of the surface.
class GraphicsTestDriver {
public:
    explicit GraphicsTestDriver(IGraphics& graphics) : mGraphics(graphics) {}

    void MoveTo(int x, int y, const IMouseMod& mod = IMouseMod::None());
    void Press(int x, int y, const IMouseMod& mod = IMouseMod::Left());
    void Release(int x, int y, const IMouseMod& mod = IMouseMod::Left());
    // Move, press and release at one point.
    void Click(int x, int y, const IMouseMod& mod = IMouseMod::Left());
    // Press at (x1, y1), move in steps to (x2, y2), release there.
    void Drag(int x1, int y1, int x2, int y2, int steps = 1, const IMouseMod& mod = IMouseMod::Left());
    void Wheel(int x, int y, double notches, const IMouseMod& mod = IMouseMod::None());
    void Key(IKey key);
    void Type(const char* utf8);

    // With a popup menu open: moves onto each item of the path in turn (opening
    // its submenus) and clicks the last one: {3} picks item 3, {12, 0} item 0 of
    // the submenu of item 12. false when an item of the path is not shown.
    bool ChooseMenuItem(const std::vector<int>& path);
    // Clicks a corner of the window that no menu level covers.
    void ClickOutsideMenu();

    // Runs n timer ticks (completions that wait for a tick, scripted dialog
    // answers, redraws); returns how many redrew the surface.
    int Tick(int n = 1);

    bool SavePng(const std::string& path);
    // Compares the surface with the PNG at goldenPath: a pixel differs when one of
    // its channels is off by more than tolerance; the images match when at most
    // maxDifferingPixels differ. On a mismatch the surface is written to
    // diffBase + ".actual.png" and a difference picture (differing pixels red over
    // a faded copy) to diffBase + ".diff.png". With the environment variable
    // SKARN_UPDATE_GOLDEN set the surface becomes the golden image instead.
    ImageComparison CompareWithGolden(const std::string& goldenPath, int tolerance = 8, int maxDifferingPixels = 0,
                                      const std::string& diffBase = "");

private:
    IGraphics& mGraphics;
};

} // namespace Morvane::Testing
