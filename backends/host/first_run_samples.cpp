/*
 * Finds the samples folder from the running executable's own path and seeds a drive folder with a
 * copy of it. File system failures are collected in error codes and come back as nullopt or false.
 */
#include "backends/host/first_run_samples.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace host {

namespace {

namespace fs = std::filesystem;

bool hasPictureFolder(const fs::path& driveFolder) {
    std::error_code error;
    // increment(error) is used because ++ would throw; a failed step also ends the loop, so the
    // error is looked at again afterwards.
    for (fs::directory_iterator it(driveFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        for (char& c : name) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (name == "vantelle") {
            return true;
        }
    }
    return error.operator bool();  // an unreadable drive is left alone
}

}  // namespace

std::optional<fs::path> installedSamples() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    // Two parent steps drop the file name and its folder: /opt/v/bin/vantelle leads to
    // /opt/v/share/vantelle/samples.
    const fs::path samples = executable.parent_path().parent_path() / "share/vantelle/samples";
    if (!fs::is_directory(samples, error)) {
        return std::nullopt;
    }
    return samples;
}

bool copySamplesIfMissing(const fs::path& samples, const fs::path& driveFolder) {
    std::error_code error;
    if (!fs::is_directory(driveFolder, error) || hasPictureFolder(driveFolder)) {
        return false;
    }
    // Copied beside the folder's place and renamed into it, so that a copy
    // cut short never passes for the user's pictures.
    std::string partial = (driveFolder / ".vantelle-samples.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so partial then holds the real path.
    if (::mkdtemp(partial.data()) == nullptr) {
        return false;
    }
    fs::copy(samples, partial, fs::copy_options::recursive, error);
    if (!error) {
        fs::rename(partial, driveFolder / "vantelle", error);
    }
    if (error) {
        // This call overwrites error, so the result is a plain false.
        fs::remove_all(partial, error);
        return false;
    }
    return true;
}

}  // namespace host
