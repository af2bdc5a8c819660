#pragma once

#include "platform/igraphics/IGeometry.h"

#include <cstdint>
#include <string>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace Morvane {

// The keyboard of one X connection through xkbcommon-x11: the server's keymap
// and modifier state (kept current from the XKB extension's events), turning
// key codes into the keys the editor acts on and into UTF-8 text.
class X11Keyboard {
public:
    X11Keyboard() = default;
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // false when the server has no usable XKB: keys are then not translated.
    bool Open(xcb_connection_t* connection);
    bool Usable() const { return mState != nullptr; }
    // The XKB extension's events (true when the event was one of them).
    bool HandleEvent(const xcb_generic_event_t* event);

    struct Translation {
        IKey key = IKey::Other;
        std::string text; // printable text, empty for none
    };
    Translation Translate(xcb_keycode_t keycode) const;

private:
    bool LoadKeymap();
    void Free();

    xcb_connection_t* mConnection = nullptr;
    xkb_context* mContext = nullptr;
    xkb_keymap* mKeymap = nullptr;
    xkb_state* mState = nullptr;
    std::int32_t mDevice = -1;
    std::uint8_t mFirstEvent = 0;
};

} // namespace Morvane
