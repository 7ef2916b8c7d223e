// Replacing a whole file so that a crash or a full disk leaves either the old
// file or the new one, never a torn one.
#pragma once

#include <filesystem>
#include <string>

namespace kernel {

// Temporary file in the same folder, written, flushed to disk, renamed over
// the target, then the folder flushed. A link is followed to the file it
// names. False when any step fails; the target is then untouched.
bool replaceFileAtomically(const std::filesystem::path& target, const std::string& bytes);

}  // namespace kernel
