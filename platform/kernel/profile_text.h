// The text of a profile file as lines, and the edits the profile calls make:
// everything else in the file (comments, blank lines, other sections, the
// order) stays as it was.
#pragma once

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kernel {

struct ProfileText {
    std::vector<std::string> lines;  // without line ends
    std::string lineEnd = "\n";      // "\r\n" when the file had it
};

ProfileText parseProfile(const std::string& bytes);
std::string formatProfile(const ProfileText& text);

// Where a text's values are, for texts read many times over: the sections'
// places are found once, a section's keys when it is first asked for.
// Sections and keys match without regard to case; the first of several keys
// of one name wins, in whichever section of that name it stands. Values come
// trimmed of surrounding blanks. Valid for the text it was made of while that
// text is unchanged.
class ProfileIndex {
  public:
    explicit ProfileIndex(const ProfileText& text);
    std::optional<std::string> find(const ProfileText& text, const std::string& section,
                                    const std::string& key);

  private:
    struct Section {
        std::vector<std::size_t> headers;  // the lines of its "[name]", in file order
        std::optional<std::unordered_map<std::string, std::string>> values;
    };
    std::unordered_map<std::string, Section> sections_;
};

std::vector<std::string> sectionNames(const ProfileText& text);
std::vector<std::string> keyNames(const ProfileText& text, const std::string& section);

// The edits of the profile calls, each as it would be made alone on the text
// as the ones before it left it, at the cost of the lines it touches: the
// text is indexed once, so a series of edits is one pass over the file
// however many keys it writes. Each edit returns whether the text changed.
class ProfileEditor {
  public:
    explicit ProfileEditor(ProfileText text);
    // The first line of the key, in whichever section of that name it
    // stands, gets the value (the key keeps its spelling); a key not there
    // goes after the last line of the section's first part that is neither
    // blank nor comment, and a section not there goes at the end.
    bool setValue(const std::string& section, const std::string& key, const std::string& value);
    // Every line of the key in every section of that name.
    bool deleteKey(const std::string& section, const std::string& key);
    // Each part of the section from its header to its last line that is
    // neither blank nor comment: what follows usually introduces the next.
    bool deleteSection(const std::string& section);
    std::optional<std::string> find(const std::string& section, const std::string& key);
    ProfileText text() const;

  private:
    using Line = std::list<std::string>::iterator;
    struct Part {
        Line header;
        Line lastContent;  // the header, or its last line that is neither blank nor comment
    };
    struct KeyLine {
        Line line;
        std::size_t part;
    };
    struct Section {
        std::vector<Part> parts;  // in file order
        // The lines of each key, in file order; made when first asked for.
        std::optional<std::unordered_map<std::string, std::vector<KeyLine>>> keys;
    };

    Section* findSection(const std::string& section);
    std::unordered_map<std::string, std::vector<KeyLine>>& keysOf(Section& section);
    void removeLine(Section& section, const KeyLine& keyLine);

    std::list<std::string> lines_;
    std::string lineEnd_;
    std::unordered_map<std::string, Section> sections_;
};

std::string trimBlanks(const std::string& text);

}  // namespace kernel
