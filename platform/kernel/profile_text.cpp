/*
 * Turns the bytes of a profile into lines and back, and looks up, lists and edits the keys in
 * them. What a line means is decided in parseLine; isSectionLine is a shortcut that has to agree
 * with it. Names are compared with sameName or hashed through foldedName, and both must give the
 * same answer. ProfileIndex holds line numbers and copied values, so it needs the same unchanged
 * text at each call. ProfileEditor owns its lines in a linked list, whose iterators stay good
 * while other lines are added or erased. Both read a section's keys on first use and keep them.
 */
#include "platform/kernel/profile_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/kernel/ansi_case.h"

namespace kernel {

namespace {

// A '\r' is no blank: one left inside a line is kept as part of the name or value.
constexpr const char* blanks = " \t";

// Text of blanks alone gives an empty view. For "  ab " the first other character is at 2 and the
// last at 3, so the length is 3 - 2 + 1 = 2.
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

// The header test comes first, so "[a=b]" is a section and not a key. Only the first '=' divides a
// key line: "a = b=c" has the name "a" and the value "b=c". Blank lines, comments and lines
// without '=' are Other.
ParsedLine parseLine(std::string_view line) {
    const std::string_view trimmed = trimmedView(line);
    if (!trimmed.empty() && trimmed[0] == '[') {
        const std::size_t close = trimmed.find(']');
        // The name ends at the first ']' and what follows is ignored; without a ']' it runs to the
        // end of the line. In "[ Main ] x" the ']' is at 7, so six characters from 1 are taken and
        // trimmed to "Main".
        return {ParsedLine::Kind::Section,
                trimmedView(trimmed.substr(
                    1, close == std::string_view::npos ? std::string_view::npos : close - 1)),
                {}};
    }
    const std::size_t equals = trimmed.find('=');
    // The empty test has to stand before trimmed[0], which an empty view does not have.
    if (trimmed.empty() || trimmed[0] == ';' || equals == std::string_view::npos) {
        return {};
    }
    return {ParsedLine::Kind::Key, trimmedView(trimmed.substr(0, equals)),
            trimmedView(trimmed.substr(equals + 1))};
}

// A name as lstrcmpi reads it: a C text, ending at a zero.
std::string_view asCText(std::string_view name) {
    // Without a zero, find gives npos and substr keeps the whole name.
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
    // char may be signed, so without the cast a byte above 127 would become a huge index.
    return table[static_cast<unsigned char>(c)];
}

// lstrcmpi(a, b) == 0.
bool sameName(std::string_view a, std::string_view b) {
    a = asCText(a);
    b = asCText(b);
    // The sizes are compared first because std::equal reads as many characters from b as a has.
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
    // Must stay the same test as parseLine's: the index and the editor find headers with it and
    // then take the name from parseLine.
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
            // Set anew at each header, so the walk goes on in a later section of the same name.
            // Keys before the first header belong to no section and are not visited.
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key && !visit(i, parsed)) {
            return;
        }
    }
}

// Lines that are neither key nor comment, such as a word without '=', count as content too.
bool isContent(std::string_view line) {
    const std::string_view trimmed = trimmedView(line);
    return !trimmed.empty() && trimmed[0] != ';';
}

}  // namespace

std::string trimBlanks(const std::string& text) {
    return std::string(trimmedView(text));
}

// "a\nb" and "a\nb\n" both give two lines: a last '\n' starts no empty line. Empty bytes give no
// lines.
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
            // The first line alone settles the line end, while a '\r' is taken off each line. A
            // file of mixed ends is therefore written back with one kind.
            if (text.lines.empty()) {
                text.lineEnd = "\r\n";
            }
        }
        text.lines.push_back(std::move(line));
        start = end + 1;
    }
    return text;
}

// Each line gets a line end, the last one included, so a file "a" comes back as "a\n". The size is
// summed first so that the buffer is allocated once.
std::string formatProfile(const ProfileText& text) {
    std::size_t size = 0;
    for (const std::string& line : text.lines) {
        size += line.size() + text.lineEnd.size();
    }
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : text.lines) {
        bytes += line;
        bytes += text.lineEnd;
    }
    return bytes;
}

