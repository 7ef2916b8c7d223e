/*
 * Keeps one table that says which host folder each DOS drive stands for, together with the current
 * drive. findDrive and currentDrive build it through makeMap on first use, either from the user's
 * environment or from the folders below a configured root. useDriveRoot just marks the table
 * unmade, so the next lookup rebuilds it and drops the current directories and the current drive.
 * Pointers from findDrive lead into the table and must not be kept across a rebuild or reset.
 */
#include "platform/kernel/drive_map.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/kernel/dos_names.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

struct DriveMap {
    bool made = false;
    std::string root;  // empty: the default map
    std::array<std::optional<Drive>, driveCount> drives;
    int current = driveC;
};

DriveMap driveMap;

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value counts as none, so no drive depends on the process's
    // working directory.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// Every missing folder on the way is made private to its user.
bool makePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    // EEXIST also comes back for a plain file of that name, so the end result is checked to be a
    // folder.
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

std::optional<std::filesystem::path> defaultDataFolder() {
    if (auto data = environmentPath("XDG_DATA_HOME")) {
        return *data / "vantelle" / "c";
    }
    if (auto home = environmentPath("HOME")) {
        return *home / ".local" / "share" / "vantelle" / "c";
    }
    return std::nullopt;
}

// C:\WINDOWS, unless a folder of that name in any letter case is there.
bool makeWindowsFolder(const std::filesystem::path& driveFolder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(driveFolder, error), end; !error && it != end;
         it.increment(error)) {
        // On a case-sensitive host, a second folder beside WINDOWS would give one DOS name two
        // host folders.
        if (equalIgnoringAsciiCase(it->path().filename().string(), "windows")) {
            return true;
        }
    }
    return ::mkdir((driveFolder / "windows").c_str(), 0700) == 0;
}

void setDrive(char letter, const std::filesystem::path& host) {
    driveMap.drives[letter - 'A'] = Drive{host, {}};
}

void makeDefaultMap() {
    if (auto data = defaultDataFolder();
        data && makePrivateFolders(*data) && makeWindowsFolder(*data)) {
        setDrive('C', *data);
    }
    if (auto home = environmentPath("HOME")) {
        setDrive('H', *home);
    }
    setDrive('Z', "/");
}

void makeRootedMap(const std::filesystem::path& root) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto folder = root / std::string(1, static_cast<char>(letter - 'A' + 'a'));
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) {
            setDrive(letter, folder);
        }
    }
    // makeMap has set made by now, so findDrive looks in the table instead of building it again.
    if (Drive* c = findDrive(driveC)) {
        makeWindowsFolder(c->host);
    }
}

// C: when it exists, else the first drive there is.
int startingDrive() {
    if (driveMap.drives[driveC - 1]) {
        return driveC;
    }
    // With folders d and f alone this gives 4; with no drive at all the result is driveC, for
    // which findDrive returns null.
    for (int number = 1; number <= driveCount; ++number) {
        if (driveMap.drives[number - 1]) {
            return number;
        }
    }
    return driveC;
}

void makeMap() {
    driveMap.drives = {};
    driveMap.made = true;
    if (driveMap.root.empty()) {
        makeDefaultMap();
    } else {
        makeRootedMap(driveMap.root);
    }
    driveMap.current = startingDrive();
}

}  // namespace

Drive* findDrive(int number) {
    if (!driveMap.made) {
        makeMap();
    }
    if (number < 1 || number > driveCount || !driveMap.drives[number - 1]) {
        return nullptr;
    }
    return &*driveMap.drives[number - 1];
}

int currentDrive() {
    if (!driveMap.made) {
        makeMap();
    }
    return driveMap.current;
}

// The number is stored unchecked, and making the map overwrites it, so findDrive has to come
// first, as in _chdrive.
void setCurrentDrive(int number) {
    driveMap.current = number;
}

void useDriveRoot(const std::string& root) {
    driveMap.root = root;
    driveMap.made = false;
}

void resetDrives() {
    driveMap = DriveMap{};
}

}  // namespace kernel
