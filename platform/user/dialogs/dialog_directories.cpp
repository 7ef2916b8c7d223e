// DlgDirList and DlgDirSelect: a dialog's directory list over the drive
// view, in the old form of its entries.
#include <cstring>
#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/list_controls.h"
#include "platform/user/dialogs/dialogs.h"

namespace {

constexpr int selectCapacity = 14;  // "12345678.123\" and the terminator

bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// Where the drive view stands, to go back to after a failed change.
struct Place {
    int drive = 0;
    char directory[128] = {};
};

Place currentPlace() {
    Place place;
    place.drive = _getdrive();
    if (_getcwd(place.directory, sizeof place.directory) == nullptr) {
        place.directory[0] = 0;
    }
    return place;
}

void restore(const Place& place) {
    _chdrive(place.drive);
    if (place.directory[0] != 0) {
        _chdir(place.directory);
    }
}

// Makes directory ("c:", "c:\pics", "..", "") current, drive first.
bool enter(const std::string& directory) {
    std::string rest = directory;
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter = static_cast<char>(rest[0] & ~0x20);
        if (letter < 'A' || letter > 'Z' || _chdrive(letter - 'A' + 1) != 0) {
            return false;
        }
        if (rest.size() == 2) {
            return _chdir(".") == 0;  // a drive whose folder is gone has no disk in it
        }
    }
    const bool root = rest == "\\" || (rest.size() == 3 && rest[1] == ':');
    if (rest.size() > 1 && rest.back() == '\\' && !root) {
        rest.pop_back();
    }
    return rest.empty() || _chdir(rest.c_str()) == 0;
}

// A directory is entered whole or not at all: its path must fit the
// 128 bytes a current directory is read back into, and it must be readable,
// or the list would show it empty and the path text would stay behind.
bool enteredWhole() {
    char directory[128];
    return _getcwd(directory, sizeof directory) != nullptr && kernel::canListFolder(directory);
}

// The directory part and the file pattern of a path: a path without
// wildcards that names a directory is that directory with "*.*".
void splitPath(const std::string& text, std::string& directory, std::string& pattern) {
    const std::size_t cut = text.find_last_of("\\:");
    if (!hasWildcard(text)) {
        directory = text;
        pattern = "*.*";
        return;
    }
    if (cut == std::string::npos) {
        directory.clear();
        pattern = text;
        return;
    }
    directory = text.substr(0, text[cut] == ':' ? cut + 1 : std::max<std::size_t>(cut, 1));
    if (text[cut] == '\\' && cut == 2 && text[1] == ':') {
        directory = text.substr(0, 3);
    }
    pattern = text.substr(cut + 1);
}

void showCurrentDirectory(HWND dialog, int staticId) {
    const HWND text = GetDlgItem(dialog, staticId);
    char directory[128];
    if (text && _getcwd(directory, sizeof directory) != nullptr) {
        AnsiLower(directory);
        SetWindowText(text, directory);
    }
}

// "[pics]" gives "pics\", "[-c-]" gives "c:"; whether it was either.
bool fragmentOf(const std::string& entry, std::string& fragment) {
    if (entry.size() >= 5 && entry.compare(0, 2, "[-") == 0 &&
        entry.compare(entry.size() - 2, 2, "-]") == 0) {
        fragment = entry.substr(2, entry.size() - 4) + ":";
        return true;
    }
    if (entry.size() >= 3 && entry.front() == '[' && entry.back() == ']') {
        fragment = entry.substr(1, entry.size() - 2) + "\\";
        return true;
    }
    fragment = entry;
    return false;
}

}  // namespace

int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes) {
    const HWND list = listId != 0 ? GetDlgItem(dialog, listId) : HWND();
    if (!IsWindow(dialog) || (listId != 0 && !list)) {
        return FALSE;
    }
    const std::string text = pathSpec != nullptr ? pathSpec : "";
    std::string directory;
    std::string pattern;
    splitPath(text, directory, pattern);
    const Place before = currentPlace();
    if (!enter(directory) || !enteredWhole()) {
        restore(before);
        return FALSE;
    }
    if (list) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SendMessage(list, LB_DIR, static_cast<WPARAM>(attributes),
                    reinterpret_cast<LPARAM>(pattern.c_str()));
    }
    if (staticId != 0) {
        showCurrentDirectory(dialog, staticId);
    }
    if (pathSpec != nullptr) {
        lstrcpyn(pathSpec, pattern.c_str(), static_cast<int>(text.size()) + 1);
    }
    return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR out, int listId) {
    if (out == nullptr) {
        return FALSE;
    }
    out[0] = 0;
    const HWND list = GetDlgItem(dialog, listId);
    const LRESULT index = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (index < 0 || length < 0) {
        return FALSE;
    }
    std::string entry(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(std::strlen(entry.c_str()));
    std::string fragment;
    const bool directory = fragmentOf(entry, fragment);
    lstrcpyn(out, fragment.c_str(), selectCapacity);
    return directory ? TRUE : FALSE;
}
