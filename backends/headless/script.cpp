/*
 * Turns script text into steps, and steps into input events. parseScript cuts the text into lines,
 * skips blank lines and comments, and has parseLine check the rest against the tables of names and
 * the number ranges; the first bad line discards the whole script. The steps own copies of their
 * text, so they outlive the script's buffer. Later, inputEventsOf expands a step into the presses,
 * releases and moves that a keyboard and mouse would deliver.
 */
#include "backends/headless/script.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "backends/headless/printable_text.h"
#include "platform/us_keyboard.h"
#include "platform/virtual_keys.h"

namespace headless {

namespace {

using platform::InputEvent;

struct KeyName {
    const char* name;
    int virtualKey;
};

constexpr KeyName kNamedKeys[] = {
    {"escape", VK_ESCAPE}, {"space", VK_SPACE}, {"return", VK_RETURN},   {"tab", VK_TAB},
    {"left", VK_LEFT},     {"up", VK_UP},       {"right", VK_RIGHT},     {"down", VK_DOWN},
    {"prior", VK_PRIOR},   {"next", VK_NEXT},   {"home", VK_HOME},       {"end", VK_END},
    {"clear", VK_CLEAR},   {"pause", VK_PAUSE}, {"control", VK_CONTROL}, {"shift", VK_SHIFT},
    {"alt", VK_MENU},      {"back", VK_BACK},   {"delete", VK_DELETE},   {"insert", VK_INSERT},
};

// These names count only before a '+'. So "ctrl+a" is a chord, while "control" is a key pressed by
// itself and "control+a" is refused.
constexpr KeyName kModifiers[] = {{"ctrl", VK_CONTROL}, {"alt", VK_MENU}, {"shift", VK_SHIFT}};

std::optional<int> virtualKeyNamed(std::string_view name) {
    for (const KeyName& k : kNamedKeys) {
        if (name == k.name)
            return k.virtualKey;
    }
    // Capitals are refused here: "a" names the key whose code is 'A', and a capital letter is
    // written "shift+a".
    if (name.size() == 1 && (std::islower(static_cast<unsigned char>(name[0])) ||
                             std::isdigit(static_cast<unsigned char>(name[0])))) {
        return std::toupper(static_cast<unsigned char>(name[0]));  // VK codes of letters and digits
    }
    int number = 0;
    // The number must fill the rest of the name, so "f1x" fails, and the check for '0' refuses
    // "f01". "f5" gives VK_F1 + 4. A lone "f" has already been taken as the letter.
    if (name.size() >= 2 && name[0] == 'f' &&
        std::from_chars(name.data() + 1, name.data() + name.size(), number).ptr ==
            name.data() + name.size() &&
        number >= 1 && number <= 12 && name[1] != '0') {
        return VK_F1 + number - 1;
    }
    return std::nullopt;
}

std::optional<int> modifierNamed(std::string_view name) {
    for (const KeyName& k : kModifiers) {
        if (name == k.name)
            return k.virtualKey;
    }
    return std::nullopt;
}

// The words are views into text and hold only as long as its buffer does. Runs of white space
// count as one separator, so no word is empty.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// This also removes the '\r' of a line that ends in CRLF, which parseScript leaves in place when
// it splits at '\n'.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

template <class Number>
bool parseNumber(std::string_view word, Number low, Number high, Number& out) {
    Number value{};
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Stopping short of the word's end means trailing characters, as in "10ms"; status catches
    // overflow and words without a number. out is written only on success.
    if (status != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Parses one non-blank, non-comment line into step; returns why it is bad,
// or an empty text.
std::string parseLine(std::string_view line, ScriptStep& step) {
    // The line must be trimmed and not blank: words[0] has to exist, and rest is found by cutting
    // the command's length off the front.
    const std::vector<std::string_view> words = wordsOf(line);
    const std::string_view command = words[0];
    // Taken from the line and not from words, so spaces inside it survive: "type a  b" types both
    // spaces, and a shot's file name may contain some.
    const std::string_view rest = trimmed(line.substr(command.size()));
    const auto expectArguments = [&](std::size_t low, std::size_t high) -> std::string {
        // words includes the command itself, hence the minus 1.
        if (words.size() - 1 < low)
            return "missing argument";
        if (words.size() - 1 > high)
            return "too many arguments";
        return "";
    };
    if (command == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (auto why = expectArguments(1, 1); !why.empty())
            return why;
        // The unsigned type makes from_chars refuse a minus sign. The upper limit keeps a wait
        // below half the range of the 32-bit clock, beyond which a later time could not be told
        // from an earlier one by signed difference.
        if (!parseNumber<std::uint32_t>(words[1], 0, 0x7FFFFFFF, step.ms))
            return "bad number";
    } else if (command == "key") {
        step.kind = ScriptStep::Kind::Key;
        if (auto why = expectArguments(1, 1); !why.empty())
            return why;
        std::string_view chord = words[1];
        // "ctrl+shift+a" stores ctrl, then shift, and leaves "a" as the key. "+a" fails on its
        // empty modifier, and "ctrl+" on its empty key name.
        for (std::size_t plus; (plus = chord.find('+')) != std::string_view::npos;) {
            const auto modifier = modifierNamed(chord.substr(0, plus));
            if (!modifier)
                return "bad modifier";
            step.modifiers.push_back(*modifier);
            chord.remove_prefix(plus + 1);
        }
        const auto key = virtualKeyNamed(chord);
        if (!key)
            return "bad key name";
        step.key = *key;
    } else if (command == "type") {
        step.kind = ScriptStep::Kind::Type;
        if (rest.empty())
            return "missing argument";
        step.text = rest;
    } else if (command == "move" || command == "click") {
        const bool click = command == "click";
        step.kind = click ? ScriptStep::Kind::Click : ScriptStep::Kind::Move;
        if (auto why = expectArguments(2, click ? 3 : 2); !why.empty())
            return why;
        if (!parseNumber(words[1], -32768, 32767, step.x) ||
            !parseNumber(words[2], -32768, 32767, step.y)) {
            return "bad number";
        }
        // Only a click can have four words here, as expectArguments has refused them for a move.
        // Without the fourth word the button keeps its default, 0 for left.
        if (words.size() == 4) {
            constexpr std::string_view kButtons[] = {"left", "right", "middle"};
            step.button = -1;
            for (int b = 0; b < 3; ++b) {
                if (words[3] == kButtons[b])
                    step.button = b;
            }
            if (step.button < 0)
                return "bad button";
        }
    } else if (command == "shot") {
        step.kind = ScriptStep::Kind::Shot;
        if (rest.empty())
            return "missing argument";
        step.text = rest;
    } else {
        return "unknown command";
    }
    return "";
}

InputEvent keyEvent(InputEvent::Kind kind, int virtualKey) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    return event;
}

InputEvent charEvent(char c) {
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.character = c;
    return event;
}

struct TypedKey {
    int virtualKey = 0;  // 0: no key of a US keyboard types it
    bool shift = false;
};

// The key of a US keyboard that types c: TranslateMessage turns its press
// back into c, as it does for a real keyboard's.
TypedKey keyTyping(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::islower(u) || std::isdigit(u))
        return {std::toupper(u), false};
    if (std::isupper(u))
        return {u, true};
    if (c == ' ')
        return {VK_SPACE, false};
    // The position in the table is the digit itself: a character found at index 4 is typed with
    // shift and the key '4'.
    if (const auto digit = std::string_view(platform::shiftedDigits).find(c);
        digit != std::string_view::npos) {
        return {static_cast<int>('0' + digit), true};
    }
    for (const platform::CharacterKey& p : platform::punctuationKeys) {
        if (c == p.plain)
            return {p.key, false};
        if (c == p.shifted)
            return {p.key, true};
    }
    // Virtual key 0 tells inputEventsOf to send the character directly.
    return {};
}

// Down and up, with the modifiers held around it.
void pressKey(std::vector<InputEvent>& events, const std::vector<int>& modifiers, int key) {
    for (int m : modifiers)
        events.push_back(keyEvent(InputEvent::Kind::KeyDown, m));
    events.push_back(keyEvent(InputEvent::Kind::KeyDown, key));
    events.push_back(keyEvent(InputEvent::Kind::KeyUp, key));
    // Modifiers are released in reverse order, so they nest: ctrl down, shift down, a down, a up,
    // shift up, ctrl up.
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        events.push_back(keyEvent(InputEvent::Kind::KeyUp, *m));
    }
}

InputEvent mouseEvent(InputEvent::Kind kind, const ScriptStep& step) {
    InputEvent event;
    event.kind = kind;
    event.x = step.x;
    event.y = step.y;
    event.button = step.button;
    return event;
}

}  // namespace

