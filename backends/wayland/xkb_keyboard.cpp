/*
 * Turns evdev key presses into VK_ codes and ANSI text with xkbcommon. useKeymap() must succeed
 * before keys mean anything: until then press() returns an empty meaning and release() returns 0.
 * setModifiers() then keeps the state that both look keys up in. press() feeds each keysym to the
 * compose state first and asks the keymap for text only when no sequence is under way and the
 * keysym has no VK_ code.
 */
#include "backends/wayland/xkb_keyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <clocale>
#include <cstdlib>

#include "backends/text/ansi_text.h"
#include "platform/virtual_keys.h"

namespace wayland {

namespace {

struct KeyPair {
    xkb_keysym_t keysym;
    int virtualKey;
};

// Several keysyms may share one code: left and right modifiers, and the keypad's navigation keys
// beside the main ones. ISO_Left_Tab is what Shift+Tab usually gives, so it has to map to VK_TAB
// too.
constexpr KeyPair kKeys[] = {
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Clear, VK_CLEAR},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Help, VK_HELP},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_semicolon, VK_OEM_1},
    {XKB_KEY_equal, VK_OEM_PLUS},
    {XKB_KEY_comma, VK_OEM_COMMA},
    {XKB_KEY_minus, VK_OEM_MINUS},
    {XKB_KEY_period, VK_OEM_PERIOD},
    {XKB_KEY_slash, VK_OEM_2},
    {XKB_KEY_grave, VK_OEM_3},
    {XKB_KEY_bracketleft, VK_OEM_4},
    {XKB_KEY_backslash, VK_OEM_5},
    {XKB_KEY_bracketright, VK_OEM_6},
    {XKB_KEY_apostrophe, VK_OEM_7},
};

// The characters a US keyboard gives for the VK_ codes TranslateMessage
// knows: letters, digits, the space and the OEM keys' unshifted symbols.
bool translateMakes(xkb_keysym_t keysym) {
    // True leaves typed empty in press(). Shift+1 on a US layout gives exclam, which has no VK_
    // code, so its character goes into typed instead.
    return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) ||
           (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) ||
           (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) || virtualKeyOfKeysym(keysym) != 0;
}

}  // namespace

int virtualKeyOfKeysym(xkb_keysym_t keysym) {
    // Both cases of a letter give the capital's code, as VK_ letter codes are the ASCII capitals:
    // c is 'A' + 2, 'C'.
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return 'A' + static_cast<int>(keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
        return 'A' + static_cast<int>(keysym - XKB_KEY_A);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return '0' + static_cast<int>(keysym - XKB_KEY_0);
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12)
        return VK_F1 + static_cast<int>(keysym - XKB_KEY_F1);
    // The keypad gives these keysyms with Num Lock on; with it off it gives KP_Home and the like,
    // found in kKeys.
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + static_cast<int>(keysym - XKB_KEY_KP_0);
    for (const KeyPair& k : kKeys) {
        if (k.keysym == keysym)
            return k.virtualKey;
    }
    return 0;
}

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    // Dead keys compose by the user's locale, as other programs of the
    // session do.
    const char* locale = std::getenv("LC_ALL");
    // The order is that of the C library: LC_ALL, then LC_CTYPE, then LANG, an empty value
    // counting as unset.
    if (!locale || !*locale)
        locale = std::getenv("LC_CTYPE");
    if (!locale || !*locale)
        locale = std::getenv("LANG");
    if (!locale || !*locale)
        locale = "C";
    if (context_)
        composeTable_ =
            xkb_compose_table_new_from_locale(context_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    // Without a table for the locale compose_ stays null, and press() goes straight to the
    // keymap's own text.
    if (composeTable_)
        compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
}

XkbKeyboard::~XkbKeyboard() {
    // Each unref accepts null, so a keyboard that never got a keymap or a compose table needs no
    // checks here.
    xkb_compose_state_unref(compose_);
    xkb_compose_table_unref(composeTable_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Read by its length: a compositor's text need not end in a terminator.
bool XkbKeyboard::useKeymap(const char* text, std::size_t length) {
    if (!context_)
        return false;
    while (length > 0 && text[length - 1] == '\0')
        --length;  // the terminator compositors send is not the keymap's
    // Compiled before the old keymap is released, so text that does not compile leaves the
    // keyboard working as it was.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context_, text, length, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    // A new state has no modifiers down and the first layout active until the next setModifiers().
    state_ = xkb_state_new(keymap_);
    return state_ != nullptr;
}

void XkbKeyboard::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group) {
    // The masks replace the old ones whole. The group goes in as the locked layout, with the
    // depressed and latched layouts at 0.
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

// xkb numbers keys as X did: evdev's code plus 8.
KeyMeaning XkbKeyboard::press(std::uint32_t evdevKey) {
    KeyMeaning meaning;
    if (!state_)
        return meaning;
    // The A key, evdev 30, is keycode 38.
    const xkb_keycode_t code = evdevKey + 8;
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, code);
    meaning.virtualKey = virtualKeyOfKeysym(keysym);
    meaning.repeats = xkb_keymap_key_repeats(keymap_, code) != 0;
    // Modifier keysyms are ignored by the compose state, so pressing Shift between a dead key and
    // its letter does not break the sequence.
    if (compose_ && xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING:
                return meaning;  // a dead key waits for the next
            case XKB_COMPOSE_COMPOSED: {
                char utf8[64];
                // The text must be read before the reset, which clears it. virtualKey stays set
                // beside it: dead_acute then e gives both 'E' and the text of é.
                xkb_compose_state_get_utf8(compose_, utf8, sizeof utf8);
                xkb_compose_state_reset(compose_);
                meaning.typed = text::ansiOf(utf8);
                return meaning;
            }
            // The sequence has no such continuation, so nothing is typed, but the key that broke
            // it keeps its VK_ code. The reset lets the next key start afresh.
            case XKB_COMPOSE_CANCELLED:
                xkb_compose_state_reset(compose_);
                return meaning;
            case XKB_COMPOSE_NOTHING:
                break;
        }
    }
    if (translateMakes(keysym))
        return meaning;
    char utf8[64];
    // Reached by symbols such as the euro sign under AltGr; the text follows the current modifiers
    // and layout.
    xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8);
    meaning.typed = text::ansiOf(utf8);
    return meaning;
}

int XkbKeyboard::release(std::uint32_t evdevKey) {
    if (!state_)
        return 0;
    // Looked up under the modifiers in force at the release, and without feeding the compose
    // state, so a release cannot advance a sequence.
    return virtualKeyOfKeysym(xkb_state_key_get_one_sym(state_, evdevKey + 8));
}

}  // namespace wayland
