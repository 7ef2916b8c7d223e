// Any bytes as a profile file, then edits steered by the input: a value
// written reads back, from the editor and from the saved text parsed again;
// a deleted key is gone.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "platform/kernel/profile_text.h"

namespace {

using fuzz_input::check;

// A name the profile calls accept: letters, digits and inner blanks.
std::string nameFrom(const std::string& raw) {
    std::string name;
    for (const char c : raw) {
        if (std::isalnum(static_cast<unsigned char>(c)) || (c == ' ' && !name.empty()))
            name.push_back(c);
    }
    name = kernel::trimBlanks(name);
    return name.empty() ? "k" : name;
}

// A value as the calls store it: one line, trimmed.
std::string valueFrom(const std::string& raw) {
    std::string value;
    for (const char c : raw) {
        if (c != '\r' && c != '\n')
            value.push_back(c);
    }
    return kernel::trimBlanks(value);
}

// What a fresh reader of the text the editor keeps finds there.
std::optional<std::string> lookUp(const kernel::ProfileText& text, const std::string& section,
                                  const std::string& key) {
    kernel::ProfileIndex index(text);
    return index.find(text, section, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input::Reader input(data, size);
    kernel::ProfileEditor editor(kernel::parseProfile(input.piece()));
    while (!input.empty()) {
        const std::uint8_t operation = input.byte();
        const std::string section = nameFrom(input.piece());
        const std::string key = nameFrom(input.piece());
        if (operation % 3 == 0) {
            const std::string value = valueFrom(input.piece());
            editor.setValue(section, key, value);
            check(editor.find(section, key) == value, "a written value reads back");
            const kernel::ProfileText saved =
                kernel::parseProfile(kernel::formatProfile(editor.text()));
            check(lookUp(saved, section, key) == value, "it reads back from the saved text");
        } else if (operation % 3 == 1) {
            editor.deleteKey(section, key);
            check(!editor.find(section, key), "a deleted key is gone");
            check(!lookUp(editor.text(), section, key), "also for a fresh reader");
        } else {
            editor.deleteSection(section);
            check(!editor.find(section, key), "a deleted section has no keys");
        }
    }
    return 0;
}
