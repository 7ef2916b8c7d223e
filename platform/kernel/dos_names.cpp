/*
 * Makes upper-case 8.3 names from a folder's host names and compares such names with wildcard
 * patterns. shortNamesOf hands out names in three passes that share one set of taken names, and an
 * entry still without a name after two of them gets a numbered alias built from its stem and
 * extension. Matching spreads pattern and name into blank-padded forms of equal length and
 * compares them place by place. Nothing is kept between calls, so the numbering depends on the
 * list passed in alone.
 */
#include "platform/kernel/dos_names.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace kernel {

namespace {

constexpr std::size_t baseLength = 8;
constexpr std::size_t extensionLength = 3;
// "~" counts as valid, so a host file really called "pics~1.bmp" can claim the name an alias would
// otherwise get.
constexpr std::string_view shortNameSigns = "!#$%&'()-@^_`{}~";

// The cast keeps a signed char from reaching isalnum as a negative value, which is undefined; the
// 0x80 bound keeps out upper-half letters a locale might accept.
bool isShortNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 &&
           (std::isalnum(byte) != 0 || shortNameSigns.find(c) != std::string_view::npos);
}

// True for an empty part, so isValidShortName tests for emptiness itself.
bool onlyShortNameChars(std::string_view part) {
    return std::all_of(part.begin(), part.end(), isShortNameChar);
}

char upperChar(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

struct NameParts {
    std::string_view base;
    std::string_view extension;
    bool hasDot = false;
};

// The parts are views into the name, which must outlive them. "a.tar.gz" splits into "a.tar" and
// "gz"; hasDot tells "a." from "a", both with an empty extension.
NameParts splitAtLastDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {name, {}, false};
    }
    return {name.substr(0, dot), name.substr(dot + 1), true};
}

// The characters of a long name that can stand in an alias: blanks and dots
// dropped, other signs and each non-ASCII character (a UTF-8 sequence) as "_".
std::string aliasCharacters(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (out.size() == limit) {
            break;
        }
        // UTF-8 continuation bytes are skipped, so the lead byte alone adds the "_". With a limit
        // of 8, "my photo.final" gives "MYPHOTOF".
        if (c == ' ' || c == '.' || (byte >= 0x80 && byte < 0xC0)) {
            continue;
        }
        out += isShortNameChar(c) ? upperChar(c) : '_';
    }
    return out;
}

// Key of the alias counters: long names that shrink to the same stem and extension share one
// numbering.
struct AliasBasis {
    std::string stem;
    std::string extension;
    bool operator<(const AliasBasis& other) const {
        return std::tie(stem, extension) < std::tie(other.stem, other.extension);
    }
};

// The extension of the kind the program reads a host file as, when the host
// spells that kind otherwise.
std::optional<std::string_view> pictureExtensionFor(const HostName& entry) {
    const NameParts parts = splitAtLastDot(entry.name);
    // A name such as ".png" has no base, so it counts as a plain dot-name and not as a picture.
    if (entry.isFolder || parts.base.empty()) {
        return std::nullopt;
    }
    if (equalIgnoringAsciiCase(parts.extension, "jpeg") ||
        equalIgnoringAsciiCase(parts.extension, "jpe")) {
        return "JPG";
    }
    if (equalIgnoringAsciiCase(parts.extension, "png")) {
        return "IMJ";
    }
    return std::nullopt;
}

// The name with its extension as the program knows the kind.
std::string pictureName(std::string_view hostName, std::string_view extension) {
    // The base is neither cut nor filtered, so the result may be no valid 8.3 name: "holiday
    // pictures.png" gives "HOLIDAY PICTURES.IMJ", which claim refuses, and the file ends up as
    // "HOLIDA~1.IMJ".
    return upperAscii(splitAtLastDot(hostName).base) + "." + std::string(extension);
}

AliasBasis aliasBasisOf(const HostName& entry) {
    std::string_view hostName = entry.name;
    NameParts parts = splitAtLastDot(hostName);
    // With nothing before the last dot the whole name serves as the base: ".profile" gets the stem
    // "PROFILE" and no extension.
    if (parts.base.empty()) {
        parts = {hostName, {}, false};
    }
    const auto pictureExtension = pictureExtensionFor(entry);
    AliasBasis basis{aliasCharacters(parts.base, baseLength),
                     pictureExtension ? std::string(*pictureExtension)
                                      : aliasCharacters(parts.extension, extensionLength)};
    // A base of blanks and dots alone leaves no characters; " .txt" becomes "_~1.TXT".
    if (basis.stem.empty()) {
        basis.stem = "_";
    }
    return basis;
}

