/*
 * Keeps the directory list, the file list and the preview name in step with the settings as the
 * user walks directories. A chosen entry runs through showDirectory, which settles imageDirectory,
 * then fillFileList, which lists that directory, and then captureImageList, whose result supplies
 * the first preview. A selection made in the file list counts as newer than the stored one while
 * selectionCaptured is 0, so it is captured before the list is refilled or the display mode
 * changes. The functions rely on the process's current directory, which DlgDirList changes.
 */
#include "config/image_lists.h"

#include "config/collections.h"
#include "config/config_dialog.h"
#include "config/config_state.h"
#include "config/control_ids.h"
#include "config/directory_list_keys.h"
#include "engine/image_list.h"
#include "settings/ascii_case.h"
#include "settings/settings_store.h"

namespace {

constexpr UINT locationAttributes = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;

void enableNameCollection(bool enable) {
    EnableWindow(configDialog.nameCollectionButton, enable ? TRUE : FALSE);
}

// The selection in list 202 is newer than the settings' one until captured.
void captureSelectionIfChanged() {
    if (settings.imageDisplay == 1 && configDialog.selectionCaptured == 0) {
        captureSelection(configDialog.fileList);
    }
}

void deselectAllFiles() {
    // The index 0xFFFF, -1 as a 16-bit value, makes LB_SETSEL act on every row.
    SendMessage(configDialog.fileList, LB_SETSEL, FALSE, MAKELPARAM(0xFFFF, 0));
}

// Double-click or Enter on an entry of 211: into that directory or drive.
BOOL openChosenEntry() {
    // The old directory's selection must be taken while its files are still listed. Setting the
    // flag to 1 afterwards keeps the new directory's rows from being captured before the user
    // changes something there.
    captureSelectionIfChanged();
    configDialog.selectionCaptured = 1;
    char fragment[pathSize];
    // Answers nonzero for a directory or drive and strips the list's brackets: "[sub]" becomes
    // "sub\" and "[-c-]" becomes "c:".
    if (!DlgDirSelect(configDialog.dialog, fragment, directoryListId)) {
        return TRUE;
    }
    showDirectory(fragment);
    fillFileList(PatternOrder::PicFirst);
    // Emptied first, so that a directory without pictures does not go on previewing a file of the
    // last one.
    configDialog.previewFile[0] = '\0';
    markSelection(configDialog.fileList);
    captureImageList(configDialog.fileList);
    enableNameCollection(imageFiles.imageCount > 0);
    if (imageFiles.imageCount > 0) {
        previewFirstImage();
    }
    // The pane shows the new picture at the dialog's next paint.
    findCollectionOfDirectory();
    return TRUE;
}

}  // namespace

bool showDirectory(LPCSTR path) {
    // DlgDirList rewrites the path it is given.
    char copy[pathSize];
    copyText(copy, path);
    const bool listed = DlgDirList(configDialog.dialog, copy, directoryListId, shownDirectoryId,
                                   locationAttributes);
    takeOverCurrentDirectory();
    return listed;
}

void fillFileList(PatternOrder order) {
    static constexpr LPCSTR picFirst[] = {"*.pic", "*.jpg", "*.imj", "*.bmp"};
    static constexpr LPCSTR bmpFirst[] = {"*.bmp", "*.pic", "*.jpg", "*.imj"};
    // A pattern refused as too long for its directory lists nothing: the
    // list must not keep the files of the directory before.
    SendMessage(configDialog.fileList, LB_RESETCONTENT, 0, 0);
    // The first pattern with a match ends the search: with PicFirst, 3 *.jpg and 5 *.bmp files
    // give a list of the 3, and *.bmp is not tried. When none matches, the list stays empty and
    // the count is 0.
    for (LPCSTR pattern : order == PatternOrder::PicFirst ? picFirst : bmpFirst) {
        char path[pathSize];
        copyText(path, joinPath(settings.imageDirectory, pattern));
        // An empty path would list every file of the current directory.
        if (path[0] != '\0' &&
            DlgDirList(configDialog.dialog, path, fileListId, 0, DDL_READWRITE) &&
            SendMessage(configDialog.fileList, LB_GETCOUNT, 0, 0) > 0) {
            break;
        }
    }
    const LRESULT count = SendMessage(configDialog.fileList, LB_GETCOUNT, 0, 0);
    // The list box may hold more rows than the image list has room for; only the first maxImages
    // count as images.
    imageFiles.imageCount = static_cast<std::int16_t>(count > maxImages ? maxImages : count);
}

