/*
 * Holds the one message log and the one handler that all test windows share. Every message to a
 * window of these classes passes through testWindowProc, which logs it, offers it to the handler
 * and falls back to DefWindowProc. Tests then query the log by window or by message.
 */
#include "tests/platform/user/test_window.h"

#include <algorithm>

namespace user_test {

namespace {

// Both are file-wide because a window procedure is a plain function and has no test object to
// reach them through.
std::vector<Logged> log;
Handler handler;

}  // namespace

std::vector<Logged>& messageLog() {
    return log;
}

void setHandler(Handler next) {
    handler = std::move(next);
}

// UserTest also calls this in its destructor, before its platform member goes, so no message of
// that teardown can reach a handler that refers to a finished test's locals.
void clearTestWindows() {
    log.clear();
    handler = nullptr;
}

LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the handler runs, so a message whose handler opens a nested loop stands ahead
    // of those the loop dispatches.
    log.push_back(Logged{window, message, wParam, lParam});
    if (handler) {
        // Tests whether there is a result, not its value: a returned 0 still keeps the message
        // from DefWindowProc.
        if (std::optional<LRESULT> result = handler(window, message, wParam, lParam)) {
            return *result;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

ATOM registerTestClass(HBRUSH background, UINT style, LPCSTR name) {
    WNDCLASS description{};
    description.style = style;
    description.lpfnWndProc = testWindowProc;
    description.hbrBackground = background;
    description.lpszClassName = name;
    return RegisterClass(&description);
}

HWND makeTestWindow(const RECT& rect, DWORD style, DWORD exStyle, HWND parent, UINT id) {
    // The rectangle's edges become a position and a size: {100, 80, 220, 160} gives 120 x 80 at
    // (100, 80).
    return CreateWindowEx(exStyle, kTestClass, "", style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent, controlIdMenu(id),
                          HINSTANCE(), nullptr);
}

std::vector<UINT> messagesTo(HWND window, const std::vector<UINT>& wanted) {
    std::vector<UINT> result;
    // Walks the log, not the wanted list, so repeats are kept and the order is that of arrival.
    for (const Logged& entry : log) {
        if (entry.window == window &&
            std::find(wanted.begin(), wanted.end(), entry.message) != wanted.end()) {
            result.push_back(entry.message);
        }
    }
    return result;
}

std::vector<Logged> logOf(UINT message) {
    std::vector<Logged> result;
    std::copy_if(log.begin(), log.end(), std::back_inserter(result),
                 [&](const Logged& entry) { return entry.message == message; });
    return result;
}

}  // namespace user_test
