#include "platform/kernel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "platform/faults.h"
#include "platform/kernel/file_stamp.h"

namespace kernel {

namespace {

bool writeAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A test can make the write stop half-way, as a full disk would.
bool writeContents(int descriptor, const std::string& bytes) {
    if (platform::injectFailure(platform::Fault::ProfileWrite)) {
        writeAll(descriptor, bytes.data(), bytes.size() / 2);
        errno = ENOSPC;
        return false;
    }
    return writeAll(descriptor, bytes.data(), bytes.size());
}

bool syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    ::close(descriptor);
    errno = syncError;
    return synced;
}

// Links are followed to the file they name, there or not, so a link to a
// file yet to be made gets its target made. None, with ELOOP, for a loop.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& target) {
    constexpr int mostLinks = 40;  // as the system's own lookups allow
    std::filesystem::path path = target;
    for (int link = 0; link <= mostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        const std::filesystem::path named = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = named.is_absolute() ? named : path.parent_path() / named;
    }
    errno = ELOOP;
    return std::nullopt;
}

mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The temporary takes the place of the file there: its mode, owner and
// group, or, for a new file, newFileMode as the creation mask allows. False
// (errno set) when the owner or group cannot be kept: the file would pass to
// whoever writes it.
bool takeOverPermissions(int descriptor, const struct stat* existing, mode_t newFileMode) {
    if (existing == nullptr) {
        return ::fchmod(descriptor, newFileMode & ~creationMask()) == 0;
    }
    struct stat made {};
    if (::fstat(descriptor, &made) != 0) {
        return false;
    }
    if ((made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
        ::fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
        return false;
    }
    return ::fchmod(descriptor, existing->st_mode & 07777) == 0;
}

// Temporaries are ".NAME.PID.XXXXXX", of the process that writes them;
// earlier versions wrote ".NAME.XXXXXX".
std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".";
}

bool isTemporaryTail(std::string_view tail) {
    return tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

// The writer's process id, 0 when the name does not record it; none when the
// name is no temporary of this target.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(prefix.size());
    if (isTemporaryTail(rest)) {
        return 0;
    }
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !isTemporaryTail(rest.substr(dot + 1))) {
        return std::nullopt;
    }
    pid_t owner = 0;
    const auto [end, status] = std::from_chars(rest.data(), rest.data() + dot, owner);
    if (status != std::errc() || end != rest.data() + dot || owner <= 0) {
        return std::nullopt;
    }
    return owner;
}

bool processIsGone(pid_t owner) {
    return owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH;
}

// No write holds its temporary this long; one of a process that was killed
// (or of another run whose id this system does not see) stays till then.
constexpr auto abandonedAge = std::chrono::minutes(10);

// A save cut short leaves its temporary behind: those of writers that are
// gone, or that are older than any write takes, go. A live writer's
// temporary stays, so another run's save is never broken.
void removeAbandonedTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (std::filesystem::directory_iterator it(target.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        const auto owner = temporaryOwner(it->path().filename().string(), prefix);
        std::error_code statusError;
        if (!owner || !it->is_regular_file(statusError)) {
            continue;
        }
        const auto modified = it->last_write_time(statusError);
        if (processIsGone(*owner) || (!statusError && now - modified > abandonedAge)) {
            std::filesystem::remove(it->path(), statusError);
        }
    }
}

// The file as this call left it. Only another writer's replacement since the
// rename can give the target another inode, and then the stamp vouches for
// nothing.
FileStamp stampOfWritten(const std::filesystem::path& target, ino_t writtenInode) {
    FileStamp stamp = stampOf(target).value_or(FileStamp{});
    stamp.settled = stamp.inode == writtenInode;
    return stamp;
}

}  // namespace

std::optional<FileStamp> replaceFileAtomically(const std::filesystem::path& requested,
                                               const std::string& bytes, mode_t newFileMode) {
    const auto followed = followLinks(requested);
    if (!followed) {
        return std::nullopt;
    }
    const std::filesystem::path& target = *followed;
    const std::filesystem::path folder = target.parent_path();
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Replacing a file that may not be written would get round its mode.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    removeAbandonedTemporaries(target);
    // A dot-name keeps the temporary file out of the drive view's listings.
    std::string temporary =
        (folder / (temporaryPrefix(target) + std::to_string(::getpid()) + ".XXXXXX")).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    if (!takeOverPermissions(descriptor, exists ? &existing : nullptr, newFileMode)) {
        const int failure = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        errno = failure;
        return std::nullopt;
    }
    struct stat written {};
    const bool complete = writeContents(descriptor, bytes) && ::fsync(descriptor) == 0 &&
                          ::fstat(descriptor, &written) == 0;
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = !complete ? writeError : errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return std::nullopt;
    }
    if (!syncFolder(folder.empty() ? "." : folder)) {
        return std::nullopt;
    }
    return stampOfWritten(target, written.st_ino);
}

}  // namespace kernel
