// Private profile files and win.ini, read and edited through the drive view.
#include <cerrno>
#include <optional>

#include "platform/kernel/drive_map.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_files.h"
#include "platform/kernel/profile_text.h"

namespace kernel {

namespace {

constexpr const char* systemProfile = "win.ini";

bool isBareName(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

// Turns the name a caller gives into a host path. A name with a separator or colon is looked up as
// it stands; a bare one, such as win.ini, belongs to the Windows directory. Nothing comes back for
// a null or empty name.
std::optional<std::filesystem::path> profilePath(LPCSTR file) {
    if (file == nullptr || file[0] == 0) {
        return std::nullopt;
    }
    const std::string name = file;
    if (!isBareName(name)) {
        return hostPath(file);
    }
    if (auto batched = batchFileNamed(name)) {
        return batched;
    }
    return hostPath((std::string(windowsDirectory) + "\\" + name).c_str());
}

// The reference may stop being good at the next profile call, which can replace or empty the kept
// files, so callers use it at once.
const ProfileContents& readProfile(LPCSTR file) {
    static const ProfileContents none;
    const auto path = profilePath(file);
    if (!path) {
        noteProfileMissing();
        return none;
    }
    return readProfileFile(*path);
}

// A refused write reports why, as a failed one does.
BOOL refuse(int error) {
    noteProfileFailure(error);
    errno = error;
    return FALSE;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Names that would read back as something else, or split a line, are refused.
bool isWritableSection(const std::string& section) {
    return !section.empty() && section.find(']') == std::string::npos && !hasLineBreak(section);
}

bool isWritableKey(const std::string& key) {
    return !key.empty() && key[0] != '[' && key[0] != ';' && key.find('=') == std::string::npos &&
           !hasLineBreak(key);
}

// The names of a list, each ended by a zero and the list by a second one.
// A list too long for the buffer is cut and still ends with two zeros; the
// result then is size - 2, as of old.
int copyNameList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    const auto room = static_cast<std::size_t>(size);
    // The names ab and c make five bytes, each name with its zero, so they need a size of 6 and
    // return 5. An empty list writes a single zero and returns 0.
    if (list.size() + 1 <= room) {
        list.copy(buffer, list.size());
        buffer[list.size()] = 0;
        return static_cast<int>(list.size());
    }
    if (room < 2) {
        buffer[0] = 0;
        return 0;
    }
    // With size 5 the same two names leave room for three bytes: ab and its zero are copied, two
    // zeros follow, and 3 is returned.
    list.copy(buffer, room - 2);
    buffer[room - 2] = 0;
    buffer[room - 1] = 0;
    return size - 2;
}

// Unsigned decimal of the leading digits, kept to 16 bits as the result is.
UINT leadingNumber(const std::string& text) {
    UINT number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // With 16 bits 65537 wraps to 1. A text that starts with anything but a digit, such as -5,
        // never gets here and gives 0, not the caller's default.
        number = static_cast<UINT>(number * 10 + (c - '0'));
    }
    return number;
}

}  // namespace

}  // namespace kernel

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    // Read before the null tests, so lastProfileReadError tells of this call even when the default
    // is returned.
    const auto& contents = kernel::readProfile(file);
    if (section == nullptr || key == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    const auto value = contents.find(section, key);
    return value ? kernel::leadingNumber(*value) : static_cast<UINT>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    const kernel::ProfileContents& contents = kernel::readProfile(file);
    // A null section lists all sections; a null key lists that section's keys.
    if (section == nullptr) {
        return kernel::copyNameList(kernel::sectionNames(contents.text()), buffer, size);
    }
    if (key == nullptr) {
        return kernel::copyNameList(kernel::keyNames(contents.text(), section), buffer, size);
    }
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const auto value = contents.find(section, key);
    // The length is that of the text after cutting: hello in a buffer of 4 becomes hel and gives
    // 3.
    return lstrlen(lstrcpyn(buffer, value ? value->c_str() : defaultValue, size));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const auto path = kernel::profilePath(file);
    // Without a path no batch can be matched, so refuse is enough; the later refusals pass the
    // path, which makes an open batch for it fail too.
    if (!path) {
        return kernel::refuse(ENOENT);
    }
    if (section == nullptr || !kernel::isWritableSection(kernel::trimBlanks(section))) {
        kernel::refuseProfileEdit(*path, EINVAL);
        return FALSE;
    }
    const std::string sectionName = kernel::trimBlanks(section);
    const std::string keyName = key != nullptr ? kernel::trimBlanks(key) : "";
    if (key != nullptr &&
        (!kernel::isWritableKey(keyName) || (value != nullptr && kernel::hasLineBreak(value)))) {
        kernel::refuseProfileEdit(*path, EINVAL);
        return FALSE;
    }
    const auto edit = [&](kernel::ProfileEditor& editor) {
        // A null key deletes the whole section, and a null value deletes the key.
        if (key == nullptr) {
            return editor.deleteSection(sectionName);
        }
        return value == nullptr ? editor.deleteKey(sectionName, keyName)
                                : editor.setValue(sectionName, keyName, value);
    };
    // An edit that changed nothing is a success too, and the file is then not rewritten.
    return kernel::editProfileFile(*path, edit) != kernel::EditOutcome::Failed ? TRUE : FALSE;
}

BOOL beginProfileWrites(LPCSTR file) {
    const auto path = kernel::profilePath(file);
    if (!path) {
        return kernel::refuse(ENOENT);
    }
    const std::string name = file;
    // The name goes along only when bare; with an empty one batchFileNamed finds nothing, and
    // writes are matched by path.
    return kernel::beginProfileBatch(*path, kernel::isBareName(name) ? name : "") ? TRUE : FALSE;
}

BOOL endProfileWrites() {
    return kernel::endProfileBatch() ? TRUE : FALSE;
}

int lastProfileWriteError() {
    return kernel::lastProfileFailure();
}

int lastProfileReadError() {
    return kernel::lastProfileRead();
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, kernel::systemProfile);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kernel::systemProfile);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kernel::systemProfile);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    const UINT length = static_cast<UINT>(lstrlen(kernel::windowsDirectory));
    // The result here counts the closing zero, while success leaves it out: a directory of 10
    // characters needs a size of 11, so a size of 10 gives 11 and writes nothing.
    if (buffer == nullptr || size <= length) {
        return static_cast<UINT>(length + 1);
    }
    lstrcpyn(buffer, kernel::windowsDirectory, size);
    return length;
}
