// The "listbox" window class.
#pragma once

#include "platform/user/controls/listbox_data.h"

namespace user {

constexpr char listBoxClassName[] = "listbox";

LRESULT listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The data of a list box window; null for any other window.
ListBoxData* listBoxData(HWND window);
// Adds the entries of an LB_DIR listing; the index of the last one added,
// or LB_ERR when none was.
LRESULT addDirectoryListing(ListBoxData& list, UINT attributes, LPCSTR pattern);
void clearListBoxes();

}  // namespace user
