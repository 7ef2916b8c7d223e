// The table of picture file names the slideshow works from, and the two path
// helpers that build a picture's full path and the name of its sound file.
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "settings/settings_store.h"

constexpr int maxImages = 256;
// Every listed picture may be selected: the selection capture and the
// sequencer index the selections with list indices.
static_assert(maxSelections >= maxImages);

struct ImageFiles {
    // Names as the directory listing gives them; entries at and beyond
    // imageCount keep the names of an earlier list.
    char ImageList[maxImages][fileNameSize];
    std::int16_t imageCount;
    char joinBuffer[pathSize];
    char soundNameBuffer[pathSize];

    void reset();
};

extern ImageFiles imageFiles;

// Lists the picture files of the directory (its drive and it made current, a
// failure of either ignored) into the sorted list, rewrites imageDirectory
// with the current directory in lower case, captures the list and recounts
// the selection against it. Returns imageCount.
std::int16_t fillImageList(HWND list, LPCSTR directory);
// The list's first 256 names into ImageList; selectionDirectory becomes
// imageDirectory. Returns imageCount.
std::int16_t captureImageList(HWND list);
// As captureImageList, and the selected names into the selection, the
// entries after them emptied. Returns numberOfSelections.
std::int16_t captureSelection(HWND list);
// Matches the selection (its entries up to the first empty one, at most the
// table's size) in order against the list: a selected name missing from it
// ends the match, and numberOfSelections becomes the names matched; the
// selection itself is left as it is.
// With imageDisplay "Selection" the matched items are selected in the list.
// Nothing happens when the selection was made in another directory.
void markSelection(HWND list);

// The directory, a backslash unless it is empty or ends in one, and the name,
// in the join buffer that the next call overwrites. A result longer than 127
// characters is refused as an empty text, so opening it fails like a missing
// file.
LPSTR joinPath(LPCSTR directory, LPCSTR name);
// The path with its last four characters (a dot and a three-letter extension)
// replaced by ".wav", when it is longer than five; shorter paths come back
// unchanged. In the sound-name buffer; a path longer than 127 characters gives
// an empty text.
LPSTR soundPathFor(LPCSTR path);
