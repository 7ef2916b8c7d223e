/*
 * Runs the configuration dialog: ConfigDialog receives the messages, openDialog reads the settings
 * and fills the controls, and command hands each click or list change to the code that owns the
 * control. The parts share two objects, settings for the stored options and configDialog for the
 * handles and the previewed file. Some controls change settings at once; the remaining lists and
 * boxes are read by takeOverDialogSettings, which OK and Demonstration run before saving. No
 * handle in configDialog is usable before fetchControls.
 */
#include "config/config_dialog.h"

#include "config/centre_dialog.h"
#include "config/collections.h"
#include "config/config_help.h"
#include "config/config_state.h"
#include "config/configuration_save.h"
#include "config/control_ids.h"
#include "config/credits_dialog.h"
#include "config/demonstration.h"
#include "config/directory_list_keys.h"
#include "config/image_lists.h"
#include "config/new_collection_dialog.h"
#include "config/option_controls.h"
#include "config/preview_pane.h"
#include "config/wallpaper.h"
#include "resources/dialog_templates.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/modal_dialog.h"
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
    // The state outlives the dialog, so a key thunk or preview name from the last run would
    // otherwise be taken for this one's.
    configDialog.reset();
    // Listing a drive without a disk fails quietly.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    centreDialog(dialog);
    loadStrings();
    if (readSettings() < 0) {
        // Its defaults would stand for nothing the file holds; OK would
        // write them over it.
        reportReadFailure(dialog, programStrings.profileFileName, settings.readError);
        // Ending inside WM_INITDIALOG closes the dialog before it is shown; the caller gets 0, as
        // after Cancel.
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Handles come first, since the filling below sends to them. openImageLists then settles
    // imageDirectory, for which openCollections may have to make a collection.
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
    // The settings keep these values even when the save fails; the next OK reads the controls
    // again.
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

void focusOk(HWND dialog) {
    // With TRUE the dialog manager takes wParam as a window handle and moves the default-button
    // frame along with the focus, which SetFocus alone would not do.
    SendMessage(dialog, WM_NEXTDLGCTL, configDialog.okButton.value(), TRUE);
}

BOOL setPassword(HWND dialog) {
    // A dialog that never ran counts as -1, so it and a negative result both answer FALSE; 0 or
    // more moves the focus on to OK.
    if (runModalDialog(app.appInstance, dialogChangePassword, dialog, DLGCHANGEPASSWORD)
            .value_or(-1) < 0) {
        return FALSE;
    }
    focusOk(dialog);
    return TRUE;
}

BOOL showCredits(HWND dialog) {
    if (!runCreditsDialog(dialog)) {
        return FALSE;
    }
    focusOk(dialog);
    return TRUE;
}

BOOL applyWallpaperCommand() {
    applyWallpaper();
    return TRUE;
}

// The pane paints itself white at once; the frame and the picture of
// previewFile go over that.
void paintPreviewPane() {
    InvalidateRect(configDialog.previewPane, nullptr, TRUE);
    UpdateWindow(configDialog.previewPane);
    drawPreview(configDialog.previewPane, configDialog.previewFile);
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
        case helpButtonId:
            return showConfigHelp(dialog);
        case creditsButtonId:
            return showCredits(dialog);
        case wallpaperButtonId:
            return applyWallpaperCommand();
        case demonstrationButtonId:
            return startDemonstration(dialog);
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
            // The id is the whole of wParam and the notification code the high word of lParam;
            // directoryListKeyProc packs its own message the same way.
            return command(dialog, wParam, HIWORD(lParam));
        case WM_PAINT:
            paintPreviewPane();
            // FALSE leaves the message to the default dialog handling, which validates the window;
            // left invalid, it would be sent WM_PAINT again and again.
            return FALSE;
        case WM_SYSCOLORCHANGE:
            Ctl3dColorChange();
            return FALSE;
        // The help message's number is a variable and cannot be a case label. The test for 0 keeps
        // WM_NULL from opening Help.
        default:
            // The help key's request (F1).
            if (app.helpRequestMessage != 0 && message == app.helpRequestMessage) {
                return showConfigHelp(dialog);
            }
            return FALSE;
    }
}

void takeOverDialogSettings() {
    // Options go first because takeOverSelection looks at the imageDisplay they store.
    takeOverOptions();
    takeOverCurrentDirectory();
    takeOverSelection();
}

void requestPreviewRedraw() {
    // Posted rather than sent, so the caller's notification finishes before the pane is drawn.
    PostMessage(configDialog.dialog, WM_PAINT, 0, 0);
}
