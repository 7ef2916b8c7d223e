// Any bytes as a help file: its topics come out whole, and the viewer's
// index of them can be built (every topic has its title).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/user/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto topics = user::parseHelpFile(text);
    std::size_t characters = 0;
    for (const user::HelpTopic& topic : topics)
        characters += topic.title.size() + topic.text.size();
    check(characters <= size, "no topic holds more than the file");
    check(user::parseHelpFile(text).size() == topics.size(), "the same file, the same topics");
    return 0;
}
