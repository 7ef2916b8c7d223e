// One saver per user and display: a lock file in the C: drive's folder.
#include "platform/kernel/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>

#include "platform/kernel/drive_map.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

// Displays this process holds the lock of, with the open descriptors that
// hold them; they stay open until the process ends or the module is reset.
std::map<std::string, int> heldDisplays;

// ":0" and "wayland-0" give ".saver-_0.lock" and ".saver-wayland-0.lock";
// the dot keeps the file out of listings.
std::string lockFileName(const std::string& displayName) {
    std::string name = ".saver-";
    for (char c : displayName.empty() ? std::string("default") : displayName) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

std::filesystem::path lockFilePath(const Drive& c, const std::string& displayName) {
    return c.host / lockFileName(displayName);
}

}  // namespace

bool acquireSaverLock(const std::string& displayName) {
    if (heldDisplays.count(displayName) != 0) {
        return true;
    }
    const Drive* c = findDrive(driveC);
    if (c == nullptr) {
        return true;
    }
    const auto path = lockFilePath(*c, displayName);
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return true;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(descriptor);
        return !heldElsewhere;
    }
    heldDisplays.emplace(displayName, descriptor);
    return true;
}

bool saverLockHeld(const std::string& displayName) {
    if (heldDisplays.count(displayName) != 0) {
        return true;
    }
    const Drive* c = findDrive(driveC);
    if (c == nullptr) {
        return false;
    }
    const int descriptor = ::open(lockFilePath(*c, displayName).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

void releaseSaverLocks() {
    for (const auto& [display, descriptor] : heldDisplays) {
        ::close(descriptor);
    }
    heldDisplays.clear();
}

}  // namespace kernel
