// The session's keyboard through xkbcommon: the compositor's keymap (its
// layouts, AltGr and dead keys through the locale's compose table), keys
// as the layer's VK_ codes and the characters no VK_ code stands for.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

namespace wayland {

struct KeyMeaning {
    int virtualKey = 0;       // 0: none
    std::vector<char> typed;  // ANSI characters TranslateMessage would not make
    bool repeats = false;
};

class XkbKeyboard {
  public:
    XkbKeyboard();
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // The keymap text of wl_keyboard.keymap, length bytes (a terminator
    // among them or not); false when it does not compile.
    bool useKeymap(const char* text, std::size_t length);
    void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // An evdev key code pressed; its meaning under the state before the press.
    KeyMeaning press(std::uint32_t evdevKey);
    // The key's VK_ code for its release.
    int release(std::uint32_t evdevKey);

  private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
};

// The VK_ code a keysym stands for, 0 for none.
int virtualKeyOfKeysym(xkb_keysym_t keysym);

}  // namespace wayland
