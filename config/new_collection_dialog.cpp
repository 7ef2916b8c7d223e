#include "config/new_collection_dialog.h"

#include <cstring>

#include "config/centre_dialog.h"
#include "config/collections.h"
#include "config/config_state.h"
#include "config/control_ids.h"
#include "resources/dialog_templates.h"
#include "settings/settings_store.h"
#include "shell/app_globals.h"

namespace {

constexpr int separatorLength = 2;  // ", " of the stored form

Collection& current() {
    return settings.collections[settings.currentCollection];
}

// The name, ", " and imageDirectory must fit the stored form's 127
// characters; at least one character stays typeable (0 would mean no limit).
int longestName() {
    const int room = pathSize - 1 - separatorLength - lstrlen(settings.imageDirectory);
    return room > 1 ? room : 1;
}

BOOL openNewCollection(HWND dialog) {
    centreDialog(dialog);
    // A full table is set up as any other: opened empty, OK would take the
    // empty name and delete the current collection.
    SendDlgItemMessage(dialog, collectionNameEditId, EM_LIMITTEXT,
                       static_cast<WPARAM>(longestName()), 0);
    SetDlgItemText(dialog, collectionNameEditId, collectionName(current()));
    SetDlgItemText(dialog, collectionLocationId, settings.imageDirectory);
    return TRUE;
}

// The stored form "name, directory" ends the name at its first comma: a
// name holding one would come back with part of it as the directory.
bool refusedForComma(HWND dialog, LPCSTR name) {
    if (std::strchr(name, ',') == nullptr) {
        return false;
    }
    MessageBox(dialog, "A collection's name cannot contain a comma.", "New Collection",
               MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, collectionNameEditId));
    return true;
}

BOOL acceptNewCollection(HWND dialog) {
    char name[pathSize];
    GetDlgItemText(dialog, collectionNameEditId, name, sizeof name);
    if (refusedForComma(dialog, name)) {
        return TRUE;
    }
    setCollection(current(), name, settings.imageDirectory);
    EndDialog(dialog, 1);
    return TRUE;
}

int runNewCollectionDialog(FARPROC thunk) {
    return DialogBox(app.appInstance, MAKEINTRESOURCE(dialogNewCollection), configDialog.dialog,
                     reinterpret_cast<DLGPROC>(thunk));
}

// After OK: the current collection holds the typed name, its list entry
// goes, and the name decides what becomes of it.
void applyTypedName() {
    SendMessage(configDialog.collectionList, CB_DELETESTRING,
                static_cast<WPARAM>(settings.currentCollection), 0);
    const LPCSTR name = collectionName(current());
    if (name[0] == '\0') {
        deleteCurrentCollection();
        return;
    }
    const int other = otherCollectionNamed(name);
    if (other >= 0) {
        mergeCurrentCollectionInto(other);
        return;
    }
    SendMessage(configDialog.collectionList, CB_INSERTSTRING,
                static_cast<WPARAM>(settings.currentCollection), reinterpret_cast<LPARAM>(name));
}

}  // namespace

BOOL NewCollectionDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return openNewCollection(dialog);
        case WM_COMMAND:
            if (wParam == IDOK) {
                return acceptNewCollection(dialog);
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL nameCollection() {
    if (!hasCurrentCollection()) {
        return FALSE;
    }
    const FARPROC thunk =
        MakeProcInstance(reinterpret_cast<FARPROC>(NewCollectionDialog), app.appInstance);
    if (thunk == nullptr) {
        return FALSE;
    }
    // An "Unnamed" collection offers an empty field to type its name into.
    const bool wasUnnamed = lstrcmp(collectionName(current()), unnamedCollectionName) == 0;
    if (wasUnnamed) {
        setCollection(current(), "", collectionDirectory(current()));
    }
    const int result = runNewCollectionDialog(thunk);
    FreeProcInstance(thunk);
    if (result == 1) {
        applyTypedName();
    } else if (wasUnnamed) {
        setPlaceholderCollection(current(), unnamedCollectionName, collectionDirectory(current()));
    }
    SendMessage(configDialog.collectionList, CB_SETCURSEL,
                static_cast<WPARAM>(settings.currentCollection), 0);
    SetFocus(configDialog.collectionList);
    return TRUE;
}
