// The table of picture file names the slideshow works from, and the two path
// helpers that build a picture's full path and the name of its sound file.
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
