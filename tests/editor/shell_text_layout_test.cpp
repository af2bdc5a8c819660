#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ITextControl.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Morvane::Testing {
namespace {

// A text as it is drawn: its control's style and alignment inside its
// rectangle, as wide as the text measures and as high as the style's cell.
struct DrawnText {
    std::string text;
    IRect rect;
};

std::vector<DrawnText> TextsOf(IGraphics& g, const std::vector<int>& indexes)
{
    std::vector<DrawnText> texts;
    for (int index : indexes) {
        const auto* control = dynamic_cast<const ITextControl*>(g.GetControl(index));
        if (!control) continue;
        char text[ITextControl::kTextSize];
        if (control->GetText(text, sizeof text) == 0) continue;
        const IText& style = control->TextStyle();
        const IRect& r = control->Rect();
        const int width = g.MeasureText(style, text);
        int left = r.L;
        if (style.align == IText::Align::Center) left = r.L + (r.W() - width) / 2;
        if (style.align == IText::Align::Right) left = r.R - width;
        texts.push_back({text, IRect(left, r.T, left + width, r.T + style.size)});
    }
    return texts;
}

bool Overlap(const IRect& a, const IRect& b)
{
    return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B;
}

class TextLayout : public ::testing::Test {
protected:
    TextLayout() : fx(new SkarnFx(IPlugInstanceInfo{})), g(*fx->EditorGraphics())
    {
        // Value captions take their texts when they draw.
        g.Redraw();
    }

    // The pairs of texts of a tab that share pixels.
    std::set<std::pair<std::string, std::string>> Overlaps(const std::vector<int>& indexes)
    {
        const std::vector<DrawnText> texts = TextsOf(g, indexes);
        std::set<std::pair<std::string, std::string>> pairs;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (Overlap(texts[i].rect, texts[j].rect)) pairs.insert(std::minmax(texts[i].text, texts[j].text));
        return pairs;
    }

    std::unique_ptr<SkarnFx> fx;
    IGraphics& g;
};

// The crush group's labels stand 44 pixels apart, closer than "BitCrash" and
// "SmpRate" are wide in the label style; every other text keeps clear.
TEST_F(TextLayout, TextsOfATabOverlapOnlyWhereTheLayoutPutsThemTooClose)
{
    const EditorTabs& tabs = fx->Editor().Tabs();
    using Pairs = std::set<std::pair<std::string, std::string>>;
    EXPECT_EQ(Overlaps(tabs.plugin.Indexes()), (Pairs{{"BitCrash", "SmpRate"}}));
    EXPECT_EQ(Overlaps(tabs.scope.Indexes()), Pairs{});
    EXPECT_EQ(Overlaps(tabs.about.Indexes()), Pairs{});

    // The feedback texts once a program reached the parameters.
    ASSERT_TRUE(fx->RecallPreset(0));
    g.Redraw();
    EXPECT_EQ(Overlaps(tabs.plugin.Indexes()), (Pairs{{"BitCrash", "SmpRate"}}));
}

TEST_F(TextLayout, EveryTextStaysInsideTheWindow)
{
    for (int i = 0; i < g.NControls(); ++i) {
        for (const DrawnText& t : TextsOf(g, {i})) {
            EXPECT_GE(t.rect.L, 0) << t.text;
            EXPECT_LE(t.rect.R, g.Width()) << t.text;
            EXPECT_LE(t.rect.B, g.Height()) << t.text;
        }
    }
}

} // namespace
} // namespace Morvane::Testing
