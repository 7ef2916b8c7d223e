/*
 * Checks that the installed filter turns F1, pressed in any window of a dialog, into one
 * registered message for the dialog's top-level window. DialogLike builds a three-level window
 * tree on a headless platform and installs the filter. The tests hand a made-up key message
 * straight to CallMsgFilter, so no modal loop has to run. They then judge the filter by its return
 * value and by the request that helpRequestTarget takes from the queue.
 */
#include "shell/help_key_filter.h"

#include <gtest/gtest.h>

#include "platform/user/user_state.h"
#include "shell/app_globals.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"

namespace {

using testing_support::HeadlessPlatform;

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A popup holding a child that holds a grandchild, as a dialog holds a group
// of controls, with the filter installed.
struct DialogLike {
    HeadlessPlatform platform;
    HWND popup;
    HWND child;
    HWND grandchild;

    DialogLike() {
        testing_support::resetProgram();
        app.appInstance = HINSTANCE(1);
        // Set before a test peeks for the request: with the number still 0, the range given to
        // PeekMessage would be 0 to 0, which means every message.
        app.helpRequestMessage = RegisterWindowMessage("ScreenSaver.Vantelle");
        WNDCLASS plain{};
        plain.lpfnWndProc = plainProc;
        plain.hInstance = app.appInstance;
        plain.lpszClassName = "plain";
        RegisterClass(&plain);
        popup = CreateWindow("plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU(),
                             app.appInstance, nullptr);
        child = CreateWindow("plain", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, popup,
                             controlIdMenu(1), app.appInstance, nullptr);
        grandchild = CreateWindow("plain", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, child,
                                  controlIdMenu(2), app.appInstance, nullptr);
        installHelpKeyFilter(app.appInstance);
    }
    // In the removal test this is the second removal, so removeHelpKeyFilter has to accept that
    // nothing is installed.
    ~DialogLike() { removeHelpKeyFilter(); }

    // The help request waiting in the queue, and for which window.
    HWND helpRequestTarget() {
        MSG msg{};
        // PM_REMOVE takes the request away, so each pass of a loop sees only the one its own key
        // made.
        if (!PeekMessage(&msg, HWND(), app.helpRequestMessage, app.helpRequestMessage, PM_REMOVE)) {
            return HWND();
        }
        return msg.hwnd;
    }
};

MSG keyDownFor(HWND window, int key) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(key);
    return msg;
}

TEST(HelpKeyFilter, F1InADialogGoesToItsTopLevelWindow) {
    DialogLike dialog;
    for (const HWND focus : {dialog.grandchild, dialog.child, dialog.popup}) {
        MSG msg = keyDownFor(focus, VK_F1);
        EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
        EXPECT_EQ(dialog.helpRequestTarget(), dialog.popup);
    }
}

TEST(HelpKeyFilter, OtherKeysAndOtherLoopsAreLeftAlone) {
    DialogLike dialog;
    // The first two rows keep the dialog loop and change the key; the last two keep F1 and change
    // the loop.
    const struct {
        int key;
        int code;
    } cases[] = {
        {VK_F2, MSGF_DIALOGBOX},
        {VK_RETURN, MSGF_DIALOGBOX},
        {VK_F1, MSGF_MESSAGEBOX},
        {VK_F1, MSGF_MENU},
    };
    for (const auto& c : cases) {
        MSG msg = keyDownFor(dialog.child, c.key);
        EXPECT_FALSE(CallMsgFilter(&msg, c.code)) << c.key << " in " << c.code;
        EXPECT_FALSE(dialog.helpRequestTarget());
    }
}

TEST(HelpKeyFilter, RemovalLeavesNoHookOrInstance) {
    DialogLike dialog;
    EXPECT_EQ(user::liveHooks(), 1);
    removeHelpKeyFilter();
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_EQ(user::liveProcInstances(), 0);
    // The same call that is answered TRUE with the filter in place.
    MSG msg = keyDownFor(dialog.child, VK_F1);
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
}

}  // namespace
