// Host names of one folder, as the input's zero-separated pieces: every name
// gets one valid 8.3 name, no two the same in any letter case, and the same
// names always the same short names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/kernel/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    fuzz_input::Reader input(data, size);
    std::set<std::string> unique;
    while (!input.empty() && unique.size() < 64) {
        std::string name = input.piece();
        // A host folder's entry: no slash, not empty, not "." or "..".
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        if (!name.empty() && name != "." && name != "..")
            unique.insert(name);
    }
    std::vector<kernel::HostName> names;
    for (const std::string& name : unique)
        names.push_back({name, name.size() % 2 == 0});
    const std::vector<std::string> shortNames = kernel::shortNamesOf(names);
    check(shortNames.size() == names.size(), "one short name each");
    std::set<std::string> seen;
    for (const std::string& shortName : shortNames) {
        check(kernel::isValidShortName(shortName), "a valid 8.3 name");
        check(seen.insert(kernel::upperAscii(shortName)).second, "no two alike");
    }
    check(kernel::shortNamesOf(names) == shortNames, "the same names, the same short names");
    return 0;
}
