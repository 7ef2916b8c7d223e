/*
 * Keeps the table of image collections in settings in step with the configuration dialog's combo
 * box and file list. Combo box rows and table entries share the same indexes, so changes to one
 * have to be matched in the other. Choosing or deleting a collection shows its directory, refills
 * the file list and then takes the images, selection and preview from it. A directory without a
 * collection gets a placeholder entry, and the table is restarted with one entry when it is empty.
 */
#include "config/collections.h"

#include "config/config_dialog.h"
#include "config/config_state.h"
#include "config/image_lists.h"
#include "engine/image_list.h"
#include "settings/ascii_case.h"
#include "settings/settings_store.h"

namespace {

// Does not check the index; hasCurrentCollection has to hold first.
Collection& current() {
    return settings.collections[settings.currentCollection];
}

LPCSTR nameForShownDirectory() {
    return imageFiles.imageCount > 0 ? unnamedCollectionName : noneCollectionName;
}

bool isPlaceholder(LPCSTR name) {
    return lstrcmp(name, noneCollectionName) == 0 || lstrcmp(name, unnamedCollectionName) == 0;
}

void selectCurrentCollection() {
    SendMessage(configDialog.collectionList, CB_SETCURSEL,
                static_cast<WPARAM>(settings.currentCollection), 0);
}

void fillCollectionList() {
    SendMessage(configDialog.collectionList, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < settings.numberOfCollections; ++i) {
        SendMessage(configDialog.collectionList, CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(collectionName(settings.collections[i])));
    }
}

// The table's only collection, for the shown directory.
void startTableWith(LPCSTR name) {
    settings.numberOfCollections = 1;
    settings.currentCollection = 0;
    setPlaceholderCollection(settings.collections[0], name, settings.imageDirectory);
}

// Moves the later entries down by one. currentCollection and the combo box are left alone, so the
// caller has to adjust them.
void removeFromTable(int index) {
    for (int i = index; i + 1 < settings.numberOfCollections; ++i) {
        settings.collections[i] = settings.collections[i + 1];
    }
    --settings.numberOfCollections;
}

int collectionOfShownDirectory() {
    for (int i = 0; i < settings.numberOfCollections; ++i) {
        LPSTR directory = collectionDirectory(settings.collections[i]);
        // Only the collection's side is lowered here, so a match needs imageDirectory in lower
        // case already.
        lowerAsciiLetters(directory);
        if (lstrcmp(directory, settings.imageDirectory) == 0) {
            return i;
        }
    }
    return -1;
}

int firstPlaceholder() {
    for (int i = 0; i < settings.numberOfCollections; ++i) {
        if (isPlaceholder(collectionName(settings.collections[i]))) {
            return i;
        }
    }
    return -1;
}

BOOL chooseCollection() {
    // Has to come before the new index is read and the file list refilled, as the selection still
    // belongs to the old collection here. The flag stops a second capture.
    if (settings.imageDisplay == 1 && configDialog.selectionCaptured == 0) {
        captureSelection(configDialog.fileList);
    }
    configDialog.selectionCaptured = 1;
    // With no row selected the message returns CB_ERR, which is -1; the check below then ends the
    // call before current() can use it as an index.
    settings.currentCollection =
        static_cast<std::int16_t>(SendMessage(configDialog.collectionList, CB_GETCURSEL, 0, 0));
    if (!hasCurrentCollection()) {
        return TRUE;
    }
    showDirectory(collectionDirectory(current()));
    // The steps after this one work on the file list, so it has to hold the new directory's files
    // first.
    fillFileList(PatternOrder::PicFirst);
    captureImageList(configDialog.fileList);
    markSelection(configDialog.fileList);
    previewFirstImage();
    EnableWindow(configDialog.nameCollectionButton,
                 lstrcmp(collectionName(current()), noneCollectionName) != 0 ? TRUE : FALSE);
    requestPreviewRedraw();
    return TRUE;
}

}  // namespace

