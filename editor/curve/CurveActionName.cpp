/*
 * Maps a curve action index to its menu text through a fixed table, with one fallback text for
 * indices outside it.
 */
#include "editor/curve/CurveActionName.h"

namespace Morvane {

const char* CurveActionName(int k)
{
    static constexpr const char* kNames[] = {
        "Restore Curve",
        "Normalize Curve",
        "Smooth Curve",
        "Smooth Zero-Crossing",
        "Add Noise",
        "Quantize (16-steps)",
        "More functions in PRO version",
        "Reset (Restore Linear)",
        "No Skarn Action",
    };
    // The bound comes from the table size, nine entries, so index 8 is a valid name even though it
    // is not one of the actions.
    if (k < 0 || k >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "Undefined Skarn Curve Action";
    return kNames[k];
}

} // namespace Morvane
