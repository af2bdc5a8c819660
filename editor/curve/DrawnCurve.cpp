/*
 * Converts between drawn columns and curve samples. CurveFromColumns interpolates each curve point
 * with a cubic through the neighbouring columns. ColumnsFromCurve picks the nearest curve point
 * for each column. Both flip the sign between screen orientation and curve orientation.
 */
#include "editor/curve/DrawnCurve.h"

#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

namespace Morvane {

namespace {

// The cubic through y0 ... y3 at f between y1 (f = 0) and y2 (f = 1).
double Cubic(double y0, double y1, double y2, double y3, double f)
{
    // At f = 0 the cubic gives y1, and at f = 1 it gives a0 + a1 + a2 + y1 = y2, so neighbouring
    // intervals join.
    const double a0 = y3 - y2 - y0 + y1;
    const double a1 = y0 - y1 - a0;
    const double a2 = y2 - y0;
    return ((a0 * f + a1) * f + a2) * f + y1;
}

} // namespace

void CurveFromColumns(const double* columns, int columnCount, double* curve, int curveLength)
{
    if (columnCount < 1 || curveLength < 1) return;
    const int last = columnCount - 1;
    const double n = columnCount;
    for (int j = 0; j < curveLength; ++j) {
        const double t = Clamp(static_cast<double>(j) / curveLength, 0.0, 1.0);
        const int i1 = std::min(SafeToInt(std::floor(t * n)), last);
        // f is the position inside column i1. For example, with 4 columns and t = 0.3, i1 = 1 and
        // f = fmod(0.3, 0.25) times 4 = 0.2.
        const double f = std::fmod(t, 1.0 / n) * n;
        const double y1 = columns[i1];
        const double y2 = columns[std::min(i1 + 1, last)];
        double value = y1;
        // Rounding can bring f to exactly 1.0, and then the next column is taken as it is.
        if (f == 1.0) {
            value = y2;
        } else if (f != 0.0) {
            // At the ends, the missing neighbours repeat the edge column.
            value = Cubic(columns[std::max(i1 - 1, 0)], y1, y2, columns[std::min(i1 + 2, last)], f);
        }
        curve[j] = -Clamp(value, -1.0, 1.0);
    }
}

void ColumnsFromCurve(const double* curve, int curveLength, double* columns, int columnCount)
{
    if (columnCount < 1) return;
    for (int i = 0; i < columnCount; ++i) {
        const double t = Clamp(static_cast<double>(i) / columnCount, 0.0, 1.0);
        // For example, with 256 curve points and 128 columns, column i reads point 2 i.
        const int k = std::min(SafeToInt(std::floor(t * curveLength)), curveLength - 1);
        // With an empty curve k would be -1, so the column becomes 0 and the curve is never read.
        columns[i] = curveLength > 0 ? -curve[k] : 0.0;
    }
}

} // namespace Morvane
