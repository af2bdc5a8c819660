/*
 * Drives the custom controls through a real host window. Clicks and pointer moves go through the
 * host, and loop.RunUntil waits for their effects to arrive. The resulting window pictures are
 * compared with the editor's own rendering or with stored golden images. Each test calls Attach
 * before touching the window. The fixture adds a tab click that waits for the tab to take effect,
 * and a check on the host handler's recorded gesture ends. It also cuts a rectangle out of a
 * row-major window picture and copies a chain's current curve.
 */
#include "EditorWindowFixture.h"

#include "editor/IMvTabButton.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/menus/IMvSkarnPresetMenu.h"
#include "parameters/ParameterTable.h"

#include <algorithm>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

class CustomControlsInAWindow : public EditorWindowFixture {
protected:
    static int CentreX(const IRect& r) { return (r.L + r.R) / 2; }
    static int CentreY(const IRect& r) { return (r.T + r.B) / 2; }
    void ClickTab(const IControl* button)
    {
        host->Click(CentreX(button->Rect()), CentreY(button->Rect()));
        // Waits for the event loop to deliver the click; the tab counts as chosen once its button
        // reads 1.0.
        ASSERT_TRUE(loop.RunUntil([&] { return button->Value() == 1.0; })) << "the click did not arrive";
        PointerToBackground();
    }
    bool Ended(int id) const
    {
        // Handler calls are kept as strings; a parameter's gesture end appears as "end " followed
        // by its id.
        const std::string end = "end " + std::to_string(id);
        return std::find(handler.calls.begin(), handler.calls.end(), end) != handler.calls.end();
    }
    // The pixels of a window picture inside r, row by row.
    std::vector<std::uint32_t> PixelsIn(const std::vector<std::uint32_t>& picture, const IRect& r) const
    {
        const int w = Graphics().Width();
        std::vector<std::uint32_t> out;
        // A picture not sized width × height gives an empty result, which compares unequal to any
        // non-empty region.
        if (picture.size() != static_cast<std::size_t>(w * Graphics().Height())) return out;
        for (int y = r.T; y < r.B; ++y)
            for (int x = r.L; x < r.R; ++x) out.push_back(picture[static_cast<std::size_t>(y * w + x)]);
        return out;
    }
    std::vector<double> CurveOf(const DistortionChain& chain) const
    {
        const DistortionCurve* c = chain.distortion.currentCurve;
        return std::vector<double>(c->points.data, c->points.data + c->points.size);
    }
};

TEST_F(CustomControlsInAWindow, ATypeFromASubmenuChosenByRealClicks)
{
    Attach();
    IGraphics& g = Graphics();
    const IRect face = Controls().DistortionTypeMenuControl->Rect();
    host->Click(CentreX(face), CentreY(face));
    ASSERT_TRUE(loop.RunUntil([&] { return g.ModalActive(); }));
    IRect fuzzy, first;
    // Item 12 of the top-level menu is hovered, and the test then waits for item 0 of the level-1
    // submenu to have a rectangle.
    ASSERT_TRUE(g.PopupItemRect(0, 12, fuzzy));
    host->MoveTo(CentreX(fuzzy), CentreY(fuzzy));
    ASSERT_TRUE(loop.RunUntil([&] { return g.PopupItemRect(1, 0, first); }));
    EXPECT_TRUE(RunUntilShowsTheEditor()) << "the open submenu shows in the window";
    SaveWindowPicture("type_menu_submenu_window.png");
    const std::vector<std::uint32_t> faceBefore = PixelsIn(WindowPicture(), face);

    host->Click(CentreX(first), CentreY(first));
    // Choosing the item ends an edit gesture on the type parameter.
    ASSERT_TRUE(loop.RunUntil([&] { return Ended(Param::kDistortionType); }));
    EXPECT_FALSE(g.ModalActive());
    // Normalized 19/41 is type 19, which the face shows numbered from one as 20.
    EXPECT_DOUBLE_EQ(fx->GetParam(Param::kDistortionType)->GetNormalized(), 19.0 / 41.0);
    EXPECT_EQ(fx->CurrentDistortionType(), 19);
    PointerToBackground();
    EXPECT_EQ(Controls().DistortionTypeMenuControl->FaceText(), "20: Fuzz-Drive1");
    // The face's new text is drawn in the same frame that takes the menu away.
    EXPECT_TRUE(RunUntilShowsTheEditor([&](const std::vector<std::uint32_t>& picture) {
        return PixelsIn(picture, face) != faceBefore;
    })) << "the window shows the editor with the chosen type on the face";
}

