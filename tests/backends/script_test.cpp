/*
 * Checks script parsing and the input events that parsed steps turn into. parseScript yields a
 * list of steps, or nothing together with an error text; inputEventsOf then expands one step into
 * key, character or button events. The tests cover the error text first, then the fields of good
 * steps, and last the events, which the helper eventsOf reduces to a kind and one value for easy
 * comparison.
 */
#include "backends/headless/script.h"

#include <gtest/gtest.h>

#include "platform/user/user.h"

namespace {

using headless::parseScript;
using headless::ScriptStep;
using Kind = platform::InputEvent::Kind;

TEST(Script, RefusesABadLineNamingFileLineAndText) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"jump 3", "unknown command"},
        {"wait", "missing argument"},
        {"wait ten", "bad number"},
        {"wait -5", "bad number"},
        {"wait 99999999999", "bad number"},
        {"wait 10 20", "too many arguments"},
        {"key", "missing argument"},
        {"key f13", "bad key name"},
        {"key ctrl+", "bad key name"},
        {"key meta+a", "bad modifier"},
        {"key ab", "bad key name"},
        {"move 10", "missing argument"},
        {"move 10 y", "bad number"},
        {"click 1 2 side", "bad button"},
        {"click 1 2 left 4", "too many arguments"},
        {"shot", "missing argument"},
        {"type", "missing argument"},
    };
    for (const Case& c : cases) {
        // The bad line comes fourth, after a comment, a blank line and a good step, so the 4 in
        // the error shows that skipped lines are counted. The two spaces added at its end must not
        // show up in the quoted text.
        const std::string script = std::string("# first\n\nwait 50\n") + c.line + "  \nwait 50\n";
        std::string error;
        EXPECT_FALSE(parseScript(script, "run.script", error)) << c.line;
        EXPECT_EQ(error, std::string("vantelle: run.script:4: bad script line '") + c.line +
                             "': " + c.why);
    }
}

TEST(Script, ControlCharactersOfABadLineAreShownEscaped) {
    std::string error;
    // The file name is escaped as well as the line, and the \r before the line break is dropped
    // instead of shown.
    EXPECT_FALSE(parseScript("wait 1\x1b[2J\x7f\r\nwait 2\n", "r\x1b.script", error));
    EXPECT_EQ(error,
              "vantelle: r\\x1b.script:1: bad script line 'wait 1\\x1b[2J\\x7f': bad number");
    // Legible characters beyond ASCII stay as they are; C1 controls and bytes
    // that are no UTF-8 do not.
    EXPECT_FALSE(parseScript("key caf\xc3\xa9\xc2\x9b\xff\xe2\x82\n", "r", error));
    // Here c3 a9 is a whole UTF-8 character and stays, c2 9b encodes a C1 control, ff can never
    // occur in UTF-8, and e2 82 is a sequence cut short; the last three are escaped byte by byte.
    EXPECT_EQ(error,
              "vantelle: r:1: bad script line 'key caf\xc3\xa9\\xc2\\x9b\\xff\\xe2\\x82': "
              "bad key name");
}

TEST(Script, ParsesEveryCommandSkippingCommentsAndBlankLines) {
    const std::string script =
        "  # a comment\n"
        "wait 1000\n"
        "\n"
        "key ctrl+next\n"
        "type Hello world\r\n"
        "move -3 40\n"
        "click 5 6 right\n"
        "click 7 8\n"
        "shot out dir/a.png\n";
    std::string error;
    const auto steps = parseScript(script, "s", error);
    ASSERT_TRUE(steps) << error;
    // Nine lines give seven steps, as the comment and the blank line add none; each step still
    // keeps its line number in the file, 2 for the first and 9 for the last.
    ASSERT_EQ(steps->size(), 7u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(s[0].ms, 1000u);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].modifiers, std::vector<int>{VK_CONTROL});
    EXPECT_EQ(s[1].key, VK_NEXT);
    // Text keeps its inner space but loses the \r of a Windows line ending.
    EXPECT_EQ(s[2].text, "Hello world");
    EXPECT_EQ(s[3].x, -3);
    EXPECT_EQ(s[3].y, 40);
    EXPECT_EQ(s[4].button, 1);
    // A click that names no button gets 0, where right is 1 and middle is 2.
    EXPECT_EQ(s[5].button, 0);
    // The file name is the rest of the line, so it may contain spaces.
    EXPECT_EQ(s[6].text, "out dir/a.png");
    EXPECT_EQ(s[6].line, 9);
}

struct Event {
    Kind kind;
    int value;  // the key, the character or the button
    friend bool operator==(const Event&, const Event&) = default;
};

// Expands only the first step of the script, so a test passes one line at a time.
std::vector<Event> eventsOf(const std::string& line) {
    std::string error;
    const auto steps = parseScript(line, "s", error);
    EXPECT_TRUE(steps) << error;
    std::vector<Event> out;
    for (const auto& e : headless::inputEventsOf(steps->at(0))) {
        // Only one field of an event has meaning for its kind, so the kind picks the value to
        // compare: the character, the button or the virtual key.
        const bool mouse = e.kind == Kind::ButtonDown || e.kind == Kind::ButtonUp;
        out.push_back({e.kind, e.kind == Kind::Char ? e.character
                               : mouse              ? e.button
                                                    : e.virtualKey});
    }
    return out;
}

// The characters come from TranslateMessage, as with a real keyboard: a key
// line gives only its key, text gives the keys of a US keyboard, and what no
// key types comes as the character alone.
TEST(Script, KeysAndTextBecomeTheEventsAKeyboardGives) {
    using E = std::vector<Event>;
    const auto press = [](int key) { return E{{Kind::KeyDown, key}, {Kind::KeyUp, key}}; };
    // The modifier goes down before the key and comes up after it, so it is held for the whole
    // press.
    const auto shifted = [](int key) {
        return E{{Kind::KeyDown, VK_SHIFT},
                 {Kind::KeyDown, key},
                 {Kind::KeyUp, key},
                 {Kind::KeyUp, VK_SHIFT}};
    };
    const auto join = [](std::initializer_list<E> parts) {
        E all;
        for (const E& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    EXPECT_EQ(eventsOf("key alt+f4"), (E{{Kind::KeyDown, VK_MENU},
                                         {Kind::KeyDown, VK_F4},
                                         {Kind::KeyUp, VK_F4},
                                         {Kind::KeyUp, VK_MENU}}));
    EXPECT_EQ(eventsOf("key shift+a"), shifted('A'));
    EXPECT_EQ(eventsOf("key escape"), press(VK_ESCAPE));
    EXPECT_EQ(eventsOf("key f12"), press(VK_F12));
    // Lower-case a is the bare A key, B needs shift, and ! is shift with 1. No US key types \xe9,
    // so it comes as a lone character event without key events.
    EXPECT_EQ(eventsOf("type a1.B!\xe9"),
              join({press('A'), press('1'), press(VK_OEM_PERIOD), shifted('B'), shifted('1'),
                    E{{Kind::Char, '\xe9'}}}));
    // A click gives just the press and the release, with no mouse move before them.
    EXPECT_EQ(eventsOf("click 3 4 middle"), (E{{Kind::ButtonDown, 2}, {Kind::ButtonUp, 2}}));
}

}  // namespace