void setPlaceholderCollection(Collection& collection, LPCSTR name, LPCSTR directory) {
    constexpr int longestStoredForm = pathSize - 1;  // "name, directory"
    // The 2 stands for the comma and space between the parts: a name of 7 and a directory of 20
    // characters need 29. A pair that is too long keeps its name and gets an empty directory.
    const bool fits = lstrlen(name) + 2 + lstrlen(directory) <= longestStoredForm;
    setCollection(collection, name, fits ? directory : "");
}

bool hasCurrentCollection() {
    return settings.currentCollection >= 0 &&
           settings.currentCollection < settings.numberOfCollections;
}

void openCollections() {
    if (settings.numberOfCollections == 0) {
        startTableWith(nameForShownDirectory());
    }
    fillCollectionList();
    selectCurrentCollection();
}

// Tries an entry that already has the directory, then the first placeholder, then a new entry at
// the end of the table.
void findCollectionOfDirectory() {
    const int found = collectionOfShownDirectory();
    if (found >= 0) {
        settings.currentCollection = static_cast<std::int16_t>(found);
        selectCurrentCollection();
        return;
    }
    int slot = firstPlaceholder();
    if (slot >= 0) {
        // The old row goes first because the insertion below puts the new name at the same index.
        // For an appended entry, slot is the old count, so the row lands at the end.
        SendMessage(configDialog.collectionList, CB_DELETESTRING, static_cast<WPARAM>(slot), 0);
    } else if (settings.numberOfCollections < maxCollections) {
        slot = settings.numberOfCollections++;
    } else {
        return;  // a full table: the directory gets no collection of its own
    }
    setPlaceholderCollection(settings.collections[slot], nameForShownDirectory(),
                             settings.imageDirectory);
    settings.currentCollection = static_cast<std::int16_t>(slot);
    SendMessage(configDialog.collectionList, CB_INSERTSTRING, static_cast<WPARAM>(slot),
                reinterpret_cast<LPARAM>(collectionName(settings.collections[slot])));
    SendMessage(configDialog.directoryList, LB_SETCURSEL, 0, 0);
    selectCurrentCollection();
}

void deleteCurrentCollection() {
    // Worked out before the removal changes the count. With three entries and the last one
    // current, the index goes from 2 to 1; otherwise it stays and now means the entry that moved
    // down.
    const bool wasLast = settings.currentCollection == settings.numberOfCollections - 1;
    removeFromTable(settings.currentCollection);
    if (settings.numberOfCollections == 0) {
        startTableWith(unnamedCollectionName);
        // The restarted table has one entry, which needs a row in the combo box too.
        SendMessage(configDialog.collectionList, CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(unnamedCollectionName));
    } else if (wasLast) {
        --settings.currentCollection;
    }
    showDirectory(collectionDirectory(current()));
    fillFileList(PatternOrder::BmpFirst);
    captureImageList(configDialog.fileList);
    markSelection(configDialog.fileList);
    previewFirstImage();
    EnableWindow(configDialog.nameCollectionButton, TRUE);
}

// The other collection keeps its name and takes over the shown directory, and the current entry is
// dropped. other has to be a valid index different from the current one, as otherCollectionNamed
// returns when it finds a match.
void mergeCurrentCollectionInto(int other) {
    setCollection(settings.collections[other], collectionName(settings.collections[other]),
                  settings.imageDirectory);
    const int named = settings.currentCollection;
    removeFromTable(named);
    // Removal shifts the entries behind it: merging 1 into 4 makes 3 current, merging 2 into 0
    // keeps 0.
    settings.currentCollection = static_cast<std::int16_t>(other > named ? other - 1 : other);
    fillCollectionList();
}

int otherCollectionNamed(LPCSTR name) {
    for (int i = 0; i < settings.numberOfCollections; ++i) {
        // The current entry is skipped so that a collection does not clash with its own name.
        if (i != settings.currentCollection &&
            lstrcmp(collectionName(settings.collections[i]), name) == 0) {
            return i;
        }
    }
    return -1;
}

BOOL collectionListNotified(UINT code) {
    return code == CBN_SELCHANGE ? chooseCollection() : FALSE;
}
