// The table of picture file names the slideshow works from, filled through a
// sorted list box, and the two path helpers that build a picture's full path
// and the name of its sound file.
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "settings/settings_store.h"

constexpr int maxImages = 256;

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

// Makes the directory's drive and the directory current (failures ignored, so
// the list then shows the directory that was current), stores the current
// directory lower-cased in settings.imageDirectory, lists its pictures into
// the list and captures them; the selection is recounted against them.
// Returns imageCount.
int fillImageList(HWND list, LPCSTR directory);
// Copies the list's first 256 names into ImageList; settings.selectionDirectory
// takes settings.imageDirectory. Returns imageCount.
int captureImageList(HWND list);
// As captureImageList, and the selected items become the selection. Returns
// settings.numberOfSelections.
int captureSelection(HWND list);
// Matches the selection against ImageList as an ordered subsequence: a selected
// name missing from the list stops every later one from matching. Matched items
// are selected in the list unless imageDisplay is 0 ("All");
// settings.numberOfSelections becomes the count matched. Nothing happens when
// the list is of another directory than the selection.
void markSelection(HWND list);
