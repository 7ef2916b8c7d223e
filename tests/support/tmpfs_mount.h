// A small file system of its own mounted over a folder for a test's time:
// a full disk, or a read-only folder even for root. Mounting needs root;
// a test skips when mounted() is false.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TmpfsMount {
  public:
    // size as mount takes it ("256k").
    TmpfsMount(const std::filesystem::path& folder, const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    // From now on nothing can be written there.
    bool makeReadOnly() const;

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace testing_support
