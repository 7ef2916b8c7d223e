/*
 * Runs the user module's timers on a headless platform whose clock moves as the tests run it, and
 * counts the WM_TIMER messages that arrive. Each test sets timers on a hidden popup, advances the
 * clock with runFor, and then reads the message log or counters kept by its own handler. Between
 * them they check the rounding of periods, missed ticks, nested message loops, teardown and the
 * wrap of the clock.
 */
#include "platform/faults.h"
#include "platform/user/user_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class TimerTest : public UserTest {
  protected:
    // Initialised after the UserTest base, whose constructor has by then started the platform and
    // registered the window class this call needs.
    HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);

    std::size_t ticks() { return messagesTo(window, {WM_TIMER}).size(); }
};

TEST_F(TimerTest, PeriodsAreCountedInFiftyMillisecondTicks) {
    struct Case {
        UINT period;
        std::size_t expectedInOneSecond;
    };
    // A period is rounded up to whole 50 ms ticks, with one tick as the least: 10 and 0 become 50
    // and give 20 messages a second, while 60 becomes 100 and gives 10.
    for (const Case& c : {Case{10, 20}, Case{50, 20}, Case{60, 10}, Case{1000, 1}, Case{0, 20}}) {
        SetTimer(window, 1, c.period, nullptr);
        messageLog().clear();
        platform.runFor(1000);
        EXPECT_EQ(ticks(), c.expectedInOneSecond) << "period " << c.period;
        KillTimer(window, 1);
    }
}

TEST_F(TimerTest, TheTimerCarriesItsIdAndATimerProcedureIsCalledInstead) {
    // Static because the timer procedure is a plain function pointer, so its lambda can capture
    // nothing; reset below in case the test is repeated in one process.
    static int procedureCalls = 0;
    procedureCalls = 0;
    SetTimer(window, 200, 10, nullptr);
    SetTimer(window, 7, 10, [](HWND, UINT message, UINT id, DWORD) {
        procedureCalls += message == WM_TIMER && id == 7;
    });
    platform.runFor(100);
    const auto timers = logOf(WM_TIMER);
    // Both timers fire at 50 and 100 ms, but only the one without a procedure reaches the window
    // procedure and its log; otherwise there would be four entries.
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].wParam, 200);
    EXPECT_EQ(procedureCalls, 2);
}

TEST_F(TimerTest, AHandlerThatRunsLongGetsOneTickNotAPile) {
    int calls = 0;
    setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER && ++calls == 1) {
            // The handler works for half a second of the clock.
            platform.backend().allowTimeUntil(platform.now() + 500);
            platform.backend().waitUntil(platform.now() + 500);
        }
        return std::nullopt;
    });
    SetTimer(window, 1, 10, nullptr);
    platform.runFor(50);  // the first tick: the long handler
    // The tick at 50 ms plus the 500 ms spent inside the handler.
    ASSERT_EQ(platform.now(), 550u);
    platform.runFor(0);
    EXPECT_EQ(calls, 2);  // one tick for the ten missed
    platform.runFor(100);
    // After the single catch-up tick the old pace resumes, with ticks at 600 and 650 ms.
    EXPECT_EQ(calls, 4);
}

TEST_F(TimerTest, AModalLoopInsideATimerHandlerStillGetsTicks) {
    int depth = 0;
    int innerTicks = 0;
    setHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER) {
            return std::nullopt;
        }
        // The inner loop's DispatchMessage re-enters this handler. Such ticks are only counted, so
        // no further loop is opened.
        if (depth > 0) {
            ++innerTicks;
            return 0;
        }
        ++depth;
        MSG msg;
        // The count is tested first, so the loop ends without waiting for another message. Entered
        // at 50 ms, it gets its three ticks at 100, 150 and 200 ms, just within the run.
        while (innerTicks < 3 && GetMessage(&msg, HWND(), 0, 0)) {
            DispatchMessage(&msg);
        }
        --depth;
        return 0;
    });
    SetTimer(window, 1, 10, nullptr);
    platform.runFor(200);
    EXPECT_EQ(innerTicks, 3);
    EXPECT_EQ(depth, 0);
}

TEST_F(TimerTest, KillingAndDestroyingStopTimersAndFaultsRefuseThem) {
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 1);
    EXPECT_EQ(SetTimer(window, 2, 10, nullptr), 2);
    EXPECT_EQ(user::liveTimers(), 2);
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 1));
    DestroyWindow(window);
    // Timer 2 was never killed; it went with its window.
    EXPECT_EQ(user::liveTimers(), 0);
    EXPECT_EQ(SetTimer(window, 3, 10, nullptr), 0);  // stale window

    const HWND other = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
    // A count of 0 makes the very next SetTimer fail, and the failed call must leave no timer
    // behind.
    platform::failAfter(platform::Fault::SetTimer, 0);
    EXPECT_EQ(SetTimer(other, 200, 10, nullptr), 0);
    EXPECT_EQ(user::liveTimers(), 0);
}

// The clock starts 20 seconds before its 32-bit wrap.
class WrappingClockTimerTest : public UserTest {
  protected:
    WrappingClockTimerTest() : UserTest(testing_support::kClockStartBeforeWrap) {}
    HWND window = makeTestWindow({0, 0, 10, 10}, WS_POPUP);
};

// The slow timer starts half a period late, so that one of its due times
// lies past the wrap while ticks before the wrap remain: compared directly,
// that due time would look long gone and fire on each of those ticks.
TEST_F(WrappingClockTimerTest, TimersTickOnAtTheirPaceAcrossTheWrap) {
    std::vector<DWORD> fastTicks, slowTicks;
    setHandler([&](HWND, UINT message, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER)
            (id == 1 ? fastTicks : slowTicks).push_back(GetMessageTime());
        return std::nullopt;
    });
    SetTimer(window, 1, 10, nullptr);
    EXPECT_FALSE(platform.runFor(500));
    SetTimer(window, 2, 1000, nullptr);
    EXPECT_FALSE(platform.runFor(39500));
    EXPECT_EQ(platform.now(), testing_support::kClockStartBeforeWrap + 40000);
    for (const auto* ticks : {&fastTicks, &slowTicks}) {
        const DWORD period = ticks == &fastTicks ? 50 : 1000;
        // In 40000 ms the fast timer ticks 800 times. The slow one, set at 500, ticks from 1500 to
        // 39500, which is 39 times.
        ASSERT_EQ(ticks->size(), ticks == &fastTicks ? 800u : 39u);
        // Unsigned subtraction gives the true distance even over the wrap: 0x0000000A - 0xFFFFFFD8
        // is 50.
        for (std::size_t i = 1; i < ticks->size(); ++i)
            ASSERT_EQ((*ticks)[i] - (*ticks)[i - 1], period) << "tick " << i;
    }
}

}  // namespace
}  // namespace user_test
