/*
 * Centres a dialog by its outer window rectangle, title bar and borders included, using the
 * primary screen's size.
 */
#include "config/centre_dialog.h"

void centreDialog(HWND dialog) {
    RECT window{};
    GetWindowRect(dialog, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(dialog, HWND(), (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
