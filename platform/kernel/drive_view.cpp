// The drive view's calls: current drive and directory, listings, host paths.
#include "platform/kernel/drive_view.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/dos_names.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/drive_map.h"
#include "platform/kernel/host_folder.h"
#include "platform/kernel/kernel.h"

namespace kernel {

namespace {

char driveLetterOf(int number) {
    return static_cast<char>('A' + number - 1);
}

// The short name a folder of the current directory is listed under.
std::string shortNameIn(const std::filesystem::path& parent, const std::string& hostName) {
    const FolderEntries entries = readFolder(parent);
    for (const FolderEntry& entry : *entries) {
        if (entry.hostName == hostName) {
            return entry.shortName;
        }
    }
    // A folder gone since, or one readFolder leaves out such as a dot-folder, still gets a name:
    // its host name in upper case.
    return upperAscii(hostName);
}

std::string currentDirectoryText() {
    const int number = currentDrive();
    std::string text = std::string(1, driveLetterOf(number)) + ":\\";
    const Drive* drive = findDrive(number);
    if (drive == nullptr) {
        return text;
    }
    std::filesystem::path parent = drive->host;
    for (std::size_t i = 0; i < drive->current.size(); ++i) {
        text += (i == 0 ? "" : "\\") + shortNameIn(parent, drive->current[i]);
        parent /= drive->current[i];
    }
    return text;
}

// Plain files are left out just when listExclusive comes with the folder or drive flag: 0x0010
// lists files and folders, 0x8010 folders alone, 0x8000 files alone.
bool wantsPlainFiles(UINT attributes) {
    return (attributes & listExclusive) == 0 || (attributes & (listDirectories | listDrives)) == 0;
}

}  // namespace

std::vector<DirectoryEntry> listDirectory(LPCSTR dosPattern, UINT attributes) {
    FolderAndName parts = splitFolderAndName(dosPattern != nullptr ? dosPattern : "");
    if (parts.name.empty()) {
        parts.name = "*.*";
    }
    const auto folder =
        resolveDosPath(parts.folder.empty() ? "." : parts.folder.c_str(), LastComponent::MustExist);
    if (!folder || !folder->isDirectory) {
        return {};
    }
    const bool wantFiles = wantsPlainFiles(attributes);
    const bool wantDirectories = (attributes & listDirectories) != 0;
    std::vector<DirectoryEntry> listing;
    // No components means the drive's root, which has no parent to list.
    if (wantDirectories && !folder->components.empty() && matchesEveryName(parts.name)) {
        listing.push_back({"..", true, false});
    }
    const FolderEntries entries = readFolder(hostPathOf(*folder));
    for (const FolderEntry& entry : *entries) {
        const bool wanted = entry.isDirectory ? wantDirectories : wantFiles;
        if (wanted && matchesPattern(parts.name, entry.shortName)) {
            listing.push_back({lowerAscii(entry.shortName), entry.isDirectory, false});
        }
    }
    // readFolder sorts by host name, which can differ from the order of the short names shown.
    // Drives are added after this sort, so they stay last.
    std::sort(listing.begin(), listing.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    if ((attributes & listDrives) != 0) {
        for (char letter : driveLetters()) {
            listing.push_back({std::string(1, static_cast<char>(letter - 'A' + 'a')), false, true});
        }
    }
    return listing;
}

bool canListFolder(LPCSTR dosFolder) {
    const auto folder =
        resolveDosPath(dosFolder != nullptr ? dosFolder : "", LastComponent::MustExist);
    if (!folder || !folder->isDirectory) {
        return false;
    }
    // readFolder gives an empty list for an unreadable folder as for an empty one, so the folder
    // is opened here to see the error.
    std::error_code error;
    const std::filesystem::directory_iterator listing(hostPathOf(*folder), error);
    return !error;
}

std::vector<char> driveLetters() {
    std::vector<char> letters;
    for (int number = 1; number <= driveCount; ++number) {
        if (findDrive(number) != nullptr) {
            letters.push_back(driveLetterOf(number));
        }
    }
    return letters;
}

std::optional<std::filesystem::path> hostPath(LPCSTR dosPath) {
    const auto resolved = resolveDosPath(dosPath, LastComponent::MayBeNew);
    if (!resolved) {
        return std::nullopt;
    }
    return hostPathOf(*resolved);
}

void configureDrives(const std::string& root) {
    useDriveRoot(root);
}

}  // namespace kernel

int hostFileName(LPCSTR path, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Failures from here on leave an empty string behind, not what the buffer held.
    buffer[0] = 0;
    const auto host = path != nullptr ? kernel::hostPath(path) : std::nullopt;
    if (!host) {
        return 0;
    }
    std::string shown = host->string();
    const char* home = std::getenv("HOME");
    std::string homeFolder = home != nullptr ? home : "";
    // A trailing slash would spoil the comparison below, so /home/user/ becomes /home/user. A home
    // of / alone is kept, and paths are then not shortened.
    while (homeFolder.size() > 1 && homeFolder.back() == '/') {
        homeFolder.pop_back();
    }
    // The slash after the prefix keeps /home/username out when the home is /home/user, while
    // /home/user/a.bmp becomes ~/a.bmp.
    if (homeFolder.size() > 1 && shown.size() > homeFolder.size() &&
        shown.compare(0, homeFolder.size(), homeFolder) == 0 && shown[homeFolder.size()] == '/') {
        shown = "~" + shown.substr(homeFolder.size());
    }
    // A path that does not fit is refused, not cut: the 7 characters of ~/a.bmp need a size of 8.
    if (shown.size() + 1 > static_cast<std::size_t>(size)) {
        return 0;
    }
    lstrcpyn(buffer, shown.c_str(), size);
    return static_cast<int>(shown.size());
}

int _getdrive() {
    return kernel::currentDrive();
}

int _chdrive(int drive) {
    // findDrive also makes the map, which must happen before the number is set, or the first
    // lookup would overwrite it.
    if (kernel::findDrive(drive) == nullptr) {
        return -1;
    }
    kernel::setCurrentDrive(drive);
    return 0;
}

// Changes the current directory of the drive the path names; the current
// drive stays, as of old.
int _chdir(LPCSTR path) {
    const auto resolved = kernel::resolveDosPath(path, kernel::LastComponent::MustExist);
    if (!resolved || !resolved->isDirectory) {
        return -1;
    }
    // The whole list is replaced, from the drive's root down, with host names that _getcwd turns
    // back into short names.
    kernel::findDrive(resolved->drive)->current = resolved->components;
    return 0;
}

LPSTR _getcwd(LPSTR buffer, int size) {
    const std::string text = kernel::currentDirectoryText();
    if (buffer == nullptr || size <= static_cast<int>(text.size())) {
        return nullptr;
    }
    return lstrcpyn(buffer, text.c_str(), size);
}
