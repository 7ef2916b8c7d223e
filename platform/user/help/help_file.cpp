/*
 * Finds the text of a help file and splits it into topics. readHelpFile chooses the source: a bare
 * name is tried as a resource and then in the Windows directory, while a name with a backslash or
 * colon is opened as the path it is. parseHelpFile then goes through the text line by line,
 * starting a topic at each mark and joining the lines after it into paragraphs. A source that
 * cannot be read gives no value, which differs from an empty text.
 */
#include "platform/user/help/help_file.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/kernel/kernel.h"

namespace user {

namespace {

constexpr char topicMark[] = "#topic ";
constexpr long maxFileSize = 1L << 20;  // a help file is text, far below this

// paragraphOpen carries over between calls and picks the separator. The lines "a", "b", an empty
// one and "- c" become "a b", an empty line, then "- c". An empty line adds nothing itself, so
// several in a row still make one break.
void appendLine(HelpTopic& topic, std::string line, bool& paragraphOpen) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.empty()) {
        paragraphOpen = false;
        return;
    }
    if (!topic.text.empty()) {
        const bool newLine = line.compare(0, 2, "- ") == 0;
        topic.text += paragraphOpen ? (newLine ? "\n" : " ") : "\n\n";
    }
    topic.text += line;
    paragraphOpen = true;
}

std::string windowsPath(const char* name) {
    char directory[128];
    const UINT length = GetWindowsDirectory(directory, sizeof directory);
    // A length of the buffer's size or more means the path did not fit. The empty result makes
    // readHelpFile give up.
    if (length == 0 || length >= sizeof directory) {
        return {};
    }
    return std::string(directory) + "\\" + name;
}

std::optional<std::string> readWhole(const std::string& path) {
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    long got = 0;
    // At maxFileSize the loop stops with what it has, so a longer file is cut short, not refused.
    while ((got = _hread(file, chunk, sizeof chunk)) > 0 &&
           static_cast<long>(text.size()) < maxFileSize) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    _lclose(file);
    // A read error drops the part already read. The check comes after _lclose, so the file is
    // closed on this path too.
    if (got < 0) {
        return std::nullopt;
    }
    return text;
}

// The program's "HELP" resource of that name: the guide of the version
// that runs.
std::optional<std::string> helpResource(const char* name) {
    const HRSRC resource = FindResource(HINSTANCE(), name, "HELP");
    const HGLOBAL loaded = resource ? LoadResource(HINSTANCE(), resource) : HGLOBAL();
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The length comes from the resource's size, since its bytes need not end with a zero.
    return std::string(static_cast<const char*>(bytes), SizeofResource(HINSTANCE(), resource));
}

}  // namespace

std::vector<HelpTopic> parseHelpFile(const std::string& text) {
    std::vector<HelpTopic> topics;
    std::istringstream lines(text);
    std::string line;
    bool paragraphOpen = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, std::strlen(topicMark), topicMark) == 0) {
            HelpTopic topic;
            char* end = nullptr;
            const char* number = line.c_str() + std::strlen(topicMark);
            // "#topic 12 Moving" gives context 12 and the title "Moving". With no number strtol
            // leaves end at number, and the topic gets context 0 and no title.
            topic.context = std::strtol(number, &end, 10);
            topic.title = end == number ? "" : end;
            // For a title of spaces only the search returns npos, and erase then empties it.
            topic.title.erase(0, topic.title.find_first_not_of(' '));
            while (!topic.title.empty() &&
                   (topic.title.back() == '\r' || topic.title.back() == ' ')) {
                topic.title.pop_back();
            }
            topics.push_back(topic);
            paragraphOpen = false;
        } else if (!topics.empty() && line.compare(0, 1, ";") != 0) {
            // Lines before the first topic are dropped. Comment lines do not get here, so one
            // inside a paragraph does not end it.
            appendLine(topics.back(), line, paragraphOpen);
        }
    }
    return topics;
}

std::optional<std::string> readHelpFile(const char* name) {
    if (name == nullptr || *name == 0) {
        return std::nullopt;
    }
    const bool bare = std::strpbrk(name, "\\:") == nullptr;
    if (bare) {
        // The program's own guide, never a copy an earlier version left
        // in the Windows directory, which may also be read-only.
        if (std::optional<std::string> text = helpResource(name)) {
            return text;
        }
    }
    const std::string path = bare ? windowsPath(name) : std::string(name);
    if (path.empty()) {
        return std::nullopt;
    }
    return readWhole(path);
}

}  // namespace user
