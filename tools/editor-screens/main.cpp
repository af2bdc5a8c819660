// Writes the editor's three tabs as a window shows them, for review beside
// the artwork sheets: a new instance's editor, each tab chosen by a click on
// its button, drawn offscreen.
#include "editor/IMvTabButton.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/SkarnFx.h"

#include <cstdio>

namespace {

void ClickOn(IGraphics& g, const IControl& control)
{
    const IRect& r = control.Rect();
    const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
    g.OnMouseDown(x, y, IMouseMod::Left());
    g.OnMouseUp(x, y, IMouseMod::Left());
    g.OnMouseOut();
}

bool Write(IGraphics& g, const char* path)
{
    g.Redraw();
    if (g.SavePng(path)) return true;
    std::fprintf(stderr, "could not write %s\n", path);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s plugin-tab.png scope-tab.png about-tab.png\n", argv[0]);
        return 2;
    }
    auto* fx = new SkarnFx(IPlugInstanceInfo{});
    IGraphics& g = *fx->EditorGraphics();
    const Morvane::EditorControls& controls = fx->Editor().Controls();
    bool ok = true;
    const Morvane::IMvTabButton* buttons[] = {controls.PluginTabButton, controls.ScopeTabButton,
                                              controls.AboutTabButton};
    for (int tab = 0; tab < 3; ++tab) {
        ClickOn(g, *buttons[tab]);
        ok = Write(g, argv[1 + tab]) && ok;
    }
    delete fx;
    return ok ? 0 : 1;
}
