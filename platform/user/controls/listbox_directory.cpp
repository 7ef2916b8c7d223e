// LB_DIR: files, directories as "[name]" and drives as "[-c-]".
#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/user/controls/listbox_class.h"

namespace user {

namespace {

std::string labelOf(const kernel::DirectoryEntry& entry) {
    // Tested before isDirectory, so an entry marked as both gets the drive form: a name of "c"
    // becomes "[-c-]".
    if (entry.isDrive) {
        return "[-" + entry.name + "-]";
    }
    return entry.isDirectory ? "[" + entry.name + "]" : entry.name;
}

}  // namespace

LRESULT addDirectoryListing(ListBoxData& list, UINT attributes, LPCSTR pattern) {
    if (pattern == nullptr) {
        return LB_ERR;
    }
    LRESULT last = LB_ERR;
    for (const kernel::DirectoryEntry& entry : kernel::listDirectory(pattern, attributes)) {
        const LRESULT added = list.add(labelOf(entry).c_str());
        // LB_ERR and LB_ERRSPACE are negative, so a failed add keeps the last good index. In a
        // sorted list that index is where the entry landed, not necessarily the end.
        last = added >= 0 ? added : last;
    }
    return last;
}

}  // namespace user