std::optional<std::vector<ScriptStep>> parseScript(std::string_view text,
                                                   const std::string& fileName,
                                                   std::string& error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        // A last line without a newline uses up all the text, which ends the loop; otherwise the
        // newline goes too.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Counted before blank lines and comments are skipped, so that the number matches the line
        // in the file.
        ++lineNumber;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        ScriptStep step;
        step.line = lineNumber;
        if (const std::string why = parseLine(line, step); !why.empty()) {
            error = "vantelle: " + printableText(fileName) + ":" + std::to_string(lineNumber) +
                    ": bad script line '" + printableText(line) + "': " + why;
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::optional<std::vector<ScriptStep>> loadScript(const std::string& fileName, std::string& error) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "vantelle: cannot read script '" + printableText(fileName) + "'";
        return std::nullopt;
    }
    std::ostringstream all;
    // An empty file makes this insertion fail but leaves the text empty, which parses as a script
    // with no steps.
    all << in.rdbuf();
    return parseScript(all.str(), fileName, error);
}

std::vector<InputEvent> inputEventsOf(const ScriptStep& step) {
    std::vector<InputEvent> events;
    switch (step.kind) {
        case ScriptStep::Kind::Key:
            pressKey(events, step.modifiers, step.key);
            break;
        case ScriptStep::Kind::Type:
            // Characters no key types come as they would from an input method.
            for (const char c : step.text) {
                // Text is handled byte by byte, so a character of several UTF-8 bytes that no key
                // types arrives as several Char events.
                if (const TypedKey typed = keyTyping(c); typed.virtualKey == 0) {
                    events.push_back(charEvent(c));
                } else if (typed.shift) {
                    // Shift goes down and up again for each character: "AB" gives eight events.
                    pressKey(events, {VK_SHIFT}, typed.virtualKey);
                } else {
                    pressKey(events, {}, typed.virtualKey);
                }
            }
            break;
        case ScriptStep::Kind::Move:
            events.push_back(mouseEvent(InputEvent::Kind::MouseMove, step));
            break;
        case ScriptStep::Kind::Click:
            // Both events carry the same position, and no MouseMove is sent before them.
            events.push_back(mouseEvent(InputEvent::Kind::ButtonDown, step));
            events.push_back(mouseEvent(InputEvent::Kind::ButtonUp, step));
            break;
        // These deliver no input; the driver carries them out itself.
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::Shot:
            break;
    }
    return events;
}

}  // namespace headless
