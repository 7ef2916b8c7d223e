// Help files in this system's text format (see platform/user/help.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace user {

struct HelpTopic {
    long context = 0;
    std::string title;
    std::string text;  // paragraphs separated by an empty line
};

// The topics in file order; none when the text holds no topic.
std::vector<HelpTopic> parseHelpFile(const std::string& text);
// The whole file of a DOS path, if it can be read. A bare name is the
// program's "HELP" resource of that name when it has one, else the file in
// the Windows directory.
std::optional<std::string> readHelpFile(const char* name);

}  // namespace user
