/*
 * Builds the About tab: a web-link button with a text caption, the two level eyes, the maker logo,
 * the credits and the module-format logo. Every one of these is added to the About tab's list, and
 * the whole list is hidden at the end. Add order decides what draws on top, so the eyes come
 * before the logo that covers them.
 */
#include "editor/Bitmaps.h"
#include "editor/SectionBuilders.h"
#include "editor/about/IMvUrlButton.h"
#include "editor/about/IMvVuEyeDrawer.h"
#include "editor/about/VersionInfo.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ITextControl.h"

namespace Morvane {

namespace {

constexpr int kCentreX = 290;
constexpr IRect kLeftEye(188, 186, 260, 220);
constexpr IRect kRightEye(320, 186, 392, 220);

IBitmapControl* Centred(const IBitmap& bitmap, int y)
{
    // Centres the image on x 290, half the 580-wide window: a 200-wide image starts at x 190.
    return new IBitmapControl(kCentreX - bitmap.W / 2, y, bitmap);
}

} // namespace

// The product logo is drawn over the two level eyes, which show only where
// the logo lets them through.
void BuildAboutSection(const SectionBuild& build)
{
    IGraphics& g = build.graphics;
    const IBitmap logo = LoadBitmap(g, Bitmaps::kMakerLogo);
    const IBitmap credits = LoadBitmap(g, Bitmaps::kTeamText);
    const IBitmap url = LoadBitmap(g, Bitmaps::kUrlIcon);
    const int urlX = 445, urlY = 575;

    build.tab.Add(g,
                  new IMvUrlButton(urlX, urlY, url, VersionInfo::kMakerWebAddress, VersionInfo::kMakerShortWebAddress));
    // The caption's top is 5 pixels above the icon's bottom edge: for a 20-pixel frame, 20 + 570 =
    // 590, against an icon bottom of 575 + 20 = 595.
    const int textTop = url.FrameHeight() + 570;
    build.tab.Add(g, new ITextControl(IRect(urlX, textTop, urlX + url.W, textTop + 16), build.styles.label,
                                      VersionInfo::kMakerShortWebAddress));

    const bool vst2 = build.plugin.format == ModuleFormat::Vst2;
    // Only Vst2 selects the VST2 logo; every other format shows the VST3 logo.
    const IBitmap formatLogo = LoadBitmap(g, vst2 ? Bitmaps::kVst2Logo : Bitmaps::kVst3Logo);

    // Add returns the control with its own type, so it can be stored without a cast.
    build.controls.LeftLevelEye = build.tab.Add(g, new IMvVuEyeDrawer(kLeftEye, build.plugin.levelFollower, true));
    build.controls.RightLevelEye = build.tab.Add(g, new IMvVuEyeDrawer(kRightEye, build.plugin.levelFollower, false));
    build.tab.Add(g, Centred(logo, 50));
    build.tab.Add(g, Centred(credits, 420));
    build.tab.Add(g, Centred(formatLogo, 590));

    // The tab is hidden at build time and appears only through ShowTab.
    build.tab.SetHidden(g, true);
}

} // namespace Morvane
