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

std::filesystem::path followLinks(const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        auto resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) {
            return resolved;
        }
    }
    return target;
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
                                               const std::string& bytes) {
    const std::filesystem::path target = followLinks(requested);
    const std::filesystem::path folder = target.parent_path();
    removeAbandonedTemporaries(target);
    // A dot-name keeps the temporary file out of the drive view's listings.
    std::string temporary =
        (folder / (temporaryPrefix(target) + std::to_string(::getpid()) + ".XXXXXX")).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        ::fchmod(descriptor, existing.st_mode & 07777);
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
