/*
 * Loads the global settings from the private profile file and saves them back. The section and
 * file names come from app and programStrings, which must be filled before either direction is
 * used. Reading replaces out-of-range rows and limits counts before they serve as array bounds,
 * and it remembers the first real read error. Saving runs between beginProfileWrites and
 * endProfileWrites, and renumbers the collections as it goes.
 */
#include "settings/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/ascii_case.h"
#include "settings/option_tables.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"

Settings settings;

// readSettings leaves list entries beyond the counts it reads as they were; this clears them as
// well.
void Settings::reset() {
    *this = Settings{};
}

namespace {

constexpr int separatorBytes = 2;  // ", " in the stored form
// Limits name, separator and directory together, so that the joined line and its terminating null
// fit a buffer of pathSize bytes.
constexpr int longestStoredCollection = pathSize - 1;
constexpr char noneCollectionName[] = "None";

}  // namespace

LPCSTR collectionName(const Collection& collection) {
    return collection.slot;
}

// A slot holds the name, two zero bytes, then the directory. For "Pets" the name fills bytes 0 to
// 3 and the directory starts at 6. The pointer leads into the slot, so setCollection with another
// name makes it stale.
LPSTR collectionDirectory(Collection& collection) {
    return collection.slot + lstrlen(collection.slot) + separatorBytes;
}

LPCSTR collectionDirectory(const Collection& collection) {
    return collection.slot + lstrlen(collection.slot) + separatorBytes;
}

void setCollection(Collection& collection, LPCSTR name, LPCSTR directory) {
    // Either text may already lie in this slot (a rename keeps the directory).
    char nameCopy[pathSize];
    char directoryCopy[pathSize];
    copyText(nameCopy, name);
    copyText(directoryCopy, directory);
    // The directory gets its space first and the name is cut to what remains. Were pathSize 100, a
    // directory of 60 characters would leave 37 for the name: 99 - 2 - 60.
    const int directoryLength =
        std::min(lstrlen(directoryCopy), longestStoredCollection - separatorBytes);
    const int nameLength =
        std::min(lstrlen(nameCopy), longestStoredCollection - separatorBytes - directoryLength);
    // The fill supplies the zero bytes that collectionDirectory steps over. lstrcpyn counts the
    // terminator in its limit, hence the + 1 in both copies.
    std::memset(collection.slot, 0, sizeof collection.slot);
    lstrcpyn(collection.slot, nameCopy, nameLength + 1);
    lstrcpyn(collection.slot + nameLength + separatorBytes, directoryCopy, directoryLength + 1);
}

