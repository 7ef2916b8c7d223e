#include "tests/support/tmpfs_mount.h"

#include <sys/mount.h>

namespace testing_support {

TmpfsMount::TmpfsMount(const std::filesystem::path& folder, const std::string& size)
    : folder_(folder) {
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

bool TmpfsMount::makeReadOnly() const {
    return mounted_ &&
           ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testing_support
