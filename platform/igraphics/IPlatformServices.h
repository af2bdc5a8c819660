#pragma once

#include "platform/igraphics/IGeometry.h"

#include <string>

// The editor's requests that leave the process: file dialogs and web addresses.
// The window layer provides the real one; tests script a fake.
class IPlatformServices {
public:
    // Runs a modal file dialog. fileName and folder come in as the suggestions and
    // go out as the choice; extensions is a blank-separated list such as "mv kvt".
    // Returns false when the user cancelled (fileName is then cleared by the caller).
    virtual bool PromptForFile(EFileAction action, std::string& fileName, std::string& folder,
                               const char* extensions) = 0;
    // true when a browser was started for the address.
    virtual bool OpenWebAddress(const char* url) = 0;

    virtual ~IPlatformServices() = default;
};

class IGraphics;

// Runs events into the graphics context while a popup menu is open, until the
// menu closes (IGraphics::ModalActive() turns false). The window layer pumps its
// event queue; tests play a script.
class IModalEventPump {
public:
    virtual void RunModal(IGraphics& graphics) = 0;
    virtual ~IModalEventPump() = default;
};
