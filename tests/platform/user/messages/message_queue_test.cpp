/*
 * Checks how messages travel: sent ones run at once, posted ones wait for the loop, and paint and
 * timer messages come after those. The platform's runFor acts as the message loop; it returns true
 * when a quit message ends it, and exitCode then gives the value passed to PostQuitMessage. Other
 * tests cover peeking, calls on handles that name no window, message numbers registered by name,
 * and a loop run from inside a handler.
 */
#include <string>

#include "platform/user/user_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class MessageQueueTest : public UserTest {};

// Numbers above WM_USER are private to the window class, so the system sends none of these by
// itself and the log shows only what the test sent or posted.
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kSent = WM_USER + 3;

TEST_F(MessageQueueTest, SentMessagesRunAtOnceAndPostedOnesWaitForTheLoopInOrder) {
    // Without WS_VISIBLE the window is neither activated nor painted, so no such messages mix with
    // those of the test.
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    messageLog().clear();
    EXPECT_TRUE(PostMessage(window, kFirst, 1, 0));
    EXPECT_TRUE(PostMessage(window, kSecond, 2, 0));
    SendMessage(window, kSent, 3, 0);
    EXPECT_EQ(messagesTo(window, {kFirst, kSecond, kSent}), (std::vector<UINT>{kSent}));

    platform.runFor(0);
    EXPECT_EQ(messagesTo(window, {kFirst, kSecond, kSent}),
              (std::vector<UINT>{kSent, kFirst, kSecond}));
}

TEST_F(MessageQueueTest, QuitEndsTheLoopWithItsCodeAfterWhatWasPostedBefore) {
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    PostMessage(window, kFirst, 0, 0);
    PostQuitMessage(3);
    EXPECT_TRUE(platform.runFor(1000));
    EXPECT_EQ(platform.exitCode(), 3);
    // The loop stops as soon as it reaches the quit message, so the clock has not moved although
    // 1000 was allowed. What was posted earlier is still handled first.
    EXPECT_EQ(platform.now(), 0u);
    EXPECT_EQ(messagesTo(window, {kFirst}).size(), 1u);
}

TEST_F(MessageQueueTest, DestroyingTheWindowPostsQuitThroughItsProcedure) {
    setHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
        }
        return std::nullopt;
    });
    const HWND window = makeTestWindow({0, 0, 10, 10});
    // WM_CLOSE is left to default handling, which destroys the window. Only then does the handler
    // see WM_DESTROY and post the quit that ends the loop.
    PostMessage(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform.runFor(1000));
    EXPECT_EQ(platform.exitCode(), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(user::liveWindows(), 0);
}

TEST_F(MessageQueueTest, PostedComeBeforePaintAndPaintBeforeTimers) {
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    SetTimer(window, 1, 10, nullptr);
    platform.runFor(60);
    // Drops the ticks that came while the window was hidden, so the first entries compared belong
    // to the run below.
    messageLog().clear();
    // Shows the window without activating it, which is enough to make it need painting.
    ShowWindow(window, SW_SHOWNA);
    PostMessage(window, kFirst, 0, 0);
    platform.runFor(50);
    const std::vector<UINT> order = messagesTo(window, {kFirst, WM_PAINT, WM_TIMER});
    // More timer ticks can follow within the 50 milliseconds, so only the first three entries are
    // compared.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], kFirst);
    EXPECT_EQ(order[1], WM_PAINT);
    EXPECT_EQ(order[2], WM_TIMER);
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessage) {
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    PostMessage(window, kFirst, 7, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, kFirst);
    // The first peek left the message in the queue, so this one finds it again and takes it out;
    // the next finds nothing.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), kFirst, kFirst, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_FALSE(PeekMessage(&msg, HWND(), kFirst, kFirst, PM_REMOVE));
}

TEST_F(MessageQueueTest, StaleAndNullWindowsAreRefused) {
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    DestroyWindow(window);
    // The handle is stale from here on, and the calls have to answer with their failure value
    // instead of acting on it.
    EXPECT_FALSE(PostMessage(window, kFirst, 0, 0));
    EXPECT_EQ(SendMessage(window, kFirst, 0, 0), 0);
    EXPECT_EQ(SendMessage(HWND(), kFirst, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(ShowWindow(HWND(std::uint16_t{0x1234}), SW_SHOW));
    // Starts with values other than zero, so that a right edge of 0 proves GetClientRect wrote to
    // it.
    RECT rect{1, 2, 3, 4};
    GetClientRect(window, &rect);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE), 0);
    EXPECT_EQ(DefWindowProc(window, WM_CLOSE, 0, 0), 0);
}

TEST_F(MessageQueueTest, RegisteredMessagesShareANumberPerNameWithoutRegardToCase) {
    const UINT help = RegisterWindowMessage("ScreenSaver.Vantelle");
    // Registered messages are numbered from 0xC000 up, clear of the WM_USER range, so they cannot
    // clash with a window's private messages. 0 is left to mean failure, as for the empty and null
    // names below.
    EXPECT_GE(help, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.vantelle"), help);
    EXPECT_NE(RegisterWindowMessage("Another"), help);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
}

TEST_F(MessageQueueTest, ALoopInsideAHandlerTakesTheMessagesPostedMeanwhile) {
    bool inner = false;
    std::vector<UINT> innerSeen;
    setHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The flag lets only the first kFirst start a loop. Dispatching kSecond below enters this
        // same handler again and has to pass straight through.
        if (message == kFirst && !inner) {
            inner = true;
            PostMessage(window, kSecond, 0, 0);
            MSG msg;
            while (GetMessage(&msg, HWND(), 0, 0)) {
                innerSeen.push_back(msg.message);
                DispatchMessage(&msg);
                // No quit is posted here, so GetMessage would go on waiting if the loop did not
                // leave once kSecond has been dispatched.
                if (msg.message == kSecond) {
                    break;
                }
            }
            return 0;
        }
        return std::nullopt;
    });
    const HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    PostMessage(window, kFirst, 0, 0);
    platform.runFor(0);
    // kFirst is missing from the list because the outer loop had taken it from the queue before
    // its handler ran.
    EXPECT_EQ(innerSeen, (std::vector<UINT>{kSecond}));
}

}  // namespace
}  // namespace user_test
