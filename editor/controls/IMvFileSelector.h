#pragma once

#include "platform/igraphics/IFileSelectorControl.h"

namespace Morvane {
class ISkarnFileController;
}

// The program load or save button: opens the file dialog and hands the chosen
// file to the plug-in, as a .fxp program file when ".fxp" stands anywhere in
// the path (case-sensitive), as a program text file otherwise. The dialog
// runs without blocking; its answer arrives later, and a cancelled dialog
// does nothing. The chosen name and folder are kept for the next use.
class IMvFileSelector : public IFileSelectorControl {
public:
    static constexpr const char* kProgramExtensions = "mv kvt";
    static constexpr const char* kProgramAndFxpExtensions = "mv kvt fxp";

    IMvFileSelector(int x, int y, const IBitmap& bitmap, EFileAction action, const char* extensions,
                    Morvane::ISkarnFileController* files);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    // What the button does with a path the dialog gave; nothing for "".
    void TakeChosenFile(const std::string& path, const std::string& folder);

private:
    Morvane::ISkarnFileController* mFiles;
};
