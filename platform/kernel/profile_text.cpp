#include "platform/kernel/profile_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/kernel/ansi_case.h"

namespace kernel {

namespace {

constexpr const char* blanks = " \t";

std::string_view trimmedView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Views into the line parsed, which must outlive them.
struct ParsedLine {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value;
};

ParsedLine parseLine(std::string_view line) {
    const std::string_view trimmed = trimmedView(line);
    if (!trimmed.empty() && trimmed[0] == '[') {
        const std::size_t close = trimmed.find(']');
        return {ParsedLine::Kind::Section,
                trimmedView(trimmed.substr(
                    1, close == std::string_view::npos ? std::string_view::npos : close - 1)),
                {}};
    }
    const std::size_t equals = trimmed.find('=');
    if (trimmed.empty() || trimmed[0] == ';' || equals == std::string_view::npos) {
        return {};
    }
    return {ParsedLine::Kind::Key, trimmedView(trimmed.substr(0, equals)),
            trimmedView(trimmed.substr(equals + 1))};
}

// A name as lstrcmpi reads it: a C text, ending at a zero.
std::string_view asCText(std::string_view name) {
    return name.substr(0, name.find('\0'));
}

unsigned char folded(char c) {
    // ansiToLower, once for every byte: names are compared on every edit.
    static const auto table = [] {
        std::array<unsigned char, 256> lower{};
        for (int byte = 0; byte < 256; ++byte) {
            lower[static_cast<std::size_t>(byte)] = ansiToLower(static_cast<unsigned char>(byte));
        }
        return lower;
    }();
    return table[static_cast<unsigned char>(c)];
}

// lstrcmpi(a, b) == 0.
bool sameName(std::string_view a, std::string_view b) {
    a = asCText(a);
    b = asCText(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

// Equal for two names exactly when sameName holds for them.
std::string foldedName(std::string_view name) {
    std::string out;
    for (char c : asCText(name)) {
        out += static_cast<char>(folded(c));
    }
    return out;
}

// Whether parseLine would find a section header, without its copies.
bool isSectionLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blanks);
    return first != std::string::npos && line[first] == '[';
}

// Calls visit(lineIndex, parsed) for each key line of the sections named
// section, in file order; visit returns false to stop.
template <class Visit>
void forEachKeyLine(const ProfileText& text, const std::string& section, Visit visit) {
    bool inSection = false;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(text.lines[i]);
        if (parsed.kind == ParsedLine::Kind::Section) {
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key && !visit(i, parsed)) {
            return;
        }
    }
}

bool isContent(std::string_view line) {
    const std::string_view trimmed = trimmedView(line);
    return !trimmed.empty() && trimmed[0] != ';';
}

struct SectionSpan {
    std::size_t header;
    std::size_t lastContent;  // the header, or its last line that is neither blank nor comment
};

std::vector<SectionSpan> sectionSpans(const ProfileText& text, const std::string& section) {
    std::vector<SectionSpan> spans;
    bool inSection = false;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(text.lines[i]);
        if (parsed.kind == ParsedLine::Kind::Section) {
            inSection = sameName(parsed.name, section);
            if (inSection) {
                spans.push_back({i, i});
            }
        } else if (inSection && isContent(text.lines[i])) {
            spans.back().lastContent = i;
        }
    }
    return spans;
}

}  // namespace

std::string trimBlanks(const std::string& text) {
    return std::string(trimmedView(text));
}

ProfileText parseProfile(const std::string& bytes) {
    ProfileText text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (text.lines.empty()) {
                text.lineEnd = "\r\n";
            }
        }
        text.lines.push_back(std::move(line));
        start = end + 1;
    }
    return text;
}

std::string formatProfile(const ProfileText& text) {
    std::string bytes;
    for (const std::string& line : text.lines) {
        bytes += line;
        bytes += text.lineEnd;
    }
    return bytes;
}

ProfileIndex::ProfileIndex(const ProfileText& text) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (isSectionLine(text.lines[i])) {
            sections_[foldedName(parseLine(text.lines[i]).name)].headers.push_back(i);
        }
    }
}

std::optional<std::string> ProfileIndex::find(const ProfileText& text, const std::string& section,
                                              const std::string& key) {
    const auto found = sections_.find(foldedName(section));
    if (found == sections_.end()) {
        return std::nullopt;
    }
    auto& values = found->second.values;
    if (!values) {
        values.emplace();
        for (std::size_t header : found->second.headers) {
            for (std::size_t i = header + 1; i < text.lines.size() && !isSectionLine(text.lines[i]);
                 ++i) {
                const ParsedLine parsed = parseLine(text.lines[i]);
                if (parsed.kind == ParsedLine::Kind::Key) {
                    values->emplace(foldedName(parsed.name), std::string(parsed.value));
                }
            }
        }
    }
    const auto value = values->find(foldedName(key));
    if (value == values->end()) {
        return std::nullopt;
    }
    return value->second;
}

std::vector<std::string> sectionNames(const ProfileText& text) {
    std::vector<std::string> names;
    for (const std::string& line : text.lines) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == ParsedLine::Kind::Section) {
            names.emplace_back(parsed.name);
        }
    }
    return names;
}

std::vector<std::string> keyNames(const ProfileText& text, const std::string& section) {
    std::vector<std::string> names;
    forEachKeyLine(text, section, [&](std::size_t, const ParsedLine& parsed) {
        names.emplace_back(parsed.name);
        return true;
    });
    return names;
}

bool setValue(ProfileText& text, const std::string& section, const std::string& key,
              const std::string& value) {
    std::optional<std::size_t> keyLine;
    std::string_view currentValue;
    forEachKeyLine(text, section, [&](std::size_t i, const ParsedLine& parsed) {
        if (sameName(parsed.name, key)) {
            keyLine = i;
            currentValue = parsed.value;
        }
        return !keyLine;
    });
    if (keyLine) {
        if (currentValue == trimmedView(value)) {
            return false;
        }
        text.lines[*keyLine] = std::string(parseLine(text.lines[*keyLine]).name) + "=" + value;
        return true;
    }
    const std::vector<SectionSpan> spans = sectionSpans(text, section);
    if (!spans.empty()) {
        text.lines.insert(
            text.lines.begin() + static_cast<std::ptrdiff_t>(spans.front().lastContent + 1),
            key + "=" + value);
        return true;
    }
    if (!text.lines.empty() && !trimmedView(text.lines.back()).empty()) {
        text.lines.emplace_back();
    }
    text.lines.push_back("[" + section + "]");
    text.lines.push_back(key + "=" + value);
    return true;
}

bool deleteKey(ProfileText& text, const std::string& section, const std::string& key) {
    std::vector<std::size_t> doomed;
    forEachKeyLine(text, section, [&](std::size_t i, const ParsedLine& parsed) {
        if (sameName(parsed.name, key)) {
            doomed.push_back(i);
        }
        return true;
    });
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return !doomed.empty();
}

// Comments and blank lines after a section's last key stay: they usually
// introduce what follows.
bool deleteSection(ProfileText& text, const std::string& section) {
    const std::vector<SectionSpan> spans = sectionSpans(text, section);
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(it->header),
                         text.lines.begin() + static_cast<std::ptrdiff_t>(it->lastContent + 1));
    }
    return !spans.empty();
}

}  // namespace kernel