namespace {

LPCSTR section() {
    return app.appSectionName;
}
LPCSTR profileFile() {
    return programStrings.profileFileName;
}

// The first read that found the file there but unreadable counts.
void noteRead() {
    // Must run right after each read, since it asks about the last one. ENOENT does not count, so
    // a missing file simply yields the defaults.
    const int error = lastProfileReadError();
    if (error != 0 && error != ENOENT && settings.readError == 0) {
        settings.readError = error;
    }
}

// Narrowing to 16 bits undoes the unsigned form used by writeIntSetting: 65535 in the file comes
// back as -1.
std::int16_t readInt(LPCSTR key, int defaultValue) {
    const UINT value = GetPrivateProfileInt(section(), key, defaultValue, profileFile());
    noteRead();
    return static_cast<std::int16_t>(value);
}

// A row outside its table would be used as an index: it takes the default.
std::int16_t readOptionRow(LPCSTR key, int defaultRow, int rowCount) {
    const std::int16_t row = readInt(key, defaultRow);
    return row >= 0 && row < rowCount ? row : static_cast<std::int16_t>(defaultRow);
}

// A negative number becomes 0 and one too large becomes the capacity, so the result can bound a
// loop over the array.
std::int16_t readCount(LPCSTR key, int largest) {
    return static_cast<std::int16_t>(std::clamp<int>(readInt(key, 0), 0, largest));
}

template <std::size_t N>
void readText(LPCSTR key, LPCSTR defaultValue, char (&buffer)[N]) {
    GetPrivateProfileString(section(), key, defaultValue, buffer, static_cast<int>(N),
                            profileFile());
    noteRead();
}

// A failed write fails the whole save, which the profile layer then drops.
void writeText(LPCSTR key, LPCSTR value) {
    WritePrivateProfileString(section(), key, value, profileFile());
}

void writeInt(LPCSTR key, std::int16_t value) {
    writeIntSetting(section(), key, value);
}

void deleteKey(LPCSTR key) {
    // A null value makes WritePrivateProfileString remove the key instead of storing an empty one.
    writeText(key, nullptr);
}

using KeyName = char[32];

// Returns the caller's own buffer, so the result lives only as long as that buffer.
LPCSTR numberedKey(KeyName& key, LPCSTR format, int number) {
    std::snprintf(key, sizeof key, format, number);
    return key;
}

constexpr char collectionKeyFormat[] = "Collection Number %d";
constexpr char selectionKeyFormat[] = "Selection Number %d";

// "name, directory": the name ends at the first comma, one blank after it is
// dropped, and a value without a comma is all name.
void parseCollection(LPCSTR value, Collection& collection) {
    const char* comma = std::strchr(value, ',');
    if (comma == nullptr) {
        setCollection(collection, value, "");
        return;
    }
    char name[pathSize];
    // The limit includes the terminator, so the comma itself is not copied: in "Pets, c:\pets" it
    // is at offset 4, the limit is 5 and the name is "Pets". Later commas stay in the directory.
    lstrcpyn(name, value, std::min<int>(static_cast<int>(comma - value) + 1, sizeof name));
    const char* directory = comma + 1;
    if (*directory == ' ') {
        ++directory;
    }
    setCollection(collection, name, directory);
}

// Relies on the count already being limited to the array. Keys count from 1 and the array from 0;
// a missing key gives an empty name and directory.
void readCollections() {
    for (int i = 1; i <= settings.numberOfCollections; ++i) {
        char value[pathSize];
        KeyName key;
        readText(numberedKey(key, collectionKeyFormat, i), "", value);
        parseCollection(value, settings.collections[i - 1]);
    }
}

void readSelections() {
    for (int i = 1; i <= settings.numberOfSelections; ++i) {
        KeyName key;
        readText(numberedKey(key, selectionKeyFormat, i), "", settings.selections[i - 1]);
    }
}

int collectionsInUse() {
    return std::clamp<int>(settings.numberOfCollections, 0, maxCollections);
}

// A "None" collection records a directory without pictures; it is kept only
// while it is the current one.
bool leftOutOnSave(int index) {
    return index != settings.currentCollection &&
           lstrcmp(collectionName(settings.collections[index]), noneCollectionName) == 0;
}

// The first pass counts what will be kept, because the totals are written ahead of the entries;
// the second applies the same test and numbers them without gaps. With A, None, B and B current,
// the count is 2, the current position drops from 3 to 2, and B is stored as number 2.
void writeCollections() {
    const int inUse = collectionsInUse();
    int written = 0;
    // The file counts from 1, so -1, meaning no current collection, is written as 0.
    int currentPosition = settings.currentCollection + 1;
    for (int i = 0; i < inUse; ++i) {
        if (!leftOutOnSave(i)) {
            ++written;
        } else if (i < settings.currentCollection) {
            --currentPosition;
        }
    }
    writeInt("Number of Collections", static_cast<std::int16_t>(written));
    writeInt("Current Collection", static_cast<std::int16_t>(currentPosition));

    int number = 0;
    for (int i = 0; i < inUse; ++i) {
        if (leftOutOnSave(i)) {
            continue;
        }
        Collection& collection = settings.collections[i];
        // This changes the collection in memory too, not just the text being written.
        lowerAsciiLetters(collectionDirectory(collection));
        char value[pathSize];
        std::snprintf(value, sizeof value, "%s, %s", collectionName(collection),
                      collectionDirectory(collection));
        KeyName key;
        writeText(numberedKey(key, collectionKeyFormat, ++number), value);
    }
    // Keys above the new count are removed up to the capacity; otherwise entries of a longer
    // earlier list would stay in the file.
    for (int i = written + 1; i <= maxCollections; ++i) {
        KeyName key;
        deleteKey(numberedKey(key, collectionKeyFormat, i));
    }
}

void writeSelections() {
    const int inUse = std::clamp<int>(settings.numberOfSelections, 0, maxSelections);
    for (int i = 1; i <= inUse; ++i) {
        KeyName key;
        writeText(numberedKey(key, selectionKeyFormat, i), settings.selections[i - 1]);
    }
    for (int i = inUse + 1; i <= maxSelections; ++i) {
        KeyName key;
        deleteKey(numberedKey(key, selectionKeyFormat, i));
    }
}

}  // namespace

