// The curve editor's side of the instance: the drawn columns become the
// curve, the curve becomes the columns, and the preview chain renders the
// traces the two curve displays draw.
#include "plugin/SkarnFx.h"

#include "editor/curve/DrawnCurve.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "platform/base/AtomicFlag.h"

#include <algorithm>

namespace {

constexpr int kColumns = Morvane::DistortionChain::kCurvePreviewPoints;

// The point array of a chain's current curve; null when it has none or it
// is shorter than a whole curve.
double* CurrentPoints(Morvane::DistortionChain& chain, int length)
{
    Morvane::DistortionCurve* curve = chain.distortion.currentCurve;
    if (!curve || curve->points.size < length || !curve->points.data) return nullptr;
    return curve->points.data;
}

} // namespace

// Only a draw area with its whole row of columns gives a curve. The mutex
// keeps an editor-thread application out of a block that starts meanwhile;
// the audio thread holds it already.
void SkarnFx::ApplyDrawnCurve()
{
    const Morvane::EditorControls& controls = editorShell.Controls();
    if (!controls.CurveDrawArea) return;
    double columns[kColumns];
    if (controls.CurveDrawArea->CopyColumns(columns, kColumns) != kColumns) return;
    double curve[kCurvePoints];
    Morvane::CurveFromColumns(columns, kColumns, curve, kCurvePoints);
    IMutexLock lock(Mutex());
    for (Morvane::DistortionChain* chain : {&distortion.preview, &distortion.audio})
        if (double* points = CurrentPoints(*chain, kCurvePoints)) std::copy_n(curve, kCurvePoints, points);
    RenderCurvePreviews();
    controls.CurveDrawArea->MarkDirty(false);
    if (controls.CurveSignalPreview) controls.CurveSignalPreview->MarkDirty(false);
}

void SkarnFx::RefreshCurveDisplay()
{
    const Morvane::EditorControls& controls = editorShell.Controls();
    if (controls.CurveDrawArea) {
        double columns[kColumns] = {};
        if (const double* points = CurrentPoints(distortion.preview, kCurvePoints))
            Morvane::ColumnsFromCurve(points, kCurvePoints, columns, kColumns);
        for (int i = 0; i < kColumns; ++i) controls.CurveDrawArea->SetColumn(i, columns[i]);
    }
    RenderCurvePreviews();
    for (Morvane::IMvDistortionCurveEditor* display : {controls.CurveDrawArea, controls.CurveSignalPreview}) {
        if (!display) continue;
        display->SetTraceMode(0);
        display->MarkDirty(false);
    }
}

// The preview chain renders into scratch rows that the traces then take
// point by point, so a display drawing meanwhile never reads a torn value.
// Nothing here allocates: it also runs on the audio thread.
void SkarnFx::RenderCurvePreviews()
{
    double curve[Morvane::DistortionChain::kCurvePreviewPoints];
    double signal[Morvane::DistortionChain::kSignalPreviewPoints];
    // A chain without a current curve leaves the curve trace as it was.
    for (int i = 0; i < Morvane::DistortionChain::kCurvePreviewPoints; ++i) curve[i] = curvePreviews.curve.Point(i);
    distortion.RenderCurvePreview(curve, signal);
    curvePreviews.curve.Store(curve);
    curvePreviews.curveSignal.Store(signal);
}

void SkarnFx::RenderShaperPreviews()
{
    double shaper[Morvane::DistortionChain::kShaperPreviewPoints];
    double signal[Morvane::DistortionChain::kSignalPreviewPoints];
    distortion.RenderShaperPreview(shaper, signal);
    curvePreviews.shaper.Store(shaper);
    curvePreviews.shaperSignal.Store(signal);
}

// While processing, the audio thread applies what the draw area drew since
// its last block. The flags are taken with an exchange, so an edit made while
// the curve is applied marks the next block instead of being lost.
void SkarnFx::ApplyPendingDrawnCurve()
{
    const bool noted = Morvane::TakeFlag(curveDrawn);
    Morvane::IMvDistortionCurveEditor* drawArea = editorShell.Controls().CurveDrawArea;
    const bool drawn = drawArea && drawArea->TakeChanged();
    if (noted || drawn) ApplyDrawnCurve();
}
