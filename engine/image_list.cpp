#include "engine/image_list.h"

#include <cstdio>
#include <cstring>

#include "settings/ascii_case.h"

ImageFiles imageFiles;

void ImageFiles::reset() {
    *this = ImageFiles{};
}

namespace {

// Built apart first, as a caller may hand in the result of an earlier call.
template <std::size_t N>
void storeOrRefuse(char (&buffer)[N], const char (&built)[N], int builtLength) {
    if (builtLength < 0 || builtLength >= static_cast<int>(N)) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, built, static_cast<std::size_t>(builtLength) + 1);
}

}  // namespace

LPSTR joinPath(LPCSTR directory, LPCSTR name) {
    const std::size_t length = std::strlen(directory);
    const char* separator = length > 0 && directory[length - 1] != '\\' ? "\\" : "";
    char joined[pathSize];
    const int joinedLength =
        std::snprintf(joined, sizeof joined, "%s%s%s", directory, separator, name);
    storeOrRefuse(imageFiles.joinBuffer, joined, joinedLength);
    return imageFiles.joinBuffer;
}

LPSTR soundPathFor(LPCSTR path) {
    constexpr std::size_t extensionLength = 4;  // ".jpg"
    constexpr std::size_t shortestWithExtension = 6;
    const std::size_t length = std::strlen(path);
    char sound[pathSize];
    int soundLength = -1;
    if (length < pathSize) {
        soundLength = length >= shortestWithExtension
                          ? std::snprintf(sound, sizeof sound, "%.*s.wav",
                                          static_cast<int>(length - extensionLength), path)
                          : std::snprintf(sound, sizeof sound, "%s", path);
    }
    storeOrRefuse(imageFiles.soundNameBuffer, sound, soundLength);
    return imageFiles.soundNameBuffer;
}

namespace {

constexpr const char* picturePatterns[] = {"*.bmp", "*.pic", "*.jpg", "*.imj"};

// An item's text when it fits a file name entry, else an empty text: list
// items the listing did not make may be of any length.
void readItem(HWND list, int index, char (&entry)[fileNameSize]) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    entry[0] = '\0';
    if (length >= 0 && length < fileNameSize) {
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
    }
}

int countOf(HWND list) {
    const auto count = static_cast<WORD>(SendMessage(list, LB_GETCOUNT, 0, 0));
    return count < maxImages ? count : maxImages;
}

void makeDriveCurrent(LPCSTR directory) {
    char letter = directory[0];
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    _chdrive(letter - 64);
}

}  // namespace

int fillImageList(HWND list, LPCSTR directory) {
    makeDriveCurrent(directory);
    _chdir(directory);
    char current[pathSize];
    if (_getcwd(current, sizeof current) != nullptr) {
        copyText(settings.imageDirectory, current);
    }
    lowerAsciiLetters(settings.imageDirectory);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* pattern : picturePatterns) {
        SendMessage(list, LB_DIR, DDL_READWRITE,
                    reinterpret_cast<LPARAM>(joinPath(settings.imageDirectory, pattern)));
    }
    captureImageList(list);
    markSelection(list);
    return imageFiles.imageCount;
}

int captureImageList(HWND list) {
    copyText(settings.selectionDirectory, settings.imageDirectory);
    imageFiles.imageCount = static_cast<std::int16_t>(countOf(list));
    for (int i = 0; i < imageFiles.imageCount; ++i) {
        readItem(list, i, imageFiles.ImageList[i]);
    }
    return imageFiles.imageCount;
}

int captureSelection(HWND list) {
    copyText(settings.selectionDirectory, settings.imageDirectory);
    imageFiles.imageCount = static_cast<std::int16_t>(countOf(list));
    int selected = 0;
    for (int i = 0; i < imageFiles.imageCount; ++i) {
        readItem(list, i, imageFiles.ImageList[i]);
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            copyText(settings.selections[selected++], imageFiles.ImageList[i]);
        }
    }
    settings.numberOfSelections = static_cast<std::int16_t>(selected);
    return selected;
}

void markSelection(HWND list) {
    if (lstrcmp(settings.selectionDirectory, settings.imageDirectory) != 0) {
        return;
    }
    // Only the counted entries: those beyond keep names that were deselected.
    int matched = 0;
    for (int i = 0; i < imageFiles.imageCount && matched < settings.numberOfSelections; ++i) {
        char item[fileNameSize];
        readItem(list, i, item);
        if (lstrcmp(item, settings.selections[matched]) != 0) {
            continue;
        }
        ++matched;
        if (settings.imageDisplay != 0) {
            SendMessage(list, LB_SETSEL, TRUE, i);
        }
    }
    settings.numberOfSelections = static_cast<std::int16_t>(matched);
}