TEST_F(CustomControlsInAWindow, ACurveDrawnByARealDrag)
{
    Attach();
    const IMvDistortionCurveEditor& area = *Controls().CurveDrawArea;
    const IRect& in = area.InnerRect();
    const int y = in.T + in.H() / 4; // curve value +0.5
    host->MoveTo(in.L, y);
    host->Press(1);
    for (int x = in.L; x < in.R; x += 4) host->MoveTo(x, y);
    // The last move lands on the final column, so the stroke reaches the right edge.
    host->MoveTo(in.R - 1, y);
    host->Release(1);
    // Waits until point 256, the middle column, reads 0.5 in the preview chain; the audio chain
    // must then hold the same curve.
    ASSERT_TRUE(loop.RunUntil([&] { return std::fabs(CurveOf(fx->Distortion().preview)[256] - 0.5) < 1e-9; }));
    EXPECT_EQ(CurveOf(fx->Distortion().preview), CurveOf(fx->Distortion().audio));
    PointerToBackground();
    // The bright curve trace crosses the middle of the display at +0.5.
    const std::size_t onTheTrace = static_cast<std::size_t>((in.T + in.H() / 4) * Graphics().Width() + in.L + 64);
    const auto traceLit = [&](const std::vector<std::uint32_t>& picture) {
        return picture.size() > onTheTrace && ((picture[onTheTrace] >> 16) & 255u) > 200u;
    };
    EXPECT_TRUE(RunUntilShowsTheEditor(traceLit)) << "the window shows the editor with the drawn curve";
    SaveWindowPicture("curve_drawn_window.png");
    EXPECT_EQ(PixelsDifferingFromTheEditor(), 0);
    EXPECT_TRUE(traceLit(WindowPicture()));
}

TEST_F(CustomControlsInAWindow, ClosingTheEditorWithTheCurveMenuOpenChoosesNothing)
{
    Attach();
    IGraphics& g = Graphics();
    const std::vector<double> curve = CurveOf(fx->Distortion().preview);
    const IRect& area = Controls().CurveDrawArea->Rect();
    host->MoveTo(CentreX(area), CentreY(area));
    // Clicking with button 3 opens the curve area's context menu as a modal popup.
    host->Click(CentreX(area), CentreY(area), 3);
    ASSERT_TRUE(loop.RunUntil([&] { return g.ModalActive(); }));
    // The view is removed and released while the popup is modal; the popup must then close without
    // applying any action.
    view->removed();
    view->release();
    view = nullptr;
    EXPECT_TRUE(loop.RunUntil([&] { return !g.ModalActive(); }));
    EXPECT_EQ(CurveOf(fx->Distortion().preview), curve);
    // Attaching again must render the editor as before.
    Attach();
    EXPECT_EQ(PixelsDifferingFromTheEditor(), 0) << "the editor opens again";
}

TEST_F(CustomControlsInAWindow, ScopeTabWithASinePlaying)
{
    Attach();
    // Preset 0 sets the instance's state before the tab is chosen.
    fx->RecallPreset(0);
    ClickTab(Controls().ScopeTabButton);
    // Plays a sine through the instance so the tab has a signal to show, then compares the window
    // with the stored picture.
    PlaySine(20.0, 0.8, 100);
    ExpectGoldenPicture("scope_tab_sine");
}

TEST_F(CustomControlsInAWindow, AboutTabWithTheEyesLit)
{
    Attach();
    fx->RecallPreset(0);
    ClickTab(Controls().AboutTabButton);
    PlaySine(440.0, 0.6, 40);
    ExpectGoldenPicture("about_tab_level");
}

} // namespace
