#pragma once

namespace Morvane {

// The menu text of curve action k (0 ... 7), "No Skarn Action" for 8 and
// "Undefined Skarn Curve Action" for any other value.
const char* CurveActionName(int k);

} // namespace Morvane