int readSettings() {
    Settings& s = settings;
    // noteRead keeps only the first error, so an error from an earlier load has to be cleared
    // here.
    s.readError = 0;
    GetWindowsDirectory(s.windowsDirectory, sizeof s.windowsDirectory);
    s.pwProtected = readInt(programStrings.pwProtectedKey, 0);
    // The defaults are row numbers: 2 is "1 second" in PauseTable, and 1 below for the effects is
    // "Random".
    s.imagePauses = readOptionRow("Image Pauses", 2, pauseRowCount);
    s.imageDisplay = readOptionRow("Image Display", 0, displayModeRowCount);
    s.imageChanges = readOptionRow("Image Changes", 0, changeModeRowCount);
    s.imageEffects = readOptionRow("Image Effects", 1, effectRowCount);
    readText("Image Directory", "c:\\vantelle", s.imageDirectory);
    readText("Selection Directory", "", s.selectionDirectory);
    s.audio = readInt("Audio", 0);
    s.border = readInt("Border", 1);
    s.calendar = readInt("Calendar", 1);
    s.fullScreen = readInt("Full Screen", 1);
    s.time = readInt("Time", 0);
    // Each count must be read before its list, since the loops take their bounds from it.
    s.numberOfCollections = readCount("Number of Collections", maxCollections);
    // Counted from 1 in the file; 0 (none) is kept as -1, a number beyond the
    // table takes the default.
    const int current = readInt("Current Collection", 1) - 1;
    s.currentCollection =
        static_cast<std::int16_t>(current >= -1 && current < maxCollections ? current : 0);
    readCollections();
    s.numberOfSelections = readCount("Number of Selections", maxSelections);
    readSelections();
    // Even when this reports -1 the settings have been filled with what the reads returned, so the
    // caller still has usable values.
    return s.readError == 0 ? 0 : -1;
}

int writeSettings() {
    // If the batch cannot begin, nothing is written and the settings in memory stay unchanged.
    if (!beginProfileWrites(profileFile())) {
        return -1;
    }
    const Settings& s = settings;
    const struct {
        LPCSTR key;
        std::int16_t value;
    } options[] = {
        {programStrings.pwProtectedKey, s.pwProtected},
        {"Image Pauses", s.imagePauses},
        {"Image Display", s.imageDisplay},
        {"Image Changes", s.imageChanges},
        {"Image Effects", s.imageEffects},
        {"Audio", s.audio},
        {"Border", s.border},
        {"Calendar", s.calendar},
        {"Full Screen", s.fullScreen},
        {"Time", s.time},
    };
    for (const auto& option : options) {
        writeInt(option.key, option.value);
    }
    writeText("Image Directory", s.imageDirectory);
    writeInt("Number of Selections", s.numberOfSelections);
    writeText("Selection Directory", s.selectionDirectory);
    writeCollections();
    writeSelections();
    // The writes above do not check their own results; the outcome of the whole batch is known
    // only here.
    return endProfileWrites() ? 0 : -1;
}

BOOL writeIntSetting(LPCSTR sectionName, LPCSTR key, std::int16_t value) {
    // Eight bytes are enough because the value is printed as unsigned 16-bit: at most five digits
    // and a null. For example, -1 is stored as 65535.
    char text[8];
    std::snprintf(text, sizeof text, "%u",
                  static_cast<unsigned>(static_cast<std::uint16_t>(value)));
    return WritePrivateProfileString(sectionName, key, text, profileFile());
}
