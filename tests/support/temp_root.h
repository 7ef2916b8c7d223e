// A fresh host folder for a test's drives, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempRoot {
  public:
    // Makes ROOT/c (drive C:) and ROOT/c/windows.
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path drive(char letter) const;
    // Writes a host file below the root, making its folders.
    void writeFile(const std::filesystem::path& relative, const std::string& bytes) const;
    std::string readFile(const std::filesystem::path& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
