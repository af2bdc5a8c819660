#pragma once

#include "platform/igraphics/IText.h"

namespace Morvane {

// The editor's eleven text styles. Controls copy the style they are built
// with, so a later change of a style reaches no existing control. Until
// SetEditorStyles runs, every style is the framework's default.
struct TextStyles {
    IText zoom;       // ZoomTextStyle: 14, white, centre
    IText label;      // LabelTextStyle: 13, white, centre
    IText spareLeft;  // SpareLeftTextStyle: 13, white, left
    IText right;      // RightTextStyle: 13, white, right
    IText spareCyan;  // SpareCyanTextStyle: 13, light cyan, left
    IText maxLevel;   // MaxLevelTextStyle: 13, light cyan, left
    IText yellow;     // YellowTextStyle: 13, yellow, centre
    IText orange;     // OrangeTextStyle: 13, orange, centre
    IText red;        // RedTextStyle: 13, red, centre
    IText hostInfo;   // HostInfoTextStyle: 13, white, left
    IText spareLarge; // SpareLargeTextStyle: 15, white, centre

    // Every style to its editor value: "Arial", normal, not antialiased.
    void SetEditorStyles();
};

} // namespace Morvane
