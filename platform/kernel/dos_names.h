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

// The short names of a folder's host names, given in sorted order: a valid
// 8.3 name stands for itself unless an earlier name took it; every other
// name gets an alias "STEM~N.EXT" that no other name of the folder has.
// The same names therefore always get the same aliases.
std::vector<std::string> shortNamesOf(const std::vector<std::string>& sortedHostNames);

// DOS wildcard matching of a short name: "*" fills the rest of the name or
// the extension, "?" stands for one character or none; "*.*" and "*" match
// every name.
bool matchesPattern(std::string_view pattern, std::string_view shortName);
bool matchesEveryName(std::string_view pattern);

}  // namespace kernel
