// The image location list (211), the image file list (202) and the Image
// Display list (214): walking drives and directories, listing the pictures
// of the shown directory and keeping the settings' image directory, image
// list and selection in step with them.
#pragma once

#include "platform/win.h"

// Which kind of picture fillFileList looks for first.
enum class PatternOrder {
    PicFirst,  // "*.pic", "*.jpg", "*.imj", "*.bmp": every listing but one
    BmpFirst,  // "*.bmp", "*.pic", "*.jpg", "*.imj": after a collection was deleted
};

// Lists the subdirectories and drives of path (relative, a drive, "..")
// into 211 and shows the directory in 210, making it current. A path that
// cannot be listed changes nothing. imageDirectory becomes the current
// directory in lower case either way. Whether the listing succeeded.
bool showDirectory(LPCSTR path);
// List 202 holds the files of the first pattern that matches any in
// imageDirectory; imageCount follows the list.
void fillFileList(PatternOrder order);
// The lists as the dialog opens, for imageDirectory or, when that cannot be
// listed, the current directory; previewFile and Name Collection follow.
void openImageLists();
// imageDirectory from the current directory, in lower case.
void takeOverCurrentDirectory();
// The settings' selection from list 202 when Image Display is "Selection".
void takeOverSelection();

// previewFile from the first listed picture, empty when there is none.
void previewFirstImage();

// WM_COMMAND notifications of lists 202, 211 and 214; the dialog's answer.
BOOL fileListNotified(UINT code);
BOOL directoryListNotified(UINT code);
BOOL displayListNotified(UINT code);
