#include "config/config_dialog.h"

#include "config/centre_dialog.h"
#include "config/collections.h"
#include "config/config_state.h"
#include "config/configuration_save.h"
#include "config/control_ids.h"
#include "config/directory_list_keys.h"
#include "config/image_lists.h"
#include "config/new_collection_dialog.h"
#include "config/option_controls.h"
#include "resources/dialog_templates.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/password_dialogs.h"

namespace {

void fetchControls(HWND dialog) {
    ConfigDialogState& d = configDialog;
    d.dialog = dialog;
    d.okButton = GetDlgItem(dialog, IDOK);
    d.collectionList = GetDlgItem(dialog, collectionListId);
    d.pauseList = GetDlgItem(dialog, pauseListId);
    d.effectList = GetDlgItem(dialog, effectListId);
    d.changeList = GetDlgItem(dialog, changeListId);
    d.displayList = GetDlgItem(dialog, displayListId);
    d.delayList = GetDlgItem(dialog, delayListId);
    d.nameCollectionButton = GetDlgItem(dialog, nameCollectionButtonId);
    d.setPasswordButton = GetDlgItem(dialog, setPasswordButtonId);
    d.fileList = GetDlgItem(dialog, fileListId);
    d.directoryList = GetDlgItem(dialog, directoryListId);
    d.previewPane = GetDlgItem(dialog, previewPaneId);
    d.timeCheckBox = GetDlgItem(dialog, timeBoxId);
}

BOOL openDialog(HWND dialog) {
    configDialog.reset();
    // Listing a drive without a disk fails quietly.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    centreDialog(dialog);
    loadStrings();
    readSettings();
    fetchControls(dialog);
    fillOptionControls();
    openImageLists();
    openCollections();
    enableDependentOptions();
    return TRUE;  // the focus goes to the first tab stop, the collection list
}

BOOL accept(HWND dialog) {
    // Enter while a list is open only closes the list.
    if (closeOpenDropDown()) {
        return TRUE;
    }
    takeOverDialogSettings();
    if (!saveConfiguration(dialog)) {
        return TRUE;  // the failure was shown; the dialog stays open
    }
    giveDirectoryListItsKeysBack();
    EndDialog(dialog, 1);
    return TRUE;
}

BOOL cancel(HWND dialog) {
    giveDirectoryListItsKeysBack();
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL setPassword(HWND dialog) {
    if (runPasswordDialog(app.appInstance, dialogChangePassword, dialog, DLGCHANGEPASSWORD) < 0) {
        return FALSE;
    }
    SendMessage(dialog, WM_NEXTDLGCTL, configDialog.okButton.value(), TRUE);
    return TRUE;
}

// The preview pane is cleared at once; the picture of previewFile is to be
// drawn over it here.
void paintPreviewPane() {
    InvalidateRect(configDialog.previewPane, nullptr, TRUE);
    UpdateWindow(configDialog.previewPane);
}

BOOL command(HWND dialog, WPARAM id, UINT code) {
    switch (id) {
        case IDOK:
            return accept(dialog);
        case IDCANCEL:
            return cancel(dialog);
        case fileListId:
            return fileListNotified(code);
        case directoryListId:
            return directoryListNotified(code);
        case displayListId:
            return displayListNotified(code);
        case collectionListId:
            return collectionListNotified(code);
        case nameCollectionButtonId:
            return nameCollection();
        case calendarBoxId:
            return calendarToggled();
        case passwordBoxId:
            return passwordProtectedToggled();
        case setPasswordButtonId:
            return setPassword(dialog);
        // Help, Credits, Apply Wallpaper and Demonstration are still to come.
        case helpButtonId:
            return TRUE;
        case creditsButtonId:
            return TRUE;
        case wallpaperButtonId:
            return TRUE;
        case demonstrationButtonId:
            return TRUE;
        default:
            return TRUE;  // the other lists and check boxes are read on OK
    }
}

}  // namespace

BOOL ConfigDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return openDialog(dialog);
        case WM_COMMAND:
            return command(dialog, wParam, HIWORD(lParam));
        case WM_PAINT:
            paintPreviewPane();
            return FALSE;
        case WM_SYSCOLORCHANGE:
            Ctl3dColorChange();
            return FALSE;
        default:
            // The help key's request (F1); Help itself is still to come.
            return app.helpRequestMessage != 0 && message == app.helpRequestMessage ? TRUE : FALSE;
    }
}

void takeOverDialogSettings() {
    takeOverOptions();
    takeOverCurrentDirectory();
    takeOverSelection();
}

void requestPreviewRedraw() {
    PostMessage(configDialog.dialog, WM_PAINT, 0, 0);
}
