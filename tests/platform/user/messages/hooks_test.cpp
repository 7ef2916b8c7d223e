/*
 * Checks how message filters are installed, chained and removed, and what CallMsgFilter then
 * returns. Each filter logs its call and hands what it does not take to DefHookProc with the
 * pointer SetWindowsHook gave it, so the newest filter runs first and the older one sees only what
 * was passed on. The log and both pointers are shared, so a test that runs the filters has to
 * clear and set them first.
 */
#include "platform/user/user_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class HooksTest : public UserTest {};

struct FilterCall {
    char filter;
    int code;
    UINT message;
};

std::vector<FilterCall> calls;
// Each holds the filter that was installed before its own, or null at the end of the chain.
// DefHookProc is given the address of the variable and not its value.
HOOKPROC firstNext = nullptr;
HOOKPROC secondNext = nullptr;

LRESULT firstFilter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    calls.push_back({'1', code, msg->message});
    return DefHookProc(code, wParam, lParam, &firstNext);
}

// Takes F1 in dialog boxes, passes the rest on.
LRESULT secondFilter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    calls.push_back({'2', code, msg->message});
    if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        return 1;
    }
    return DefHookProc(code, wParam, lParam, &secondNext);
}

TEST_F(HooksTest, FiltersChainThroughDefHookProcAndSeeTheLoopsKind) {
    calls.clear();
    firstNext = SetWindowsHook(WH_MSGFILTER, firstFilter);
    EXPECT_EQ(firstNext, nullptr);
    secondNext = SetWindowsHook(WH_MSGFILTER, secondFilter);
    EXPECT_EQ(secondNext, &firstFilter);
    EXPECT_EQ(user::liveHooks(), 2);

    MSG f1{HWND(), WM_KEYDOWN, VK_F1, 0, 0, POINT{}};
    EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
    MSG other{HWND(), WM_CHAR, 'a', 0, 0, POINT{}};
    EXPECT_FALSE(CallMsgFilter(&other, MSGF_MESSAGEBOX));
    // secondFilter takes F1, so firstFilter is not called for it, while the character passes
    // through both: '2' for F1, then '2' and '1' for the 'a'.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].filter, '2');
    EXPECT_EQ(calls[1].filter, '2');
    EXPECT_EQ(calls[1].code, MSGF_MESSAGEBOX);
    EXPECT_EQ(calls[2].filter, '1');
    EXPECT_EQ(calls[2].message, WM_CHAR);

    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, secondFilter));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, secondFilter));
    calls.clear();
    // With secondFilter gone, nothing takes F1 ahead of firstFilter any more.
    CallMsgFilter(&f1, MSGF_DIALOGBOX);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].filter, '1');
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, firstFilter));
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_FALSE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
}

TEST_F(HooksTest, OnlyTheMessageFilterHookIsKept) {
    EXPECT_EQ(SetWindowsHook(3, firstFilter), nullptr);
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, nullptr), nullptr);
    // A refused hook returns null, just as a first successful one does, so this count is what
    // shows that nothing was installed.
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_EQ(DefHookProc(0, 0, 0, nullptr), 0);
}

}  // namespace
}  // namespace user_test
