// Replacing a whole file so that a crash or a full disk leaves either the old
// file or the new one, never a torn one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/kernel/file_stamp.h"

namespace kernel {

// Temporary file in the same folder (first removing those that saves cut
// short left of this target), written, flushed to disk, renamed over
// the target, then the folder flushed. A link is followed to the file it
// names, which is made when it is not there. The file keeps its mode, owner
// and group; a new one gets newFileMode (less the creation mask). A file
// this process may not write, or whose owner or group it cannot keep, is
// not replaced. Gives the stamp of the file written; none when any step
// fails, with errno of the failing call. The target is untouched unless only
// the last flush of the folder failed.
std::optional<FileStamp> replaceFileAtomically(const std::filesystem::path& target,
                                               const std::string& bytes, mode_t newFileMode = 0600);

}  // namespace kernel
