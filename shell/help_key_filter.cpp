/*
 * Turns F1 in a dialog box into a posted app.helpRequestMessage by means of a message-filter hook.
 * Installing keeps the procedure instance and the previous hook in helpKeyFilterState; the filter
 * passes other dialog input on through that hook, and removal needs the same instance to unhook.
 * The message has to be registered before the filter sees an F1.
 */
#include "shell/help_key_filter.h"

#include "shell/app_globals.h"

HelpKeyFilter helpKeyFilterState;

void HelpKeyFilter::reset() {
    *this = HelpKeyFilter{};
}

namespace {

// The first window up the parent chain without WS_CHILD; the last child
// reached when a parent lookup yields nothing.
HWND topLevelOf(HWND window) {
    // The key message names the control with the focus, such as an edit field, so the walk climbs
    // from there to its dialog.
    while (GetWindowLong(window, GWL_STYLE) & WS_CHILD) {
        const HWND parent(GetWindowWord(window, GWW_HWNDPARENT));
        if (!parent) {
            break;
        }
        window = parent;
    }
    return window;
}

}  // namespace

LRESULT helpKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code > MSGF_DIALOGBOX) {
        return 0;
    }
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg != nullptr && msg->message == WM_KEYDOWN &&
        msg->wParam == VK_F1) {
        PostMessage(topLevelOf(msg->hwnd), app.helpRequestMessage, 0, 0);
        return 1;
    }
    return DefHookProc(code, wParam, lParam, &helpKeyFilterState.previousFilterHook);
}

void installHelpKeyFilter(HINSTANCE instance) {
    helpKeyFilterState.thunk = MakeProcInstance(reinterpret_cast<FARPROC>(helpKeyFilter), instance);
    if (helpKeyFilterState.thunk != nullptr) {
        helpKeyFilterState.previousFilterHook =
            SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(helpKeyFilterState.thunk));
    }
}

void removeHelpKeyFilter() {
    if (helpKeyFilterState.thunk == nullptr) {
        return;
    }
    UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(helpKeyFilterState.thunk));
    FreeProcInstance(helpKeyFilterState.thunk);
    // Cleared so that a second removal returns at the top.
    helpKeyFilterState.thunk = nullptr;
}
