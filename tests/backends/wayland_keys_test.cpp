// Keys of the session's keymap as the Wayland backend hands them to the
// layer: a VK_ code where TranslateMessage makes the key's character, the
// character itself where it does not (AltGr, dead keys, shifted symbols).
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/wayland/xkb_keyboard.h"
#include "platform/user/user.h"

namespace {

using wayland::KeyMeaning;
using wayland::XkbKeyboard;

// The keymap text a compositor would send for that layout, and the mask of
// one of its modifiers.
struct Keymap {
    std::string text;
    std::uint32_t shift = 0;
    std::uint32_t altGr = 0;
};

Keymap keymapOf(const char* layout) {
    Keymap keymap;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    xkb_keymap* compiled = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (compiled) {
        char* text = xkb_keymap_get_as_string(compiled, XKB_KEYMAP_FORMAT_TEXT_V1);
        keymap.text = text;
        std::free(text);
        keymap.shift = 1u << xkb_keymap_mod_get_index(compiled, XKB_MOD_NAME_SHIFT);
        keymap.altGr = 1u << xkb_keymap_mod_get_index(compiled, "Mod5");
        xkb_keymap_unref(compiled);
    }
    xkb_context_unref(context);
    return keymap;
}

struct Case {
    const char* layout;
    bool shift, altGr;
    std::uint32_t key;
    int virtualKey;
    std::string typed;
};

TEST(WaylandKeys, KeysOfTheSessionsLayout) {
    const Case cases[] = {
        {"us", false, false, KEY_A, 'A', ""},
        {"us", true, false, KEY_A, 'A', ""},
        {"us", false, false, KEY_ESC, VK_ESCAPE, ""},
        {"us", false, false, KEY_F1, VK_F1, ""},
        {"us", false, false, KEY_KPENTER, VK_RETURN, ""},
        {"us", false, false, KEY_SEMICOLON, VK_OEM_1, ""},
        {"us", true, false, KEY_1, 0, "!"},
        {"de", false, false, KEY_Y, 'Z', ""},
        {"de", false, true, KEY_Q, 0, "@"},
        {"de", false, false, KEY_SEMICOLON, 0, "\xF6"},  // ö, Latin-1
        {"ru", false, false, KEY_A, 0, ""},              // no ANSI character
    };
    for (const Case& c : cases) {
        const Keymap keymap = keymapOf(c.layout);
        ASSERT_FALSE(keymap.text.empty()) << c.layout;
        XkbKeyboard keyboard;
        ASSERT_TRUE(keyboard.useKeymap(keymap.text.c_str(), keymap.text.size() + 1));
        keyboard.setModifiers((c.shift ? keymap.shift : 0) | (c.altGr ? keymap.altGr : 0), 0, 0, 0);
        const KeyMeaning meaning = keyboard.press(c.key);
        EXPECT_EQ(meaning.virtualKey, c.virtualKey) << c.layout << " key " << c.key;
        EXPECT_EQ(std::string(meaning.typed.begin(), meaning.typed.end()), c.typed)
            << c.layout << " key " << c.key;
        EXPECT_TRUE(meaning.repeats);
    }
}

TEST(WaylandKeys, ADeadKeyComposesWithTheNext) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const Keymap keymap = keymapOf("de");
    XkbKeyboard keyboard;
    ::unsetenv("LC_ALL");
    ASSERT_TRUE(keyboard.useKeymap(keymap.text.c_str(), keymap.text.size() + 1));
    const KeyMeaning dead = keyboard.press(KEY_EQUAL);  // dead acute
    EXPECT_TRUE(dead.typed.empty());
    EXPECT_EQ(dead.virtualKey, 0);
    const KeyMeaning composed = keyboard.press(KEY_E);
    EXPECT_EQ(std::string(composed.typed.begin(), composed.typed.end()), "\xE9");  // é
}

// A compositor's keymap read by its length, with or without a terminator.
TEST(WaylandKeys, AKeymapWithoutATerminatorIsReadByItsLength) {
    const Keymap keymap = keymapOf("us");
    std::vector<char> unterminated(keymap.text.begin(), keymap.text.end());
    XkbKeyboard keyboard;
    ASSERT_TRUE(keyboard.useKeymap(unterminated.data(), unterminated.size()));
    EXPECT_EQ(keyboard.press(KEY_A).virtualKey, 'A');
}

TEST(WaylandKeys, ABrokenKeymapIsRefused) {
    XkbKeyboard keyboard;
    const std::string broken = "xkb_keymap { nonsense";
    EXPECT_FALSE(keyboard.useKeymap(broken.c_str(), broken.size()));
    EXPECT_EQ(keyboard.press(KEY_A).virtualKey, 0);
}

}  // namespace
