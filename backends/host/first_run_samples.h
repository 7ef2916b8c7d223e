// The sample pictures an installed program gives a new user: its default
// image directory, C:\VANTELLE, starts as a copy of share/vantelle/samples
// beside the executable's bin folder.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// share/vantelle/samples of the installation this executable belongs to,
// when there is one (a build's executable has none).
std::optional<std::filesystem::path> installedSamples();

// When the drive folder has no "vantelle" folder in any letter case, it
// gets one with the samples' files, whole or not at all. True when it did.
bool copySamplesIfMissing(const std::filesystem::path& samples,
                          const std::filesystem::path& driveFolder);

}  // namespace host
