// The profile files as this run sees them: each file's parse kept while the
// file stays as it was, and the one batch of writes that reaches its file as
// a single replacement.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/kernel/profile_text.h"

namespace kernel {

// A profile file's text, its values indexed when first looked up; edited
// through an editor that stays while edits follow one another.
class ProfileContents {
  public:
    ProfileContents() = default;
    explicit ProfileContents(ProfileText text) : text_(std::move(text)) {}
    // With every edit made so far.
    const ProfileText& text() const;
    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    ProfileEditor& editor();

  private:
    mutable ProfileText text_;
    mutable std::optional<ProfileIndex> index_;
    mutable std::optional<ProfileEditor> editor_;
};

// The file's contents, or those of the open batch for it; a missing or
// unreadable file reads as empty. Notes how it found the file for
// lastProfileRead.
const ProfileContents& readProfileFile(const std::filesystem::path& path);
// 0 when the last read found its file whole, ENOENT when it found none, else
// the errno of why it could not read it.
int lastProfileRead();
void noteProfileMissing();

enum class EditOutcome { Unchanged, Changed, Failed };

// Runs edit over the file's text (false: nothing changed) and, when it
// changed it, replaces the file, or, in a batch for that file, keeps the
// text for the batch's end. A file that is there but cannot be read is not
// edited, as writing would lose it. Failed sets errno.
EditOutcome editProfileFile(const std::filesystem::path& path,
                            const std::function<bool(ProfileEditor&)>& edit);

// False when a batch is open already. bareName: the file's name as the writes
// give it, when that is a bare name (one that always means the same file),
// else empty.
bool beginProfileBatch(const std::filesystem::path& path, std::string bareName);
// The open batch's file when name is its bare name, so that the many writes
// of a batch need not look the file up.
std::optional<std::filesystem::path> batchFileNamed(const std::string& name);
// Replaces the batch's file once, when any write changed it. False when no
// batch was open or the replacement failed (errno says why).
bool endProfileBatch();

// A write refused before it was tried: noted as failed, and it fails the
// open batch when that is for path. Sets errno.
void refuseProfileEdit(const std::filesystem::path& path, int error);

// errno of the last profile write that failed, 0 when none did.
int lastProfileFailure();
void noteProfileFailure(int error);

}  // namespace kernel
