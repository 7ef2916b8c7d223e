// The text of a profile file as lines, and the edits the profile calls make:
// everything else in the file (comments, blank lines, other sections, the
// order) stays as it was.
#pragma once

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

// Each returns whether the text changed.
bool setValue(ProfileText& text, const std::string& section, const std::string& key,
              const std::string& value);
bool deleteKey(ProfileText& text, const std::string& section, const std::string& key);
bool deleteSection(ProfileText& text, const std::string& section);

std::string trimBlanks(const std::string& text);

}  // namespace kernel
