// A small program of the platform layer, run by the backend tests: a window
// whose timer moves a red square, over a blue background with a green bar
// and a white text. Any key ends it with exit code 0.
#include "backends/host/host.h"
#include "platform/win.h"

#include "tests/backends/example/example_layout.h"

namespace {

// Counts timer ticks, not paints, so a repaint between two ticks draws the square in the same
// place.
int frame = 0;
// The brushes are made before the window class is registered, since the class and the first paint
// use them, and deleted once the message loop has ended.
HBRUSH backgroundBrush;
HBRUSH barBrush;
HBRUSH squareBrush;

// PatBlt with PATCOPY paints with whatever brush the device context holds, so the brush is
// selected for the one call and the earlier one put back. No brush of ours is then still selected
// when it is deleted.
void fill(HDC dc, HBRUSH brush, int x, int y, int width, int height) {
    const HGDIOBJ previous = SelectObject(dc, brush);
    PatBlt(dc, x, y, width, height, PATCOPY);
    SelectObject(dc, previous);
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    // Covers the whole client area first, which wipes the square's last position; bar, square and
    // text go on top.
    fill(dc, backgroundBrush, 0, 0, width, height);
    fill(dc, barBrush, 0, height - example::kBarHeight, width, example::kBarHeight);
    fill(dc, squareBrush, example::squareLeft(frame, width), example::kSquareTop,
         example::kSquareSize, example::kSquareSize);
    // Without this the text's cells would be filled with the context's background colour instead
    // of showing the blue.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, example::kTextColour);
    TextOut(dc, example::kTextLeft, example::kTextTop, example::kText, lstrlen(example::kText));
    EndPaint(window, &ps);
}

LRESULT exampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetTimer(window, 1, 50, nullptr);
            return 0;
        case WM_TIMER:
            ++frame;
            // FALSE asks for no erasing, as paint covers the whole client area itself.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_KEYDOWN:
            // Leads to WM_DESTROY, whose PostQuitMessage(0) makes GetMessage return 0 and ends the
            // loop.
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, 1);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

int exampleMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    // Comes before any brush or window is made, so there is nothing to release.
    if (previous)
        return example::kExitWhenAnotherSaverRuns;
    backgroundBrush = CreateSolidBrush(example::kBackgroundColour);
    barBrush = CreateSolidBrush(example::kBarColour);
    squareBrush = CreateSolidBrush(example::kSquareColour);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = exampleProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = backgroundBrush;
    windowClass.lpszClassName = "BackendExample";
    if (!RegisterClass(&windowClass))
        return 3;
    const HWND window = CreateWindow("BackendExample", "Example", WS_POPUP | WS_VISIBLE, 0, 0,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                     HWND(), HMENU(), instance, nullptr);
    if (!window)
        return 3;
    ShowWindow(window, show);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DeleteObject(backgroundBrush);
    DeleteObject(barBrush);
    DeleteObject(squareBrush);
    // After WM_QUIT, wParam holds the value given to PostQuitMessage, here 0.
    return msg.wParam;
}

}  // namespace

int main(int argc, char** argv) {
    return host::run(argc, argv, exampleMain);
}
