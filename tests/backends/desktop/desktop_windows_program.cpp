// A program run by the backend tests with "/c": a captioned window with a
// focused list box; when the list's selection reaches its second item, a
// captioned sub-window owned by it opens, and Escape there ends the run
// with kExitBase plus the list's selection.
#include <initializer_list>

#include "backends/host/host.h"
#include "platform/win.h"
#include "tests/backends/desktop/desktop_layout.h"

namespace {

HWND mainWindow;
HWND list;

LRESULT subProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        const int selection = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        DestroyWindow(window);
        PostQuitMessage(desktop::kExitBase + selection);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void openSubWindow(HINSTANCE instance) {
    const HWND sub = CreateWindow("DesktopSub", desktop::kSubTitle,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 70, 90, 150, 80,
                                  mainWindow, HMENU(), instance, nullptr);
    SetFocus(sub);
}

LRESULT mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(lParam) == LBN_SELCHANGE &&
        SendMessage(list, LB_GETCURSEL, 0, 0) == 1) {
        openSubWindow(HINSTANCE(GetWindowWord(window, GWW_HINSTANCE)));
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool registerClass(LPCSTR name, WNDPROC procedure, HINSTANCE instance, HBRUSH background) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClass(&windowClass) != 0;
}

int programMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!registerClass("DesktopMain", mainProc, instance, CreateSolidBrush(desktop::kMainColour)) ||
        !registerClass("DesktopSub", subProc, instance, CreateSolidBrush(RGB(255, 255, 255)))) {
        return 3;
    }
    mainWindow = CreateWindow("DesktopMain", desktop::kMainTitle,
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, desktop::kMainLeft,
                              desktop::kMainTop, desktop::kMainWidth, desktop::kMainHeight, HWND(),
                              HMENU(), instance, nullptr);
    list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 10, 100,
                        82, mainWindow, controlIdMenu(211), instance, nullptr);
    if (!mainWindow || !list)
        return 3;
    for (const char* item : {"one", "two", "three", "four"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SetFocus(list);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    return host::run(argc, argv, programMain);
}
