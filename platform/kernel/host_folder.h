// A host folder as the drive view shows it: its visible files and folders
// with their short names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kernel {

struct FolderEntry {
    std::string hostName;
    std::string shortName;  // upper case
    bool isDirectory = false;
};

// Sorted by host name. Dot-files and what is neither a file nor a folder are
// left out; a folder that cannot be read has no entries.
std::vector<FolderEntry> readFolder(const std::filesystem::path& folder);

}  // namespace kernel
