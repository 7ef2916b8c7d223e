// A host folder as the drive view shows it: its visible files and folders
// with their short names.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kernel {

struct FolderEntry {
    std::string hostName;
    std::string shortName;  // upper case
    bool isDirectory = false;
};

using FolderEntries = std::shared_ptr<const std::vector<FolderEntry>>;

// Sorted by host name. Dot-files and what is neither a file nor a folder are
// left out; a folder that cannot be read has no entries. A folder's entries
// are kept while the folder stays as it was, as huge folders take long to
// read and every path through them is looked up in them.
FolderEntries readFolder(const std::filesystem::path& folder);

}  // namespace kernel