ProfileIndex::ProfileIndex(const ProfileText& text) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (isSectionLine(text.lines[i])) {
            // Sections whose names differ only in case share one entry, their headers in file
            // order.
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
    // A section without keys still gets its empty map here, so it is not scanned again.
    if (!values) {
        values.emplace();
        for (std::size_t header : found->second.headers) {
            for (std::size_t i = header + 1; i < text.lines.size() && !isSectionLine(text.lines[i]);
                 ++i) {
                const ParsedLine parsed = parseLine(text.lines[i]);
                if (parsed.kind == ParsedLine::Kind::Key) {
                    // emplace leaves an entry already there alone. As headers and lines are walked
                    // in file order, the first line of a key wins.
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

// Names keep the file's spelling, and a section that stands twice is listed twice.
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

ProfileEditor::ProfileEditor(ProfileText text) : lineEnd_(std::move(text.lineEnd)) {
    // Stays null until the first header; lines before it are kept in lines_ but belong to no part.
    Section* current = nullptr;
    for (std::string& moved : text.lines) {
        const Line line = lines_.insert(lines_.end(), std::move(moved));
        if (isSectionLine(*line)) {
            // The pointer survives later insertions, as an unordered_map does not move its
            // elements when it grows.
            current = &sections_[foldedName(parseLine(*line).name)];
            // A new part ends at its own header, so lastContent can be used even when nothing
            // follows.
            current->parts.push_back({line, line});
        } else if (current != nullptr && isContent(*line)) {
            current->parts.back().lastContent = line;
        }
    }
}

ProfileEditor::Section* ProfileEditor::findSection(const std::string& section) {
    const auto found = sections_.find(foldedName(section));
    return found != sections_.end() ? &found->second : nullptr;
}

std::unordered_map<std::string, std::vector<ProfileEditor::KeyLine>>& ProfileEditor::keysOf(
    Section& section) {
    if (!section.keys) {
        section.keys.emplace();
        for (std::size_t part = 0; part < section.parts.size(); ++part) {
            // A key line is content, so no key of the part stands after lastContent.
            const Line end = std::next(section.parts[part].lastContent);
            for (Line line = std::next(section.parts[part].header); line != end; ++line) {
                const ParsedLine parsed = parseLine(*line);
                if (parsed.kind == ParsedLine::Kind::Key) {
                    (*section.keys)[foldedName(parsed.name)].push_back({line, part});
                }
            }
        }
    }
    return *section.keys;
}

bool ProfileEditor::setValue(const std::string& section, const std::string& key,
                             const std::string& value) {
    Section* found = findSection(section);
    if (found != nullptr) {
        // Makes an empty list for a new key, which the push_back below fills.
        std::vector<KeyLine>& lines = keysOf(*found)[foldedName(key)];
        if (!lines.empty()) {
            std::string& line = *lines.front().line;
            const ParsedLine parsed = parseLine(line);
            // Compared without outer blanks: writing " 1 " over "1" is no change.
            if (parsed.value == trimmedView(value)) {
                return false;
            }
            // parsed.name is a view into line, so the new text is built in full before it replaces
            // the old. Blanks around the key and '=' go: " Size = 3" set to 4 becomes "Size=4".
            // The list node stays, so its KeyLine still holds.
            line = std::string(parsed.name) + "=" + value;
            return true;
        }
        Part& first = found->parts.front();
        // The new line is now the part's last content; without this update, deleteSection would
        // leave it behind and the next new key would go before it.
        first.lastContent = lines_.insert(std::next(first.lastContent), key + "=" + value);
        lines.push_back({first.lastContent, 0});
        return true;
    }
    // A blank line sets the new section off, unless the text is empty or already ends in one.
    if (!lines_.empty() && !trimmedView(lines_.back()).empty()) {
        lines_.emplace_back();
    }
    Section& added = sections_[foldedName(section)];
    const Line header = lines_.insert(lines_.end(), "[" + section + "]");
    const Line line = lines_.insert(lines_.end(), key + "=" + value);
    added.parts.push_back({header, line});
    keysOf(added);
    return true;
}

// The part's last content moves back to the line before that is content.
void ProfileEditor::removeLine(Section& section, const KeyLine& keyLine) {
    Part& part = section.parts[keyLine.part];
    if (part.lastContent == keyLine.line) {
        Line before = std::prev(keyLine.line);
        // With "a=1", ";note", "b=2", removing "b=2" steps over the comment to "a=1". The header
        // stops the walk when no content is left.
        while (before != part.header && !isContent(*before)) {
            --before;
        }
        part.lastContent = before;
    }
    // Erased last, since the steps above start from this iterator and lastContent must no longer
    // point at it.
    lines_.erase(keyLine.line);
}

bool ProfileEditor::deleteKey(const std::string& section, const std::string& key) {
    Section* found = findSection(section);
    if (found == nullptr) {
        return false;
    }
    auto& keys = keysOf(*found);
    const auto lines = keys.find(foldedName(key));
    if (lines == keys.end() || lines->second.empty()) {
        return false;
    }
    for (const KeyLine& keyLine : lines->second) {
        removeLine(*found, keyLine);
    }
    // The entry's iterators point at erased lines now, so it must go before the key is looked up
    // again.
    keys.erase(lines);
    return true;
}

bool ProfileEditor::deleteSection(const std::string& section) {
    const auto found = sections_.find(foldedName(section));
    if (found == sections_.end()) {
        return false;
    }
    for (const Part& part : found->second.parts) {
        // erase stops before its end, hence std::next to take lastContent along. What stays behind
        // is blank or comment, so the lastContent of the part before remains right.
        lines_.erase(part.header, std::next(part.lastContent));
    }
    sections_.erase(found);
    return true;
}

std::optional<std::string> ProfileEditor::find(const std::string& section, const std::string& key) {
    Section* found = findSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto& keys = keysOf(*found);
    const auto lines = keys.find(foldedName(key));
    if (lines == keys.end() || lines->second.empty()) {
        return std::nullopt;
    }
    // Read from the line itself, so a value just set is seen without any update of the index.
    return std::string(parseLine(*lines->second.front().line).value);
}

ProfileText ProfileEditor::text() const {
    ProfileText text;
    text.lineEnd = lineEnd_;
    text.lines.assign(lines_.begin(), lines_.end());
    return text;
}

}  // namespace kernel
