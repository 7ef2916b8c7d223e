// Files on the drive view, behind small handle numbers.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_state.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

constexpr std::uint16_t mostOpenFiles = 255;
constexpr int accessModeMask = 0x0003;
constexpr long largestTransfer = 0x7FFFFFFF;

// Holds raw descriptors, so dropping an entry does not close it: code that removes one has to
// close it too.
HandleTable<int> openFiles(mostOpenFiles);

int* descriptorOf(HFILE file) {
    // Checked before the cast, which would fold 65537 into 1 and reach another file. HFILE_ERROR,
    // being negative, is refused here too.
    if (file <= 0 || file > mostOpenFiles) {
        return nullptr;
    }
    return openFiles.find(static_cast<std::uint16_t>(file));
}

HFILE addFile(int descriptor) {
    if (descriptor < 0) {
        return HFILE_ERROR;
    }
    const std::uint16_t number = openFiles.add(descriptor);
    // 0 means the table is full. The descriptor then has no owner and would leak if it were not
    // closed here.
    if (number == 0) {
        ::close(descriptor);
        return HFILE_ERROR;
    }
    return number;
}

// Bits above the access mode, such as those for sharing, are masked off: 0x0042 leaves 2, which
// opens for reading and writing.
int openFlags(int mode) {
    switch (mode & accessModeMask) {
        case OF_WRITE:
            return O_WRONLY;
        case OF_READWRITE:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

// Whole transfers: short reads and writes are carried on until the end of
// the file or an error.
template <class Transfer>
long transferAll(int descriptor, long count, Transfer transfer) {
    long done = 0;
    while (done < count) {
        // Asks for the rest each time: of 10000 bytes, 4096 moved leave 5904 to go at offset 4096.
        const ssize_t moved = transfer(descriptor, done, static_cast<std::size_t>(count - done));
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            // An error after some bytes have moved reports those bytes; -1 means that nothing was
            // transferred.
            return done > 0 ? done : -1;
        }
        // read gives 0 at the end of the file, so the caller gets a short count, not an error.
        if (moved == 0) {
            break;
        }
        done += moved;
    }
    return done;
}

long readFile(HFILE file, void* buffer, long count) {
    int* descriptor = descriptorOf(file);
    if (descriptor == nullptr || buffer == nullptr || count < 0) {
        return -1;
    }
    auto* bytes = static_cast<char*>(buffer);
    return transferAll(*descriptor, count, [bytes](int fd, long offset, std::size_t size) {
        return ::read(fd, bytes + offset, size);
    });
}

}  // namespace

void closeAllFiles() {
    // Descriptors are closed before clear forgets them; clear also restarts the numbering at 1.
    openFiles.forEach([](int descriptor) { ::close(descriptor); });
    openFiles.clear();
}

int liveFiles() {
    return openFiles.size();
}

}  // namespace kernel

HFILE _lopen(LPCSTR path, int mode) {
    const auto resolved = kernel::resolveDosPath(path, kernel::LastComponent::MustExist);
    if (!resolved || resolved->isDirectory) {
        return HFILE_ERROR;
    }
    const auto host = kernel::hostPathOf(*resolved);
    // O_CLOEXEC keeps the descriptor out of host programs started later. A failed open gives -1,
    // which addFile turns into HFILE_ERROR.
    return kernel::addFile(::open(host.c_str(), kernel::openFlags(mode) | O_CLOEXEC));
}

HFILE _lcreat(LPCSTR path, int) {
    const auto resolved = kernel::resolveDosPath(path, kernel::LastComponent::MayBeNew);
    if (!resolved || (resolved->exists && resolved->isDirectory)) {
        return HFILE_ERROR;
    }
    const auto host = kernel::hostPathOf(*resolved);
    // An existing file is emptied, and the handle can also read back what was written through it.
    return kernel::addFile(::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

BOOL replaceFileWhole(LPCSTR path, const void* bytes, long count) {
    const auto resolved = kernel::resolveDosPath(path, kernel::LastComponent::MayBeNew);
    if (!resolved || (bytes == nullptr && count > 0) || count < 0) {
        // errno tells the caller why: ENOENT for a path that does not resolve, EINVAL for a
        // negative count or missing bytes.
        errno = resolved ? EINVAL : ENOENT;
        return FALSE;
    }
    if (resolved->exists && resolved->isDirectory) {
        errno = EISDIR;
        return FALSE;
    }
    const std::string text(static_cast<const char*>(bytes), static_cast<std::size_t>(count));
    return kernel::replaceFileAtomically(kernel::hostPathOf(*resolved), text) ? TRUE : FALSE;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    const long read = kernel::readFile(file, buffer, count);
    // A failure becomes 0xFFFF, the 16-bit form of -1.
    return read < 0 ? static_cast<UINT>(0xFFFF) : static_cast<UINT>(read);
}

long _hread(HFILE file, void* buffer, long count) {
    return kernel::readFile(file, buffer, count);
}

long _hwrite(HFILE file, const void* buffer, long count) {
    int* descriptor = kernel::descriptorOf(file);
    // A null buffer is accepted with a count of 0, as transferAll then makes no call at all.
    if (descriptor == nullptr || (buffer == nullptr && count > 0) || count < 0 ||
        count > kernel::largestTransfer) {
        return -1;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    return kernel::transferAll(*descriptor, count, [bytes](int fd, long offset, std::size_t size) {
        return ::write(fd, bytes + offset, size);
    });
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int* descriptor = kernel::descriptorOf(file);
    if (descriptor == nullptr || origin < FILE_BEGIN || origin > FILE_END) {
        return -1;
    }
    // Indexed by origin, so the range check above must come first and the order must follow
    // FILE_BEGIN, FILE_CURRENT, FILE_END.
    constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = ::lseek(*descriptor, offset, whence[origin]);
    if (position < 0 || position > 0x7FFFFFFF) {
        return -1;
    }
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    int* descriptor = kernel::descriptorOf(file);
    if (descriptor == nullptr) {
        return HFILE_ERROR;
    }
    // The pointer leads into the table, so close uses it before remove destroys the entry. The
    // number is given up even when close fails.
    const int result = ::close(*descriptor);
    kernel::openFiles.remove(static_cast<std::uint16_t>(file));
    return result == 0 ? 0 : HFILE_ERROR;
}
