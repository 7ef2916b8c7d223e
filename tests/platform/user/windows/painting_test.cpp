/*
 * Drives the window painting code through real invalidate, move, hide and destroy calls, then
 * checks three things: the messages a window got, the areas it was given to paint, and the pixels
 * on the screen. The fixture's handler answers WM_PAINT and stores each paint in a list, while a
 * class brush supplies the colour, so a pixel shows which window was erased there last. Pending
 * paints come out when the platform loop runs, so a test runs the loop before it looks. Tests that
 * measure one change first run the loop and clear the records, which would otherwise still hold
 * the paint from creation.
 */
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

// Screen pixels read with red in the high byte, while a COLORREF has red in the low byte: RGB(255,
// 0, 0) is 0x0000FF as a COLORREF but 0xFF0000 on the screen.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Paint {
    HWND window;
    // Taken after BeginPaint, so TRUE means the background is still not erased, not that an erase
    // was asked for.
    BOOL erase;
    RECT area;
};

class PaintingTest : public UserTest {
  protected:
    // The answer nullopt leaves a message to the usual handling, which is how WM_ERASEBKGND
    // reaches the class brush when leaveErase is off.
    PaintingTest() {
        setHandler([this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Zero as the answer to WM_ERASEBKGND says that nothing was erased, so BeginPaint
            // reports fErase as TRUE.
            if (message == WM_ERASEBKGND && leaveErase) {
                return 0;
            }
            if (message != WM_PAINT) {
                return std::nullopt;
            }
            // BeginPaint fills the structure and validates the window's update area; without it
            // the same WM_PAINT would keep coming back.
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            paints.push_back(Paint{window, paint.fErase, paint.rcPaint});
            EndPaint(window, &paint);
            return 0;
        });
    }

    // Registers a class with a brush of its own and shows a borderless window of it. The rectangle
    // holds edges, so {50, 60, 150, 160} becomes a 100 by 100 window at 50, 60. A test needs a new
    // class name for each call, since a name already registered is refused.
    HWND coloured(LPCSTR className, COLORREF colour, const RECT& rect, DWORD exStyle = 0) {
        registerTestClass(CreateSolidBrush(colour), 0, className);
        return CreateWindowEx(exStyle, className, "", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    }

    std::vector<Paint> paints;
    bool leaveErase = false;
};

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintingTest, InvalidatingErasesFirstWhenAskedAndPaintsTheArea) {
    const HWND window = coloured("Red", RGB(255, 0, 0), {0, 0, 100, 100});
    platform.runFor(0);
    messageLog().clear();
    paints.clear();

    // Without a border the client area is the whole window, so this area should come back
    // unchanged in rcPaint.
    const RECT area{10, 20, 30, 40};
    InvalidateRect(window, &area, TRUE);
    platform.runFor(0);
    // BeginPaint sends the erase before the handler draws.
    EXPECT_EQ(messagesTo(window, {WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_FALSE(paints[0].erase);  // the class brush did it
    EXPECT_TRUE(sameRect(paints[0].area, area));

    messageLog().clear();
    // A null rectangle stands for the whole client area, and FALSE asks for no erase, so WM_PAINT
    // comes alone.
    InvalidateRect(window, nullptr, FALSE);
    platform.runFor(0);
    EXPECT_EQ(messagesTo(window, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_PAINT}));
    EXPECT_TRUE(sameRect(paints.back().area, RECT{0, 0, 100, 100}));

    leaveErase = true;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);              // at once, without the loop
    EXPECT_TRUE(paints.back().erase);  // the window left it undone
    const auto painted = paints.size();
    UpdateWindow(window);  // nothing left to paint
    EXPECT_EQ(paints.size(), painted);

    // Validating takes back the invalidation before the loop sees it, so the count of paints must
    // not move.
    ValidateRect(window, nullptr);
    InvalidateRect(window, &area, TRUE);
    ValidateRect(window, nullptr);
    const auto before = paints.size();
    platform.runFor(0);
    EXPECT_EQ(paints.size(), before);
}

TEST_F(PaintingTest, ShowingAWindowErasesAndPaintsIt) {
    const HWND window = coloured("Red", RGB(255, 0, 0), {0, 0, 100, 100});
    platform.runFor(0);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].window, window);
    EXPECT_EQ(messagesTo(window, {WM_ERASEBKGND}).size(), 1u);
    EXPECT_EQ(platform.screenPixel(50, 50), kRed);
    EXPECT_EQ(platform.screenPixel(150, 50), 0x008080u);  // the desktop
}

