/*
 * Tracks the server's keyboard through xkbcommon-x11. Open sets up the XKB extension, records its
 * base event code and the core keyboard's device id, builds a keymap and state from the server and
 * asks for the notifications that change them. HandleEvent then rebuilds both on keymap changes
 * and applies new modifier masks on state changes. Translate reads the current state to turn a key
 * code into an editor key or into UTF-8 text. The context outlives the keymap and state, which
 * Free drops and LoadKeymap replaces together.
 */
#include "platform/igraphics/x11/X11Keyboard.h"

#include <cstdlib>
// The XKB protocol header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace Morvane {

namespace {

// The fields the XKB events share at their start.
struct XkbAnyEvent {
    std::uint8_t response_type;
    std::uint8_t xkbType;
    std::uint16_t sequence;
    xcb_timestamp_t time;
    // deviceID lets HandleEvent ignore notifications about keyboards other than the one this
    // object follows.
    std::uint8_t deviceID;
};

// Editing and navigation keysyms, in their main and keypad forms alike, map to IKey values; any
// other keysym gives Other, which sends Translate on to look for text.
IKey KeyOf(xkb_keysym_t sym)
{
    switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return IKey::Enter;
    case XKB_KEY_Escape: return IKey::Escape;
    case XKB_KEY_BackSpace: return IKey::Backspace;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return IKey::Delete;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return IKey::Left;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return IKey::Right;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return IKey::Up;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return IKey::Down;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return IKey::Home;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return IKey::End;
    default: return IKey::Other;
    }
}

} // namespace

X11Keyboard::~X11Keyboard()
{
    Free();
    // The context goes last, after the keymap and state that were built from it.
    if (mContext) xkb_context_unref(mContext);
}

void X11Keyboard::Free()
{
    if (mState) xkb_state_unref(mState);
    if (mKeymap) xkb_keymap_unref(mKeymap);
    mState = nullptr;
    mKeymap = nullptr;
}

bool X11Keyboard::Open(xcb_connection_t* connection)
{
    mConnection = connection;
    // mFirstEvent receives the extension's base event code, which HandleEvent compares every event
    // against.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &mFirstEvent, nullptr))
        return false;
    mDevice = xkb_x11_get_core_keyboard_device_id(connection);
    if (mDevice < 0) return false;
    // Reopening keeps an existing context.
    if (!mContext)
        mContext = xkb_context_new(
            static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!mContext || !LoadKeymap()) return false;

    // Keep the modifier state and the keymap current.
    const std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const std::uint16_t maps = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    // The same masks are passed as both affected and selected, so each listed event and map part
    // is delivered.
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(mDevice), events, 0, events, maps, maps,
                          nullptr);
    return true;
}

bool X11Keyboard::LoadKeymap()
{
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(mContext, mConnection, mDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    // Both are built before Free, so a failed reload leaves the old keymap and state in use.
    xkb_state* state = xkb_x11_state_new_from_device(keymap, mConnection, mDevice);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    Free();
    mKeymap = keymap;
    mState = state;
    return true;
}

bool X11Keyboard::HandleEvent(const xcb_generic_event_t* event)
{
    // All XKB notifications share the extension's one event code; the high bit, which marks sent
    // events, is masked off.
    if (!mContext || mFirstEvent == 0 || (event->response_type & 0x7F) != mFirstEvent) return false;
    const auto* any = reinterpret_cast<const XkbAnyEvent*>(event);
    // An event for another device is still XKB's, so it is consumed (true) without any effect.
    if (static_cast<std::int32_t>(any->deviceID) != mDevice) return true;
    switch (any->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY: LoadKeymap(); break;
    case XCB_XKB_STATE_NOTIFY:
        if (mState) {
            const auto* s = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
            // The server's masks overwrite the local state instead of key events being fed through
            // it.
            xkb_state_update_mask(mState, s->baseMods, s->latchedMods, s->lockedMods,
                                  static_cast<xkb_layout_index_t>(s->baseGroup),
                                  static_cast<xkb_layout_index_t>(s->latchedGroup), s->lockedGroup);
        }
        break;
    default: break;
    }
    return true;
}

X11Keyboard::Translation X11Keyboard::Translate(xcb_keycode_t keycode) const
{
    Translation out;
    if (!mState) return out;
    // A special key wins over text, so Return yields Enter and never a newline.
    out.key = KeyOf(xkb_state_key_get_one_sym(mState, keycode));
    if (out.key != IKey::Other) return out;
    char text[64];
    const int n = xkb_state_key_get_utf8(mState, keycode, text, sizeof text);
    // A result of 64 or more means the text was cut off, and it is dropped; 0 means the key has no
    // text.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof text) out.text.assign(text, static_cast<std::size_t>(n));
    return out;
}

} // namespace Morvane