std::string aliasFor(const AliasBasis& basis, int number) {
    const std::string tail = "~" + std::to_string(number);
    // The stem gives way to the number so that both fit in eight characters: "LONGFILE" yields
    // "LONGFI~1", and "LONGF~10" at ten.
    std::string alias = basis.stem.substr(0, baseLength - tail.size()) + tail;
    if (!basis.extension.empty()) {
        alias += "." + basis.extension;
    }
    return alias;
}

// The name's base and extension as eleven characters, blank-padded; in a
// pattern "*" becomes "?" up to the end of its part.
std::string fcbForm(std::string_view name, bool isPattern) {
    NameParts parts = splitAtLastDot(name);
    // A pattern with a star but no dot takes any extension too, so "*" equals "*.*". "*." has its
    // dot and matches just names without an extension.
    if (!parts.hasDot && isPattern && name.find('*') != std::string_view::npos) {
        parts.extension = "*";
    }
    auto fill = [isPattern](std::string_view part, std::size_t length) {
        std::string out;
        for (char c : part) {
            if (out.size() == length) {
                break;
            }
            if (isPattern && c == '*') {
                out.append(length - out.size(), '?');
                break;
            }
            out += upperChar(c);
        }
        out.append(length - out.size(), ' ');
        return out;
    };
    return fill(parts.base, baseLength) + fill(parts.extension, extensionLength);
}

}  // namespace

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upperChar(c);
    }
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) {
            return false;
        }
    }
    return true;
}

// Since a dot is no valid sign, a second one fails in the base: "A.B.C" is refused, as is "A." for
// its empty extension.
bool isValidShortName(std::string_view name) {
    const NameParts parts = splitAtLastDot(name);
    if (parts.base.empty() || parts.base.size() > baseLength ||
        parts.extension.size() > extensionLength || (parts.hasDot && parts.extension.empty())) {
        return false;
    }
    return onlyShortNameChars(parts.base) && onlyShortNameChars(parts.extension);
}

std::vector<std::string> shortNamesOf(const std::vector<HostName>& sortedHostNames) {
    std::vector<std::string> names(sortedHostNames.size());
    std::set<std::string> taken;
    // An invalid name is tested first and so does not enter the taken set. An entry whose claim
    // fails keeps its empty string, the mark by which the last pass finds it.
    const auto claim = [&](std::size_t i, std::string name) {
        if (isValidShortName(name) && taken.insert(name).second) {
            names[i] = std::move(name);
        }
    };
    // Renamed pictures wait for the second pass, so "a.jpg" keeps "A.JPG" although "a.jpeg" sorts
    // before it; the latter becomes "A~1.JPG".
    for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
        if (!pictureExtensionFor(sortedHostNames[i])) {
            claim(i, upperAscii(sortedHostNames[i].name));
        }
    }
    for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
        if (const auto extension = pictureExtensionFor(sortedHostNames[i])) {
            claim(i, pictureName(sortedHostNames[i].name, *extension));
        }
    }
    // Aliases come last because they must avoid all names claimed above. Each basis goes on from
    // its last number, but the taken set is still needed: "LONGFILE" and "LONGFISH" are different
    // bases that both lead to "LONGFI~1", so the second moves on to "~2".
    std::map<AliasBasis, int> lastNumber;
    for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
        if (!names[i].empty()) {
            continue;
        }
        const AliasBasis basis = aliasBasisOf(sortedHostNames[i]);
        int& number = lastNumber[basis];
        std::string alias;
        do {
            alias = aliasFor(basis, ++number);
        } while (taken.count(alias) != 0);
        taken.insert(alias);
        names[i] = std::move(alias);
    }
    return names;
}

bool matchesPattern(std::string_view pattern, std::string_view shortName) {
    const std::string wanted = fcbForm(pattern, true);
    const std::string name = fcbForm(shortName, false);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != name[i]) {
            return false;
        }
    }
    return true;
}

bool matchesEveryName(std::string_view pattern) {
    return fcbForm(pattern, true).find_first_not_of('?') == std::string::npos;
}

}  // namespace kernel
