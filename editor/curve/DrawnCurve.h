#pragma once

namespace Morvane {

// The curve that a row of drawn columns stands for. Columns are in screen
// orientation (-1 at the top, values beyond -1 ... +1 allowed); the curve's
// points are curve values (+1 at the top), each the negated cubic through
// the four nearest columns, kept within -1 ... +1 (NaN as 0). Needs at least
// one column.
void CurveFromColumns(const double* columns, int columnCount, double* curve, int curveLength);

// The columns that show a curve: every column takes the curve point under
// it, negated, without interpolation.
void ColumnsFromCurve(const double* curve, int curveLength, double* columns, int columnCount);

} // namespace Morvane
