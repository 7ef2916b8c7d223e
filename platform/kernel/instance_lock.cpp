// One saver per user and display: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR/vantelle, else the cache folder), removed by its holder
// when the saver ends.
#include "platform/kernel/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace kernel {

namespace {

// Displays this process holds the lock of, by the descriptor that holds it.
std::map<std::string, int> heldLocks;

std::optional<std::filesystem::path> absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> lockFolder() {
    if (auto runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR")) {
        return *runtime / "vantelle";
    }
    if (auto cache = absoluteEnvironmentPath("XDG_CACHE_HOME")) {
        return *cache / "vantelle";
    }
    if (auto home = absoluteEnvironmentPath("HOME")) {
        return *home / ".cache" / "vantelle";
    }
    return std::nullopt;
}

// ":0" and "wayland-0" give "saver-_0.lock" and "saver-wayland-0.lock".
std::string lockFileName(const std::string& displayName) {
    std::string name = "saver-";
    for (char c : displayName.empty() ? std::string("default") : displayName) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

std::optional<std::filesystem::path> lockFilePath(const std::string& displayName, bool makeFolder) {
    auto folder = lockFolder();
    if (!folder) {
        return std::nullopt;
    }
    if (makeFolder) {
        std::error_code error;
        std::filesystem::create_directories(folder->parent_path(), error);
        ::mkdir(folder->c_str(), 0700);
    }
    return *folder / lockFileName(displayName);
}

// Whether descriptor is still the file at path: a holder that ended may
// have removed it between our open and our lock.
bool stillAtPath(int descriptor, const std::filesystem::path& path) {
    struct stat opened {
    }, named{};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

bool acquireSaverLock(const std::string& displayName) {
    if (heldLocks.count(displayName) != 0) {
        return true;
    }
    const auto path = lockFilePath(displayName, true);
    if (!path) {
        return true;
    }
    for (;;) {
        const int descriptor = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            return true;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool heldElsewhere = errno == EWOULDBLOCK;
            ::close(descriptor);
            return !heldElsewhere;
        }
        if (stillAtPath(descriptor, *path)) {
            heldLocks.emplace(displayName, descriptor);
            return true;
        }
        ::close(descriptor);
    }
}

bool saverLockHeld(const std::string& displayName) {
    if (heldLocks.count(displayName) != 0) {
        return true;
    }
    const auto path = lockFilePath(displayName, false);
    if (!path) {
        return false;
    }
    const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

// Removed while still locked, so no other saver can hold a lock on a file
// that is no longer there.
void releaseSaverLocks() {
    for (const auto& [displayName, descriptor] : heldLocks) {
        if (const auto path = lockFilePath(displayName, false)) {
            ::unlink(path->c_str());
        }
        ::close(descriptor);
    }
    heldLocks.clear();
}

}  // namespace kernel