TEST_F(PaintingTest, WhatAClosedWindowUncoversIsErasedAndPaintedAgain) {
    const HWND below = coloured("Red", RGB(255, 0, 0), {0, 0, 320, 240});
    const HWND above = coloured("Blue", RGB(0, 0, 255), {50, 60, 150, 160});
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(100, 100), kBlue);
    messageLog().clear();
    paints.clear();

    DestroyWindow(above);
    platform.runFor(0);
    EXPECT_EQ(messagesTo(below, {WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ASSERT_EQ(paints.size(), 1u);
    // The lower window starts at 0, 0, so its client coordinates equal screen coordinates and the
    // area is just the closed window's rectangle.
    EXPECT_TRUE(sameRect(paints[0].area, RECT{50, 60, 150, 160}));
    EXPECT_EQ(platform.screenPixel(100, 100), kRed);
}

TEST_F(PaintingTest, HidingAndMovingUncoverWhatLayBelowAndNothingElse) {
    const HWND below = coloured("Red", RGB(255, 0, 0), {0, 0, 320, 240});
    const HWND above = coloured("Blue", RGB(0, 0, 255), {50, 60, 150, 160});
    platform.runFor(0);
    paints.clear();

    // The window goes from x 50..150 to x 100..200. The columns 100..150 stay covered, so the
    // window below gets only the strip 50..100 to paint.
    MoveWindow(above, 100, 60, 100, 100, TRUE);
    platform.runFor(0);
    ASSERT_EQ(paints.size(), 1u);  // the moved window keeps its own pixels
    EXPECT_EQ(paints[0].window, below);
    EXPECT_TRUE(sameRect(paints[0].area, RECT{50, 60, 100, 160}));
    EXPECT_EQ(platform.screenPixel(75, 100), kRed);
    EXPECT_EQ(platform.screenPixel(175, 100), kBlue);

    paints.clear();
    ShowWindow(above, SW_HIDE);
    platform.runFor(0);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(sameRect(paints[0].area, RECT{100, 60, 200, 160}));
    EXPECT_EQ(platform.screenPixel(175, 100), kRed);
}

TEST_F(PaintingTest, AClassBrushCanNameASystemColour) {
    // A class brush may be a system colour index plus one instead of a handle; the one keeps index
    // 0 apart from a null brush.
    registerTestClass(HBRUSH(static_cast<std::uint16_t>(COLOR_WINDOW + 1)), 0, "SystemColour");
    CreateWindow("SystemColour", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
                 HINSTANCE(), nullptr);
    platform.runFor(0);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(platform.screenPixel(10, 10),
              static_cast<std::uint32_t>((GetRValue(window) << 16) | (GetGValue(window) << 8) |
                                         GetBValue(window)));
}

TEST_F(PaintingTest, TopMostWindowsStayAboveLaterOnes) {
    // The windows overlap from 50 to 100 both ways, so pixel 75, 75 shows which is in front and
    // 125, 125 belongs to the blue one alone.
    coloured("Red", RGB(255, 0, 0), {0, 0, 100, 100}, WS_EX_TOPMOST);
    const HWND later = coloured("Blue", RGB(0, 0, 255), {50, 50, 150, 150});
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(75, 75), kRed);
    EXPECT_EQ(platform.screenPixel(125, 125), kBlue);
    // This raises the window only among those that are not topmost, so the overlap stays red.
    BringWindowToTop(later);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(75, 75), kRed);
}

