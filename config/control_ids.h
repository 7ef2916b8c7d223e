// Control ids of the configuration dialog (template 2003) and of the New
// Collection dialog (template 110).
#pragma once

// The numbers must match the controls in the dialog template, where GetDlgItem and the DlgDir
// functions look them up. ConfigDialog's command also switches on many of them, so two of those
// sharing a number would not compile.
constexpr int collectionListId = 1030;
constexpr int pauseListId = 203;
constexpr int effectListId = 213;
constexpr int changeListId = 212;
constexpr int displayListId = 214;
constexpr int delayListId = 215;
constexpr int shownDirectoryId = 210;
constexpr int directoryListId = 211;
constexpr int fileListId = 202;
constexpr int audioBoxId = 1029;
constexpr int borderBoxId = 1028;
constexpr int fullScreenBoxId = 208;
constexpr int calendarBoxId = 204;
constexpr int timeBoxId = 1031;
constexpr int nameCollectionButtonId = 1027;
constexpr int wallpaperButtonId = 1024;
constexpr int helpButtonId = 201;
constexpr int creditsButtonId = 207;
constexpr int passwordBoxId = 205;
constexpr int setPasswordButtonId = 206;
constexpr int demonstrationButtonId = 1033;
constexpr int previewPaneId = 209;

// Used inside the New Collection dialog: the name is read back on OK, the location is only shown.
constexpr int collectionNameEditId = 1035;
constexpr int collectionLocationId = 1036;
