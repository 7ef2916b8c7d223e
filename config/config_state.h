// What the configuration dialog keeps while it is open, besides the settings.
#pragma once

#include <cstdint>

#include "platform/win.h"

constexpr int previewFileSize = 32;

struct ConfigDialogState {
    HWND dialog;
    // The controls the dialog addresses.
    HWND okButton;
    HWND collectionList;
    HWND pauseList;
    HWND effectList;
    HWND changeList;
    HWND displayList;
    HWND delayList;
    HWND nameCollectionButton;
    HWND setPasswordButton;
    HWND fileList;
    HWND directoryList;
    HWND previewPane;
    HWND timeCheckBox;
    std::int16_t activationDelayIndex;  // 0 to 8: pause rows 9 to 17
    char previewFile[previewFileSize];  // the file the preview pane shows; empty for none
    // 0 while list 202 holds a selection newer than the settings' selection.
    std::int16_t selectionCaptured;
    // The directory list's own procedure while directoryListKeyProc stands
    // in front of it, and that procedure's instance; both null otherwise.
    WNDPROC savedDirectoryListProc;
    FARPROC directoryListKeyThunk;

    void reset();
};

extern ConfigDialogState configDialog;
