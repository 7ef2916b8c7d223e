/*
 * Exercises how the screen saver decides to end, by feeding input to a real saver window on a
 * headless platform and watching whether the program exits. Most tests build an AnchoredSaver,
 * inject input through closedAfter and then check the exit code, the window or the global
 * saverInput. That global holds the mouse anchor and the busy flag, and some tests write to it
 * directly to set up a state. Settings reach the saver through an ini file in the platform's file
 * system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/saver_fallback.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"

namespace {

using testing_support::HeadlessPlatform;

// Serves both as start-up time and as the deadline for closing: a saver that takes longer than
// this to end counts as still running.
constexpr std::uint32_t settleMs = 200;

// A saver that has shown itself and taken its first movement, to the anchor.
struct AnchoredSaver {
    // Must stay declared before window: members are initialised in declaration order, and
    // startSaver needs the platform in place.
    HeadlessPlatform platform;
    HWND window = testing_support::startSaver();

    explicit AnchoredSaver(POINT anchor = {100, 100}) {
        platform.runFor(settleMs);
        platform.moveMouse(anchor.x, anchor.y);
        platform.runFor(settleMs);
    }
    // True when the saver ended (with its exit code in platform.exitCode()).
    bool closedAfter(const std::function<void(HeadlessPlatform&)>& input) {
        input(platform);
        return platform.runFor(settleMs);
    }
};

// May be called while the saver is running, since the setting takes effect at the next request to
// close.
void protect(HeadlessPlatform& platform, int flag) {
    platform.root().writeFile("c/windows/vantelle.ini",
                              "[ScreenSaver.Vantelle]\nPWProtected=" + std::to_string(flag) + "\n");
}

// The distance is the sum of the horizontal and vertical offsets, not the straight line: (102,
// 101) gives 2 + 1 = 3 and stays, while (102, 102) gives 2 + 2 = 4 and counts as beyond.
TEST(MouseThreshold, MoreThanThreePixelsAcrossPlusDown) {
    const struct {
        POINT now;
        bool beyond;
    } cases[] = {
        {{100, 100}, false}, {{103, 100}, false}, {{102, 101}, false}, {{97, 100}, false},
        {{99, 98}, false},   {{104, 100}, true},  {{102, 102}, true},  {{96, 100}, true},
        {{98, 98}, true},    {{100, 104}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(movedBeyondThreshold(POINT{100, 100}, c.now), c.beyond)
            << c.now.x << ", " << c.now.y;
    }
}

TEST(SaverClosing, TheFirstMovementOnlyAnchorsThenFourPixelsClose) {
    AnchoredSaver saver;
    EXPECT_TRUE(IsWindow(saver.window));
    EXPECT_TRUE(saverInput.mouseAnchorSet);
    EXPECT_EQ(saverInput.mouseAnchor.x, 100);
    EXPECT_EQ(saverInput.mouseAnchor.y, 100);

    EXPECT_FALSE(saver.closedAfter([](HeadlessPlatform& p) { p.moveMouse(102, 101); }));
    // Only one pixel from the previous position but 3 + 1 = 4 from the anchor, so this also shows
    // that small movements don't drag the anchor along.
    EXPECT_TRUE(saver.closedAfter([](HeadlessPlatform& p) { p.moveMouse(103, 101); }));
    EXPECT_EQ(saver.platform.exitCode(), 0);
    EXPECT_FALSE(IsWindow(saver.window));
}

TEST(SaverClosing, KeysAndButtonsCloseWithZero) {
    const struct {
        const char* name;
        std::function<void(HeadlessPlatform&)> input;
    } cases[] = {
        {"escape", [](HeadlessPlatform& p) { p.pressKey(VK_ESCAPE); }},
        {"letter", [](HeadlessPlatform& p) { p.pressKey('A'); }},
        {"shift", [](HeadlessPlatform& p) { p.pressKey(VK_SHIFT); }},
        {"f1", [](HeadlessPlatform& p) { p.pressKey(VK_F1); }},
        {"alt+f4",
         [](HeadlessPlatform& p) {
             p.keyDown(VK_MENU);
             p.pressKey(VK_F4);
             p.keyUp(VK_MENU);
         }},
        {"left button", [](HeadlessPlatform& p) { p.click(100, 100, 0); }},
        {"right button", [](HeadlessPlatform& p) { p.click(100, 100, 1); }},
        {"middle button", [](HeadlessPlatform& p) { p.click(100, 100, 2); }},
    };
    for (const auto& c : cases) {
        // Each case ends its saver, so the next one needs a new platform and window.
        AnchoredSaver saver;
        EXPECT_TRUE(saver.closedAfter(c.input)) << c.name;
        EXPECT_EQ(saver.platform.exitCode(), 0) << c.name;
    }
}

// Left closes only when the calendar is off, whereas Pause keeps the saver open either way.
TEST(SaverClosing, TheCalendarKeysAndPauseDoNotClose) {
    const struct {
        int key;
        bool calendar;
        bool closes;
    } cases[] = {
        {VK_LEFT, true, false},  {VK_NEXT, true, false}, {VK_HOME, true, false},
        {VK_PAUSE, true, false}, {VK_LEFT, false, true}, {VK_PAUSE, false, false},
    };
    for (const auto& c : cases) {
        // AnchoredSaver isn't used here because its constructor starts the saver, and the ini file
        // has to be written before that.
        HeadlessPlatform platform;
        platform.root().writeFile(
            "c/windows/vantelle.ini",
            std::string("[ScreenSaver.Vantelle]\nCalendar=") + (c.calendar ? "1" : "0") + "\n");
        testing_support::startSaver();
        platform.runFor(settleMs);
        platform.pressKey(c.key);
        EXPECT_EQ(platform.runFor(settleMs), c.closes) << c.key << " calendar " << c.calendar;
    }
}

// The usual step is one right and one up, held within the screen: (639, 200) can't go further
// right and (0, 0) can't go up. Only the bottom right corner, where (639, 479) becomes (638, 478),
// steps left.
TEST(SaverClosing, AClickNudgesTheCursorUpAndRightOrLeftInTheCorner) {
    const struct {
        POINT at;
        POINT after;
    } cases[] = {
        {{200, 200}, {201, 199}},
        {{639, 479}, {638, 478}},
        {{639, 200}, {639, 199}},
        {{0, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        AnchoredSaver saver(c.at);
        // The click lands exactly on the anchor, so the button closes the saver and not a
        // movement.
        EXPECT_TRUE(saver.closedAfter([&](HeadlessPlatform& p) { p.click(c.at.x, c.at.y); }));
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, c.after.x) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(cursor.y, c.after.y) << c.at.x << ", " << c.at.y;
    }
}

TEST(SaverClosing, SystemRequestsToSaveOrCloseAreRefused) {
    AnchoredSaver saver;
    EXPECT_EQ(SendMessage(saver.window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessage(saver.window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    // SendMessage returns once the message is handled; running on afterwards would reveal a close
    // that was merely posted.
    EXPECT_FALSE(saver.platform.runFor(settleMs));
    EXPECT_TRUE(IsWindow(saver.window));
}

TEST(SaverClosing, DeactivationIsAMovementFromTheCursor) {
    HeadlessPlatform platform;
    const HWND window = testing_support::startSaver();
    platform.runFor(settleMs);
    SetCursorPos(300, 200);
    // With no anchor set, the deactivation has to record one itself, and as the message carries no
    // position it must come from the cursor.
    saverInput.mouseAnchorSet = 0;
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(saverInput.mouseAnchorSet);
    EXPECT_EQ(saverInput.mouseAnchor.x, 300);
    EXPECT_EQ(saverInput.mouseAnchor.y, 200);
    EXPECT_FALSE(platform.runFor(settleMs));

    // The anchor is now set, but the cursor is still on it, so the distance is 0 and the saver
    // stays.
    SendMessage(window, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(platform.runFor(settleMs));
    EXPECT_TRUE(IsWindow(window));
    platform.moveMouse(304, 200);
    EXPECT_TRUE(platform.runFor(settleMs));
}

TEST(SaverClosing, TheWindowStaysDrawnActiveAndThePointerHidden) {
    AnchoredSaver saver;
    // Returning 0 when wParam is FALSE is how a window refuses to have its frame redrawn as
    // inactive.
    EXPECT_EQ(SendMessage(saver.window, WM_NCACTIVATE, FALSE, 0), 0);
    EXPECT_FALSE(saver.platform.backend().cursorVisible());
}

TEST(SaverClosing, AProtectedSaverRefusesUntilTheFileSaysOtherwise) {
    AnchoredSaver saver;
    protect(saver.platform, 1);
    // Has to be called before the input that raises the prompt, because closedAfter runs the
    // platform and returns only afterwards.
    const auto cancelThePrompt = [&] {
        saver.platform.whenIdle([&] { saver.platform.pressKey(VK_ESCAPE); });
    };
    cancelThePrompt();
    EXPECT_FALSE(saver.closedAfter([](HeadlessPlatform& p) { p.pressKey(VK_ESCAPE); }));
    // Were the flag left set after a refusal, later requests would be dropped and the saver could
    // no longer be closed.
    EXPECT_FALSE(saverInput.closeCheckBusy);
    EXPECT_TRUE(saverInput.mouseAnchorSet);  // a key keeps the anchor

    // A refused movement drops the anchor: the next one only records a new one.
    cancelThePrompt();
    EXPECT_FALSE(saver.closedAfter([](HeadlessPlatform& p) { p.moveMouse(110, 100); }));
    EXPECT_FALSE(saverInput.mouseAnchorSet);
    // No prompt is cancelled here: without an anchor this movement asks for nothing, however far
    // it goes.
    EXPECT_FALSE(saver.closedAfter([](HeadlessPlatform& p) { p.moveMouse(200, 200); }));
    EXPECT_TRUE(saverInput.mouseAnchorSet);
    EXPECT_EQ(saverInput.mouseAnchor.x, 200);

    // The same running saver now closes with no prompt to answer, so the protection is not fixed
    // at start-up.
    protect(saver.platform, 0);
    EXPECT_TRUE(saver.closedAfter([](HeadlessPlatform& p) { p.pressKey(VK_SPACE); }));
    EXPECT_EQ(saver.platform.exitCode(), 0);
}

TEST(SaverClosing, RequestsWhileOneIsDecidedAreDropped) {
    AnchoredSaver saver;
    // Set by hand to stand for a decision under way; otherwise Escape would end this unprotected
    // saver.
    saverInput.closeCheckBusy = 1;
    EXPECT_EQ(SendMessage(saver.window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_FALSE(saver.platform.runFor(settleMs));
    EXPECT_TRUE(IsWindow(saver.window));
}

}  // namespace
