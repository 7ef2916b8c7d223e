// The "combobox" window class: drop-down lists (CBS_DROPDOWNLIST), whose
// items live in a hidden list box popup shown below the box when opened.
#pragma once

#include "platform/types.h"

namespace user {

constexpr char comboBoxClassName[] = "combobox";

LRESULT comboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
void clearComboBoxes();
// The drop-down of combo was clicked on item index.
void comboDropDownChose(HWND combo, int index);
// The drop-down's window, for tests; 0 for any other window.
HWND comboDropDownOf(HWND combo);

}  // namespace user
