/*
 * Turns an SDL key into a VK_ code in three stages, and the first match wins. Runs of consecutive
 * keycodes are mapped by arithmetic, other keycodes are looked up in a table, and the physical key
 * position is tried last. A key that matches at no stage gives 0.
 */
#include "backends/sdl/sdl_keys.h"

#include "platform/virtual_keys.h"

namespace sdl {

namespace {

struct KeyPair {
    SDL_Keycode keycode;
    int virtualKey;
};

// Several keys may share one code: left and right modifiers merge, and keypad Enter becomes
// VK_RETURN.
constexpr KeyPair kKeys[] = {
    {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_RETURN, VK_RETURN},     {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_TAB, VK_TAB},           {SDLK_BACKSPACE, VK_BACK},
    {SDLK_DELETE, VK_DELETE},     {SDLK_INSERT, VK_INSERT},
    {SDLK_HOME, VK_HOME},         {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_DOWN, VK_DOWN},
    {SDLK_CLEAR, VK_CLEAR},       {SDLK_PAUSE, VK_PAUSE},
    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_HELP, VK_HELP},         {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},   {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},   {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},   {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

}  // namespace

int virtualKeyOf(SDL_Keycode keycode, SDL_Scancode scancode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return '0' + (keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return VK_F1 + (keycode - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test below. SDLK_KP_3 gives
    // VK_NUMPAD0 + 1 + 2.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (keycode - SDLK_KP_1);
    if (keycode == SDLK_KP_0)
        return VK_NUMPAD0;
    // Searched before the scancode, so that punctuation on a letter's position keeps its meaning:
    // the quote at Q on a Dvorak layout gives VK_OEM_7, not 'Q'.
    for (const KeyPair& k : kKeys) {
        if (k.keycode == keycode)
            return k.virtualKey;
    }
    // A Cyrillic letter typed on the key at A's position matches nothing above and gives 'A' here.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return 0;
}

}  // namespace sdl
