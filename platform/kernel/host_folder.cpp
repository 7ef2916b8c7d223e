#include "platform/kernel/host_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/kernel/dos_names.h"

namespace kernel {

std::vector<FolderEntry> readFolder(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        std::error_code statusError;
        // The kind the folder itself records costs no stat; a link is followed.
        auto status = it->symlink_status(statusError);
        if (!statusError && std::filesystem::is_symlink(status)) {
            status = it->status(statusError);
        }
        const bool isDirectory = std::filesystem::is_directory(status);
        if (statusError || (!isDirectory && !std::filesystem::is_regular_file(status))) {
            continue;
        }
        entries.push_back({std::move(name), {}, isDirectory});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.hostName < b.hostName; });
    std::vector<std::string> hostNames;
    hostNames.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        hostNames.push_back(entry.hostName);
    }
    const std::vector<std::string> shortNames = shortNamesOf(hostNames);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].shortName = shortNames[i];
    }
    return entries;
}

}  // namespace kernel
