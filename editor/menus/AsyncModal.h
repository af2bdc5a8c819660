#pragma once

#include "platform/igraphics/IGraphics.h"

#include <functional>
#include <string>

namespace Morvane {

// The popup menu and the file dialog as the editor uses them: done runs with
// the result once the user answered (the menu that holds the chosen item or
// nullptr; the chosen path, empty when cancelled).
inline void ShowPopupMenuThen(IGraphics& g, IPopupMenu& menu, const IRect& rect,
                              const std::function<void(IPopupMenu*)>& done)
{
    const bool chosen = g.ShowPopupMenu(menu, rect);
    done(chosen ? &menu : nullptr);
}

inline void ShowFileDialogThen(IGraphics& g, EFileAction action, const char* fileName, const char* folder,
                               const char* extensions,
                               const std::function<void(const std::string&, const std::string&)>& done)
{
    std::string name = fileName ? fileName : "";
    std::string dir = folder ? folder : "";
    if (!g.ShowFileDialog(name, action, dir, extensions)) name.clear();
    done(name, dir);
}

} // namespace Morvane
