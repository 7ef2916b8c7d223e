// Private profile files and win.ini, read and edited through the drive view.
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/drive_map.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_text.h"

namespace kernel {

namespace {

constexpr const char* systemProfile = "win.ini";

std::optional<std::filesystem::path> profilePath(LPCSTR file) {
    if (file == nullptr || file[0] == 0) {
        return std::nullopt;
    }
    const std::string name = file;
    if (name.find_first_of("\\/:") == std::string::npos) {
        return hostPath((std::string(windowsDirectory) + "\\" + name).c_str());
    }
    return hostPath(file);
}

// Null when the file is missing or cannot be read.
std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A file that is missing or cannot be read reads as empty.
ProfileText readProfile(LPCSTR file) {
    const auto path = profilePath(file);
    const auto bytes = path ? readBytes(*path) : std::nullopt;
    return bytes ? parseProfile(*bytes) : ProfileText{};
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
    if (list.size() + 1 <= room) {
        list.copy(buffer, list.size());
        buffer[list.size()] = 0;
        return static_cast<int>(list.size());
    }
    if (room < 2) {
        buffer[0] = 0;
        return 0;
    }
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
        number = static_cast<UINT>(number * 10 + (c - '0'));
    }
    return number;
}

}  // namespace

}  // namespace kernel

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (section == nullptr || key == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    const auto value = kernel::findValue(kernel::readProfile(file), section, key);
    return value ? kernel::leadingNumber(*value) : static_cast<UINT>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    const kernel::ProfileText text = kernel::readProfile(file);
    if (section == nullptr) {
        return kernel::copyNameList(kernel::sectionNames(text), buffer, size);
    }
    if (key == nullptr) {
        return kernel::copyNameList(kernel::keyNames(text, section), buffer, size);
    }
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const auto value = kernel::findValue(text, section, key);
    return lstrlen(lstrcpyn(buffer, value ? value->c_str() : defaultValue, size));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const auto path = kernel::profilePath(file);
    if (section == nullptr || !path || !kernel::isWritableSection(kernel::trimBlanks(section))) {
        return FALSE;
    }
    const std::string sectionName = kernel::trimBlanks(section);
    const auto bytes = kernel::readBytes(*path);
    std::error_code error;
    if (!bytes && std::filesystem::exists(*path, error)) {
        return FALSE;  // there, but unreadable: writing would lose it
    }
    kernel::ProfileText text = bytes ? kernel::parseProfile(*bytes) : kernel::ProfileText{};
    bool changed = false;
    if (key == nullptr) {
        changed = kernel::deleteSection(text, sectionName);
    } else {
        const std::string keyName = kernel::trimBlanks(key);
        if (!kernel::isWritableKey(keyName) || (value != nullptr && kernel::hasLineBreak(value))) {
            return FALSE;
        }
        changed = value == nullptr ? kernel::deleteKey(text, sectionName, keyName)
                                   : kernel::setValue(text, sectionName, keyName, value);
    }
    if (!changed) {
        return TRUE;
    }
    return kernel::replaceFileAtomically(*path, kernel::formatProfile(text)) ? TRUE : FALSE;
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
    if (buffer == nullptr || size <= length) {
        return static_cast<UINT>(length + 1);
    }
    lstrcpyn(buffer, kernel::windowsDirectory, size);
    return length;
}
