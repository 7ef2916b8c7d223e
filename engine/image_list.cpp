#include "engine/image_list.h"

#include <algorithm>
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

constexpr int longestItemText = 255;

// An item's text, or an empty one when the list has no such item or its
// text is longer than any name the list is filled with.
void readItemText(HWND list, int index, char (&text)[longestItemText + 1]) {
    text[0] = '\0';
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || length > longestItemText) {
        return;
    }
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

// Steps shared by both captures: the directory pair made equal and the count
// taken as unsigned, at most the table's size.
void beginCapture(HWND list) {
    copyText(settings.selectionDirectory, settings.imageDirectory);
    const WORD count = static_cast<WORD>(SendMessage(list, LB_GETCOUNT, 0, 0));
    imageFiles.imageCount = static_cast<std::int16_t>(std::min<int>(count, maxImages));
}

void selectDriveOf(LPCSTR directory) {
    char letter = directory[0];
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    _chdrive(letter - 64);
}

}  // namespace

std::int16_t fillImageList(HWND list, LPCSTR directory) {
    selectDriveOf(directory);
    _chdir(directory);
    char current[pathSize];
    if (_getcwd(current, sizeof current) != nullptr) {
        copyText(settings.imageDirectory, current);
    }
    lowerAsciiLetters(settings.imageDirectory);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* pattern : {"*.bmp", "*.pic", "*.jpg", "*.imj"}) {
        LPCSTR path = joinPath(settings.imageDirectory, pattern);
        if (path[0] != '\0') {
            SendMessage(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(path));
        }
    }
    captureImageList(list);
    markSelection(list);
    return imageFiles.imageCount;
}

std::int16_t captureImageList(HWND list) {
    beginCapture(list);
    for (int i = 0; i < imageFiles.imageCount; ++i) {
        char text[longestItemText + 1];
        readItemText(list, i, text);
        copyText(imageFiles.ImageList[i], text);
    }
    return imageFiles.imageCount;
}

std::int16_t captureSelection(HWND list) {
    beginCapture(list);
    int selected = 0;
    for (int i = 0; i < imageFiles.imageCount; ++i) {
        char text[longestItemText + 1];
        readItemText(list, i, text);
        copyText(imageFiles.ImageList[i], text);
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            copyText(settings.selections[selected++], text);
        }
    }
    // An earlier selection's names after the new ones would be matched back in.
    for (int i = selected; i < maxSelections; ++i) {
        settings.selections[i][0] = '\0';
    }
    settings.numberOfSelections = static_cast<std::int16_t>(selected);
    return settings.numberOfSelections;
}

void markSelection(HWND list) {
    if (lstrcmp(settings.selectionDirectory, settings.imageDirectory) != 0) {
        return;
    }
    // The whole stored selection, not the part an earlier list matched: a
    // selection that shrank in one collection grows back in the next.
    int cursor = 0;
    for (int i = 0; i < imageFiles.imageCount && cursor < maxSelections &&
                    settings.selections[cursor][0] != '\0';
         ++i) {
        char text[longestItemText + 1];
        readItemText(list, i, text);
        if (lstrcmp(text, settings.selections[cursor]) == 0) {
            ++cursor;
            if (settings.imageDisplay != 0) {
                SendMessage(list, LB_SETSEL, TRUE, MAKELPARAM(static_cast<WORD>(i), 0));
            }
        }
    }
    settings.numberOfSelections = static_cast<std::int16_t>(cursor);
}
