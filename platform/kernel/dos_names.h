// 8.3 names: validity, the aliases that stand for other host names, and
// wildcard patterns. Short names are kept in upper case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kernel {

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// A name of one to eight characters with an optional extension of one to
// three, of the characters a DOS name may hold, in either case.
bool isValidShortName(std::string_view name);

struct HostName {
    std::string name;
    bool isFolder = false;
};

// The short names of a folder's entries, given in sorted order of their host
// names. A file of a picture kind the program knows by another extension
// shows with that one: ".jpeg" and ".jpe" as ".jpg", ".png" as ".imj" (the
// IMJ library reads PNG), in any letter case. A valid 8.3 name stands for
// itself unless an earlier name took it; then the names whose extension
// changed take theirs, when valid and free; every other name gets an alias
// "STEM~N.EXT" that no other name of the folder has. The same names
// therefore always get the same short names.
std::vector<std::string> shortNamesOf(const std::vector<HostName>& sortedHostNames);

// DOS wildcard matching of a short name: "*" fills the rest of the name or
// the extension, "?" stands for one character or none; "*.*" and "*" match
// every name.
bool matchesPattern(std::string_view pattern, std::string_view shortName);
bool matchesEveryName(std::string_view pattern);

}  // namespace kernel
