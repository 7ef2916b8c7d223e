/*
 * Checks windows and their classes from registration to destruction: creation records, styles,
 * coordinates, text, extra bytes, subclassing and the order of destruction. Most tests make
 * windows through the shared helpers and watch them through a handler, where nullopt passes a
 * message on to the usual handling. Injected faults make chosen calls fail, and the live counts of
 * windows and procedure instances then show whether anything was left behind.
 */
#include <cstring>
#include <string>

#include "platform/faults.h"
#include "platform/user/user_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class WindowTest : public UserTest {};

// Numbers from WM_USER up are free for a program's own use, so no system message can set off the
// probe.
constexpr UINT kProbe = WM_USER + 50;

// outerProc is a plain function and can capture nothing, so what it needs lives at namespace
// scope. This must hold the old procedure before outerProc is installed, since the first message
// is passed to it.
WNDPROC previousProc = nullptr;
// Outlives a single test, so it is cleared before use.
std::vector<std::string> chainLog;

LRESULT outerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        chainLog.push_back("outer");
        if (wParam == 1) {
            return 11;  // taken here, the inner procedure never sees it
        }
    }
    return CallWindowProc(previousProc, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingPutsAProcedureInFrontThatPassesOnThroughCallWindowProc) {
    chainLog.clear();
    setHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kProbe) {
            chainLog.push_back("inner");
            return 22;
        }
        return std::nullopt;
    });
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    previousProc = reinterpret_cast<WNDPROC>(GetWindowLong(window, GWL_WNDPROC));
    EXPECT_EQ(previousProc, &testWindowProc);
    EXPECT_EQ(SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&outerProc)),
              reinterpret_cast<LONG_PTR>(&testWindowProc));

    EXPECT_EQ(SendMessage(window, kProbe, 0, 0), 22);
    EXPECT_EQ(SendMessage(window, kProbe, 1, 0), 11);
    // The first probe passes through both procedures and returns 22; the second, with wParam 1,
    // stops at the outer one and returns 11. Hence outer, inner, outer.
    EXPECT_EQ(chainLog, (std::vector<std::string>{"outer", "inner", "outer"}));

    SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    chainLog.clear();
    // With wParam 1 the outer procedure would have kept this message, so a lone "inner" proves
    // that it is out of the chain.
    SendMessage(window, kProbe, 1, 0);
    EXPECT_EQ(chainLog, (std::vector<std::string>{"inner"}));
}

TEST_F(WindowTest, CreationSendsCreateWithItsRecordAndTheWindowsFieldsReadBack) {
    const HINSTANCE instance(std::uint16_t{7});
    int marker = 0;
    CREATESTRUCT seen{};
    setHandler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            // The record is copied because the pointer in lParam is good only while WM_CREATE is
            // handled.
            seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
        }
        return std::nullopt;
    });
    const HWND parent = CreateWindowEx(WS_EX_TOPMOST, kTestClass, "Title", WS_POPUP | WS_VISIBLE, 5,
                                       6, 70, 80, HWND(), HMENU(), instance, &marker);
    ASSERT_TRUE(parent);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
    EXPECT_TRUE(seen.style & WS_VISIBLE);  // the style as asked for

    const HWND child = CreateWindow(kTestClass, nullptr, WS_CHILD | WS_BORDER | WS_VSCROLL, 1, 2,
                                    40, 30, parent, controlIdMenu(42), instance, nullptr);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    // A window handle's value fits in a word, so the parent can be read back this way.
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), parent.value());
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), 7);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_CHILD);
    // The parent is visible, but the child was created without WS_VISIBLE.
    EXPECT_FALSE(IsWindowVisible(child));

    RECT client;
    GetClientRect(child, &client);  // a one-pixel border and the scroll bar's width
    EXPECT_EQ(client.right, 40 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 28);
    POINT point{0, 0};
    ClientToScreen(child, &point);
    // The parent's position, the child's position in it and the child's one-pixel border add up: 5
    // + 1 + 1 across and 6 + 2 + 1 down.
    EXPECT_EQ(point.x, 5 + 1 + 1);
    EXPECT_EQ(point.y, 6 + 2 + 1);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 0);

    // Room for two characters and the terminator; the returned count leaves the terminator out.
    char text[3];
    EXPECT_EQ(GetWindowText(parent, text, sizeof text), 2);  // bounded
    EXPECT_STREQ(text, "Ti");
    SetWindowText(parent, "Another");
    EXPECT_EQ(GetWindowTextLength(parent), 7);
}