void openImageLists() {
    // The failed call has already put the current directory into imageDirectory, but lists 211 and
    // 210 still need filling, which the second call does.
    if (!showDirectory(settings.imageDirectory)) {
        showDirectory("");
    }
    fillFileList(PatternOrder::PicFirst);
    captureImageList(configDialog.fileList);
    if (settings.imageDisplay == 1) {
        markSelection(configDialog.fileList);
    }
    if (imageFiles.imageCount == 0) {
        configDialog.previewFile[0] = '\0';
        enableNameCollection(false);
        return;
    }
    // In "Selection" the first selected file is previewed; without a selection, or in another
    // mode, it is the first listed one.
    if (settings.imageDisplay == 1 && settings.numberOfSelections > 0) {
        copyText(configDialog.previewFile, settings.selections[0]);
    } else {
        copyText(configDialog.previewFile, imageFiles.ImageList[0]);
    }
    enableNameCollection(true);
}

void takeOverCurrentDirectory() {
    char current[pathSize];
    // When the current directory cannot be read, imageDirectory keeps its path and is only put in
    // lower case.
    if (_getcwd(current, sizeof current) != nullptr) {
        copyText(settings.imageDirectory, current);
    }
    lowerAsciiLetters(settings.imageDirectory);
}

void takeOverSelection() {
    if (settings.imageDisplay == 1) {
        captureSelection(configDialog.fileList);
    }
}

void previewFirstImage() {
    if (imageFiles.imageCount > 0) {
        copyText(configDialog.previewFile, imageFiles.ImageList[0]);
    } else {
        configDialog.previewFile[0] = '\0';
    }
}

BOOL fileListNotified(UINT code) {
    if (code != LBN_SELCHANGE) {
        return FALSE;
    }
    if (settings.imageDisplay == 0) {
        deselectAllFiles();  // in "All" the list only points at a file
    } else {
        // From now on the list is newer than the settings, until the next directory or mode change
        // captures it.
        configDialog.selectionCaptured = 0;
    }
    char chosen[pathSize];
    DlgDirSelect(configDialog.dialog, chosen, fileListId);
    copyText(configDialog.previewFile, chosen);
    requestPreviewRedraw();
    return TRUE;
}

BOOL directoryListNotified(UINT code) {
    switch (code) {
        case LBN_DBLCLK:
            return openChosenEntry();
        case LBN_SETFOCUS:
            putKeysInFrontOfDirectoryList();
            // A negative answer means no row is selected; selecting the first gives Enter an entry
            // to open.
            if (SendMessage(configDialog.directoryList, LB_GETCURSEL, 0, 0) < 0) {
                SendMessage(configDialog.directoryList, LB_SETCURSEL, 0, 0);
            }
            return FALSE;
        case LBN_KILLFOCUS:
            giveDirectoryListItsKeysBack();
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL displayListNotified(UINT code) {
    if (code != CBN_SELCHANGE) {
        return TRUE;
    }
    // Must run while imageDisplay still holds the old mode. Going from 1 to 0, it captures the
    // rows before deselectAllFiles clears them; after the assignment the test for 1 would fail and
    // they would be lost.
    captureSelectionIfChanged();
    settings.imageDisplay =
        static_cast<std::int16_t>(SendMessage(configDialog.displayList, CB_GETCURSEL, 0, 0));
    if (settings.imageDisplay == 1) {
        markSelection(configDialog.fileList);
    } else {
        deselectAllFiles();
    }
    return TRUE;
}
