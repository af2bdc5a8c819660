#pragma once

#include <string>

namespace Morvane {

// Saving and loading program files. The .fxp forms return false and touch
// nothing in a module that has no .fxp files.
class ISkarnFileController {
public:
    virtual std::string LastProgramFileName() const = 0;
    virtual void SaveProgramFile(const std::string& path) = 0;
    virtual void LoadProgramFile(const std::string& path) = 0;
    virtual bool SaveFxpFile(const std::string& path) = 0;
    virtual bool LoadFxpFile(const std::string& path) = 0;
    virtual ~ISkarnFileController() {}
};

} // namespace Morvane
