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
        ASSERT_TRUE(loop.RunUntil([&] { return button->Value() == 1.0; })) << "the click did not arrive";
        Rest();
    }
    bool Ended(int id) const
    {
        const std::string end = "end " + std::to_string(id);
        return std::find(handler.calls.begin(), handler.calls.end(), end) != handler.calls.end();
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
    ASSERT_TRUE(g.PopupItemRect(0, 12, fuzzy));
    host->MoveTo(CentreX(fuzzy), CentreY(fuzzy));
    ASSERT_TRUE(loop.RunUntil([&] { return g.PopupItemRect(1, 0, first); }));
    EXPECT_TRUE(RunUntilShowsTheEditor()) << "the open submenu shows in the window";
    SaveWindowPicture("type_menu_submenu_window.png");

    host->Click(CentreX(first), CentreY(first));
    ASSERT_TRUE(loop.RunUntil([&] { return Ended(Param::kDistortionType); }));
    EXPECT_FALSE(g.ModalActive());
    EXPECT_DOUBLE_EQ(fx->GetParam(Param::kDistortionType)->GetNormalized(), 19.0 / 41.0);
    EXPECT_EQ(fx->CurrentDistortionType(), 19);
    Rest();
    EXPECT_EQ(Controls().DistortionTypeMenuControl->FaceText(), "20: Fuzz-Drive1");
    EXPECT_EQ(PixelsDifferingFromTheEditor(), 0);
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
    host->MoveTo(in.R - 1, y);
    host->Release(1);
    ASSERT_TRUE(loop.RunUntil([&] { return std::fabs(CurveOf(fx->Distortion().preview)[256] - 0.5) < 1e-9; }));
    EXPECT_EQ(CurveOf(fx->Distortion().preview), CurveOf(fx->Distortion().audio));
    Rest();
    SaveWindowPicture("curve_drawn_window.png");
    EXPECT_EQ(PixelsDifferingFromTheEditor(), 0);
    // The bright curve trace crosses the middle of the display at +0.5.
    const std::vector<std::uint32_t> picture = WindowPicture();
    const std::uint32_t p = picture[static_cast<std::size_t>((in.T + in.H() / 4) * Graphics().Width() + in.L + 64)];
    EXPECT_GT((p >> 16) & 255u, 200u);
}

TEST_F(CustomControlsInAWindow, ClosingTheEditorWithTheCurveMenuOpenChoosesNothing)
{
    Attach();
    IGraphics& g = Graphics();
    const std::vector<double> curve = CurveOf(fx->Distortion().preview);
    const IRect& area = Controls().CurveDrawArea->Rect();
    host->MoveTo(CentreX(area), CentreY(area));
    host->Click(CentreX(area), CentreY(area), 3);
    ASSERT_TRUE(loop.RunUntil([&] { return g.ModalActive(); }));
    view->removed();
    view->release();
    view = nullptr;
    EXPECT_TRUE(loop.RunUntil([&] { return !g.ModalActive(); }));
    EXPECT_EQ(CurveOf(fx->Distortion().preview), curve);
    Attach();
    EXPECT_EQ(PixelsDifferingFromTheEditor(), 0) << "the editor opens again";
}

TEST_F(CustomControlsInAWindow, ScopeTabWithASinePlaying)
{
    Attach();
    fx->RecallPreset(0);
    ClickTab(Controls().ScopeTabButton);
    PlaySine(20.0, 0.8, 100);
    Rest();
    ExpectGoldenPicture("scope_tab_sine");
}

TEST_F(CustomControlsInAWindow, AboutTabWithTheEyesLit)
{
    Attach();
    fx->RecallPreset(0);
    ClickTab(Controls().AboutTabButton);
    PlaySine(440.0, 0.6, 40);
    Rest();
    ExpectGoldenPicture("about_tab_level");
}

} // namespace
