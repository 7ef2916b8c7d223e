// The settings record and its profile file, vantelle.ini in the Windows
// directory, section app.appSectionName.
#pragma once

#include <cstdint>

#include "platform/win.h"

constexpr int pathSize = 128;
constexpr int fileNameSize = 16;
constexpr int windowsDirectorySize = 144;
constexpr int maxCollections = 64;
constexpr int maxSelections = 256;

// A named image directory. The name and the directory share one slot: the
// name, two separator bytes, then the directory, so that the stored form
// "name, directory" always fits in 127 characters. Set it only through
// setCollection.
struct Collection {
    char slot[pathSize];
};

LPCSTR collectionName(const Collection& collection);
LPSTR collectionDirectory(Collection& collection);
LPCSTR collectionDirectory(const Collection& collection);
// Keeps the directory whole and cuts the name to what is left of the slot; a
// directory too long for the slot on its own is cut as well.
void setCollection(Collection& collection, LPCSTR name, LPCSTR directory);

using SelectionList = char[maxSelections][fileNameSize];

struct Settings {
    std::int16_t pwProtected;
    std::int16_t imagePauses;
    std::int16_t imageDisplay;
    std::int16_t imageChanges;
    std::int16_t imageEffects;
    char imageDirectory[pathSize];
    char selectionDirectory[pathSize];
    std::int16_t audio;
    std::int16_t border;
    std::int16_t calendar;
    std::int16_t fullScreen;
    std::int16_t time;
    std::int16_t numberOfCollections;
    std::int16_t currentCollection;  // from 0; -1 when the file stored 0
    Collection collections[maxCollections];
    std::int16_t numberOfSelections;
    SelectionList selections;
    char windowsDirectory[windowsDirectorySize];
    // errno when this run found vantelle.ini there but could not read it; 0
    // when it read it or found none.
    int readError;

    void reset();
};

extern Settings settings;

// Both use the loaded strings (loadStrings) and app.appSectionName.
// 0 when the file was read or is not there (a missing file or key gives the
// default); -1, with settings.readError saying why, when it is there but
// cannot be read: the values then are defaults that stand for nothing the
// file holds, and must not be saved over it nor protect less than it does.
int readSettings();
// Reaches the file whole, as one atomic replacement, or not at all: 0 when
// it did, -1 when the save did not reach the file, errno (and
// lastProfileWriteError()) then that of the first failed write.
int writeSettings();
// Writes the value as an unsigned number ("%u"), so -1 is stored as "65535".
// Whether the write succeeded.
BOOL writeIntSetting(LPCSTR section, LPCSTR key, std::int16_t value);
