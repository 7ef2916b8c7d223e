/*
 * Reads a host folder into entries with short names and keeps the result for later calls.
 * readFolder hands out a kept listing while its stamp still fits the folder; otherwise listFolder
 * reads it afresh. Listings are shared and constant, so one that a caller holds stays valid when
 * the cache drops it.
 */
#include "platform/kernel/host_folder.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/kernel/dos_names.h"
#include "platform/kernel/file_stamp.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

struct KeptFolder {
    FileStamp stamp;
    FolderEntries entries;
};

// A run looks in few folders; one that browses more starts over.
constexpr std::size_t mostKeptFolders = 64;

std::map<std::filesystem::path, KeptFolder> keptFolders;

std::vector<FolderEntry> listFolder(const std::filesystem::path& folder) {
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
        // A broken link, a socket or a device is passed over without ending the listing.
        if (statusError || (!isDirectory && !std::filesystem::is_regular_file(status))) {
            continue;
        }
        entries.push_back({std::move(name), {}, isDirectory});
    }
    // The iterator's order is unspecified; sorting hands shortNamesOf the same order for the same
    // names.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.hostName < b.hostName; });
    std::vector<HostName> hostNames;
    hostNames.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        hostNames.push_back({entry.hostName, entry.isDirectory});
    }
    const std::vector<std::string> shortNames = shortNamesOf(hostNames);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].shortName = shortNames[i];
    }
    return entries;
}

}  // namespace

FolderEntries readFolder(const std::filesystem::path& folder) {
    const auto found = keptFolders.find(folder);
    // A stamp taken too soon after a change is not settled, so such a folder is read again on each
    // call until one is.
    if (found != keptFolders.end() && unchangedSince(found->second.stamp, folder)) {
        return found->second.entries;
    }
    // The stamp comes first: a change while listing makes it stale.
    const auto stamp = stampOf(folder);
    auto entries = std::make_shared<const std::vector<FolderEntry>>(listFolder(folder));
    // Without a stamp nothing could show that the listing is out of date, so it is not kept.
    if (!stamp) {
        keptFolders.erase(folder);
        return entries;
    }
    // A 65th folder empties the cache; refreshing one of the 64 kept does not.
    if (keptFolders.size() >= mostKeptFolders && keptFolders.count(folder) == 0) {
        keptFolders.clear();
    }
    keptFolders[folder] = {*stamp, entries};
    return entries;
}

void resetFolders() {
    keptFolders.clear();
}

}  // namespace kernel