TEST_F(WindowTest, DestroyingSendsDestroyToTheParentBeforeItsChildrenAndOwnedWindowsGoFirst) {
    const HWND parent = makeTestWindow({0, 0, 100, 100});
    const HWND child = makeTestWindow({0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 0, parent, 1);
    const HWND grandchild = makeTestWindow({0, 0, 5, 5}, WS_CHILD | WS_VISIBLE, 0, child, 2);
    // A popup given a parent is owned by it rather than being its child, yet GetParent still
    // returns the owner.
    const HWND owned = makeTestWindow({0, 0, 10, 10}, WS_POPUP, 0, parent);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(user::liveWindows(), 4);
    bool childAliveDuringParentsDestroy = false;
    setHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY && window == parent) {
            // Asked during the parent's own WM_DESTROY, when its children must still exist so that
            // a handler can use them.
            childAliveDuringParentsDestroy = IsWindow(child);
        }
        return std::nullopt;
    });
    messageLog().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<HWND> order;
    for (const Logged& entry : logOf(WM_DESTROY)) {
        order.push_back(entry.window);
    }
    // The owned window goes before its owner's WM_DESTROY; after that the message goes down the
    // tree, from parent to child to grandchild.
    EXPECT_EQ(order, (std::vector<HWND>{owned, parent, child, grandchild}));
    EXPECT_TRUE(childAliveDuringParentsDestroy);
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, ACreateThatFailsLeavesNoWindow) {
    setHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // An answer of -1 to WM_CREATE cancels the creation, so the caller gets a null handle and
        // the half-made window must be gone.
        return message == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    });
    EXPECT_FALSE(makeTestWindow({0, 0, 10, 10}));
    EXPECT_EQ(user::liveWindows(), 0);
}

TEST_F(WindowTest, ClassesAndWindowsAreRefusedWhenIncompleteDuplicateOrFaulted) {
    EXPECT_EQ(registerTestClass(), 0);                           // already there
    EXPECT_EQ(registerTestClass(HBRUSH(), 0, "testwindow"), 0);  // names ignore case
    // Zeroed, so the class has a name but no window procedure.
    WNDCLASS noProcedure{};
    noProcedure.lpszClassName = "NoProcedure";
    EXPECT_EQ(RegisterClass(&noProcedure), 0);
    EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(),
                              nullptr));
    EXPECT_FALSE(makeTestWindow({0, 0, 1, 1}, WS_CHILD));  // a child needs its parent

    // The number is how many calls still succeed before one fails. With 0 the next registration
    // fails although its name is new; with 1 the first window below is made and the second
    // refused.
    platform::failAfter(platform::Fault::RegisterClass, 0);
    EXPECT_EQ(registerTestClass(HBRUSH(), 0, "Other"), 0);
    platform::failAfter(platform::Fault::CreateWindow, 1);
    EXPECT_TRUE(makeTestWindow({0, 0, 1, 1}));
    EXPECT_FALSE(makeTestWindow({0, 0, 1, 1}));
    EXPECT_EQ(user::liveWindows(), 1);
}

TEST_F(WindowTest, SizesAreHeldWithinBounds) {
    // The edges ask for a width of 30100, which is cut to 4096, while the position is kept.
    const HWND window = makeTestWindow({-100, -100, 30000, 30000});
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, -100);
    EXPECT_EQ(rect.right - rect.left, 4096);
    // A negative size becomes 0 and one that is too large becomes 4096.
    MoveWindow(window, 0, 0, -5, 100000, TRUE);
    GetClientRect(window, &rect);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 4096);
}

TEST_F(WindowTest, ProcedureInstancesAreCountedAndCanBeMadeToFail) {
    const FARPROC procedure = reinterpret_cast<FARPROC>(&outerProc);
    const FARPROC instance = MakeProcInstance(procedure, HINSTANCE());
    EXPECT_EQ(instance, procedure);
    // Each call counts, even for the same procedure, so two calls need two frees.
    MakeProcInstance(procedure, HINSTANCE());
    EXPECT_EQ(user::liveProcInstances(), 2);
    FreeProcInstance(instance);
    FreeProcInstance(instance);
    FreeProcInstance(instance);  // one too many: ignored
    EXPECT_EQ(user::liveProcInstances(), 0);
    platform::failAfter(platform::Fault::MakeProcInstance, 0);
    EXPECT_EQ(MakeProcInstance(procedure, HINSTANCE()), nullptr);
    EXPECT_EQ(user::liveProcInstances(), 0);
}

TEST_F(WindowTest, ExtraBytesHoldWordsAndLongsWithinTheClassSize) {
    WNDCLASS extra{};
    extra.lpfnWndProc = testWindowProc;
    // Offsets 0 to 5 exist: the word at 0 and the long at 2 fill them without overlapping.
    extra.cbWndExtra = 6;
    extra.lpszClassName = "Extra";
    ASSERT_NE(RegisterClass(&extra), 0);
    const HWND window =
        CreateWindow("Extra", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    EXPECT_EQ(SetWindowLong(window, 2, -5), 0);
    EXPECT_EQ(GetWindowLong(window, 2), -5);
    // -5 is 0xFFFFFFFB as a long, and its low word comes first in memory.
    EXPECT_EQ(GetWindowWord(window, 2), 0xFFFB);
    SetWindowWord(window, 0, 0x1234);
    EXPECT_EQ(GetWindowWord(window, 0), 0x1234);
    // A long at 4 needs bytes 4 to 7, so the call is refused. The bytes there are not zero, so the
    // 0 returned is no old value.
    EXPECT_EQ(SetWindowLong(window, 4, 1), 0);  // would reach past the six bytes
    EXPECT_EQ(GetWindowLong(window, 4), 0);
    EXPECT_EQ(GetWindowWord(window, 6), 0);
}

}  // namespace
}  // namespace user_test
