/*
 * Keeps the parsed text of recently used profile files and writes edits back by replacing the
 * whole file. A read returns the kept parse while the file's stamp shows it unchanged, and parses
 * the file again otherwise. An edit works on a copy, which joins the kept files only after the
 * replacement succeeded. One batch at a time holds its own copy, which reads and writes of that
 * path use until endProfileBatch stores or drops it. The last write failure and the last read
 * result are remembered apart from errno.
 */
#include "platform/kernel/profile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/dos_names.h"
#include "platform/kernel/file_stamp.h"
#include "platform/kernel/module_resets.h"

namespace kernel {

namespace {

enum class FileState { Missing, Read, Unreadable };

struct KeptProfile {
    FileState state = FileState::Missing;
    int error = 0;                   // errno, when unreadable
    std::optional<FileStamp> stamp;  // of the file read
    ProfileContents contents;
};

struct Batch {
    std::filesystem::path path;
    std::string bareName;
    KeptProfile file;
    bool changed = false;
    int firstFailure = 0;  // errno of the first write that failed
};

// Few files are profiles; a run that reads more starts over.
constexpr std::size_t mostKeptFiles = 8;

std::map<std::filesystem::path, KeptProfile> keptFiles;
std::optional<Batch> openBatch;
int lastFailure = 0;
int lastRead = 0;

// A file that is not there is missing; one that is there but is no regular
// file, or cannot be read whole, is unreadable (errno says why).
FileState readBytes(const std::filesystem::path& path, std::string& bytes) {
    // Not blocking: the path may name a pipe.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    }
    struct stat status {};
    bool whole = ::fstat(descriptor, &status) == 0;
    if (whole && !S_ISREG(status.st_mode)) {
        // fstat succeeded, so errno has to be set by hand for a folder or a pipe.
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        whole = false;
    }
    char chunk[65536];
    while (whole) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            whole = count == 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    // close may overwrite errno, which keptProfile reads after this call.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return whole ? FileState::Read : FileState::Unreadable;
}

bool stillAsKept(const KeptProfile& kept, const std::filesystem::path& path) {
    switch (kept.state) {
        case FileState::Missing:
            return !stampOf(path);
        case FileState::Read:
            return kept.stamp && unchangedSince(*kept.stamp, path);
        // Never reused, so each lookup tries the file again.
        case FileState::Unreadable:
            return false;
    }
    return false;
}

// A ninth path empties the map first, which ends references to earlier entries; storing one of the
// eight again does not.
KeptProfile& keep(const std::filesystem::path& path, KeptProfile file) {
    if (keptFiles.size() >= mostKeptFiles && keptFiles.count(path) == 0) {
        keptFiles.clear();
    }
    return keptFiles[path] = std::move(file);
}

const KeptProfile& keptProfile(const std::filesystem::path& path) {
    const auto found = keptFiles.find(path);
    if (found != keptFiles.end() && stillAsKept(found->second, path)) {
        return found->second;
    }
    // The stamp comes first: a change while reading makes it stale.
    KeptProfile file;
    file.stamp = stampOf(path);
    std::string bytes;
    file.state = readBytes(path, bytes);
    file.error = file.state == FileState::Unreadable ? errno : 0;
    // Bytes of a read that broke off are dropped here, so a partial text is never parsed.
    if (file.state == FileState::Read) {
        file.contents = ProfileContents(parseProfile(bytes));
    }
    return keep(path, std::move(file));
}

// The system's own files hold no secret: new ones are readable by all. Any
// other may come to hold one (a saver password), so a new one is its
// user's alone.
mode_t newFileModeFor(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return equalIgnoringAsciiCase(name, "win.ini") || equalIgnoringAsciiCase(name, "system.ini")
               ? 0644
               : 0600;
}

bool store(const std::filesystem::path& path, ProfileContents contents) {
    const auto stamp =
        replaceFileAtomically(path, formatProfile(contents.text()), newFileModeFor(path));
    if (!stamp) {
        noteProfileFailure(errno);
        return false;
    }
    keep(path, KeptProfile{FileState::Read, 0, stamp, std::move(contents)});
    return true;
}

EditOutcome failWith(int error) {
    noteProfileFailure(error);
    errno = error;
    return EditOutcome::Failed;
}

bool batchFor(const std::filesystem::path& path) {
    return openBatch && openBatch->path == path;
}

int readErrorOf(const KeptProfile& file) {
    switch (file.state) {
        case FileState::Missing:
            return ENOENT;
        case FileState::Unreadable:
            return file.error;
        case FileState::Read:
            return 0;
    }
    return 0;
}

}  // namespace

// Takes the edited text out of the editor and closes it. The index was dropped when the editor
// opened, so the next find builds a new one over this text.
const ProfileText& ProfileContents::text() const {
    if (editor_) {
        text_ = editor_->text();
        editor_.reset();
    }
    return text_;
}

std::optional<std::string> ProfileContents::find(const std::string& section,
                                                 const std::string& key) const {
    // While an editor is open text_ is empty, so the lookup has to go to the editor.
    if (editor_) {
        return editor_->find(section, key);
    }
    if (!index_) {
        index_.emplace(text_);
    }
    return index_->find(text_, section, key);
}

ProfileEditor& ProfileContents::editor() {
    // The text moves into the editor, and the index is dropped because it described the text
    // before the edits. Later edits find the editor open and go straight on.
    if (!editor_) {
        editor_.emplace(std::move(text_));
        text_ = ProfileText{};
        index_.reset();
    }
    return *editor_;
}

const ProfileContents& readProfileFile(const std::filesystem::path& path) {
    const KeptProfile& file = batchFor(path) ? openBatch->file : keptProfile(path);
    lastRead = readErrorOf(file);
    return file.contents;
}

int lastProfileRead() {
    return lastRead;
}

void noteProfileMissing() {
    lastRead = ENOENT;
}

EditOutcome editProfileFile(const std::filesystem::path& path,
                            const std::function<bool(ProfileEditor&)>& edit) {
    if (batchFor(path)) {
        // beginProfileBatch accepts an unreadable file; the refusal comes here, at the first
        // write, and makes the batch fail at its end.
        if (openBatch->file.state == FileState::Unreadable) {
            refuseProfileEdit(path, openBatch->file.error);
            return EditOutcome::Failed;
        }
        if (!edit(openBatch->file.contents.editor())) {
            return EditOutcome::Unchanged;
        }
        openBatch->changed = true;
        return EditOutcome::Changed;
    }
    const KeptProfile& current = keptProfile(path);
    // A missing file passes: its text is empty, and the first write creates it.
    if (current.state == FileState::Unreadable) {
        return failWith(current.error);
    }
    // Were the kept parse edited in place, a failed replacement would leave later reads showing
    // values the file lacks.
    ProfileContents edited(current.contents.text());
    if (!edit(edited.editor())) {
        return EditOutcome::Unchanged;
    }
    return store(path, std::move(edited)) ? EditOutcome::Changed : EditOutcome::Failed;
}

bool beginProfileBatch(const std::filesystem::path& path, std::string bareName) {
    if (openBatch) {
        errno = EBUSY;
        return false;
    }
    openBatch = Batch{path, std::move(bareName), keptProfile(path)};
    return true;
}

std::optional<std::filesystem::path> batchFileNamed(const std::string& name) {
    // The comparison is exact: a name in other case gives nothing here, is looked up as usual, and
    // can still match the batch by path.
    if (!openBatch || openBatch->bareName.empty() || openBatch->bareName != name) {
        return std::nullopt;
    }
    return openBatch->path;
}

bool endProfileBatch() {
    if (!openBatch) {
        errno = EINVAL;
        return false;
    }
    // Closed before storing, so the batch is over even if the replacement fails, and a new one can
    // begin.
    Batch finished = std::move(*openBatch);
    openBatch.reset();
    // One refused write drops the others as well: of five with the third refused, none reaches the
    // file, and errno is the third's.
    if (finished.firstFailure != 0) {
        errno = finished.firstFailure;
        return false;
    }
    return !finished.changed || store(finished.path, std::move(finished.file.contents));
}

void noteProfileFailure(int error) {
    lastFailure = error;
}

void refuseProfileEdit(const std::filesystem::path& path, int error) {
    // The batch keeps its first error, while lastFailure takes the latest.
    if (batchFor(path) && openBatch->firstFailure == 0) {
        openBatch->firstFailure = error;
    }
    failWith(error);
}

int lastProfileFailure() {
    return lastFailure;
}

// An open batch is dropped without being written.
void resetProfiles() {
    keptFiles.clear();
    openBatch.reset();
    lastFailure = 0;
    lastRead = 0;
}

}  // namespace kernel