TEST_F(PaintingTest, AChildDrawsInsideItsParentAndItsParentAroundIt) {
    const HWND parent = coloured("White", RGB(255, 255, 255), {10, 10, 110, 110});
    registerTestClass(CreateSolidBrush(RGB(0, 0, 255)), 0, "BlueChild");
    // Child positions count from the parent's client area: 80 plus the parent's 10 puts the child
    // at 90..140 on the screen, while the parent ends at 110.
    const HWND child = CreateWindow("BlueChild", "", WS_CHILD | WS_VISIBLE, 80, 80, 50, 50, parent,
                                    controlIdMenu(5), HINSTANCE(), nullptr);
    ASSERT_TRUE(child);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(95, 95), kBlue);       // the child, inside the parent
    EXPECT_EQ(platform.screenPixel(115, 95), 0x008080u);  // clipped to the parent
    EXPECT_EQ(platform.screenPixel(50, 50), kWhite);

    InvalidateRect(parent, nullptr, TRUE);  // the parent's erase leaves the child alone
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(95, 95), kBlue);

    DestroyWindow(child);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(95, 95), kWhite);
}

// Turns a COLORREF into the screen's pixel order by swapping the red and blue bytes: 0x0000FF
// becomes 0xFF0000.
std::uint32_t xrgb(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

TEST_F(PaintingTest, ACaptionedWindowHasItsFrameDrawnAndItsClientAreaInside) {
    const HWND window = coloured("White", RGB(255, 255, 255), {10, 10, 210, 110});
    SetWindowLong(window, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    SetWindowText(window, "Title");
    RECT client;
    GetClientRect(window, &client);
    // The width of 200 loses one border pixel on each side; the height loses the same two and the
    // caption less one row.
    EXPECT_EQ(client.right, 198);
    EXPECT_EQ(client.bottom, 100 - 2 - (GetSystemMetrics(SM_CYCAPTION) - 1));
    InvalidateRect(window, nullptr, TRUE);
    // Sent by hand so that the caption colour does not depend on which window is active.
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(10, 60), 0u);  // the border
    EXPECT_EQ(platform.screenPixel(205, 14), xrgb(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(platform.screenPixel(100, 29), 0u);  // the line under the caption
    EXPECT_EQ(platform.screenPixel(100, 60), kWhite);

    SendMessage(window, WM_NCACTIVATE, FALSE, 0);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(205, 14), kWhite);  // drawn as inactive
}

TEST_F(PaintingTest, GetDCCanBeMadeToFailAndContextsAreReleased) {
    const HWND window = coloured("Red", RGB(255, 0, 0), {0, 0, 100, 100});
    // Compared with a count taken beforehand, so contexts that were already live do not matter.
    const int before = gdi::liveObjects(gdi::ObjectKind::Context);
    const HDC dc = GetDC(window);
    ASSERT_TRUE(dc);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Context), before);

    platform::failAfter(platform::Fault::GetDC, 0);
    EXPECT_FALSE(GetDC(window));
    // The fault is cleared first, so that the next refusal can come only from the handle, which
    // names no window.
    platform::clearFaults();
    EXPECT_FALSE(GetDC(HWND(std::uint16_t{999})));
}

TEST_F(PaintingTest, TheDefaultPaintValidatesSoPaintComesOnce) {
    // With no handler WM_PAINT is left to the default procedure. Had that not validated the area,
    // the message would repeat throughout the run.
    setHandler(nullptr);
    const HWND window = coloured("Red", RGB(255, 0, 0), {0, 0, 100, 100});
    platform.runFor(200);
    EXPECT_EQ(messagesTo(window, {WM_PAINT}).size(), 1u);
}

}  // namespace
}  // namespace user_test
