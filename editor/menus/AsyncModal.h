#pragma once

#include "platform/igraphics/IGraphics.h"

#include <functional>
#include <string>

namespace Morvane {

// The file dialog as the editor's file buttons use it; done runs later with
// the chosen path, empty when cancelled.
inline void ShowFileDialogThen(IGraphics& g, EFileAction action, const char* fileName, const char* folder,
                               const char* extensions, IGraphics::FileDialogDone done)
{
    g.ShowFileDialog(action, fileName, folder, extensions, std::move(done));
}

} // namespace Morvane
