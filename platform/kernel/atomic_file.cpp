#include "platform/kernel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
    // A dot-name keeps the temporary file out of the drive view's listings.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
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
