/*
 * Drives a list box with simulated mouse and keyboard input and with messages, then checks its
 * selection, top row, notifications, size and pixels. A test builds its list through makeList,
 * which fills it from kFruit and empties the message log, so the notifications counted later come
 * from the test's own steps. Input is followed by runFor before the result is read back. Steps
 * inside a test build on the state the earlier ones left, so their order matters.
 */
#include <set>
#include <string>

#include "tests/platform/user/controls/list_test_support.h"

namespace user_test {
namespace {

// A 100 x 82 list at (10, 10) of a plain window at the screen's origin:
// its client area starts at (11, 11), rows are 16 pixels, five fit.
class ListBoxViewTest : public ListControlTest {
  protected:
    // Stores the new window in list, which the other helpers read. The default height of 82 is
    // five rows of 16 plus the two border lines. A second call only overwrites the handle, so a
    // test that wants another list destroys the first one itself.
    HWND makeList(DWORD style, int height = 82) {
        list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 100,
                            height, parent, controlIdMenu(202), HINSTANCE(), nullptr);
        for (const char* fruit : kFruit) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
        }
        // Work left over from creation has to run before the log is cleared; otherwise its
        // messages would show up among those a test expects.
        platform.runFor(0);
        messageLog().clear();
        return list;
    }

    // Gives the screen point in the middle of a visible row: row 2 is at y = 11 + 32 + 8 = 51. The
    // row is counted from the top of the view, so it equals the item's index only while the list
    // is not scrolled.
    POINT rowPoint(int row) const {
        return POINT{30, static_cast<std::int16_t>(11 + 16 * row + 8)};
    }
    void clickRow(int row) { platform.click(rowPoint(row).x, rowPoint(row).y); }
    void withKey(int key, const std::function<void()>& action) {
        platform.keyDown(key);
        action();
        platform.keyUp(key);
    }

    std::set<int> selected() const {
        std::set<int> result;
        for (int index = 0; index < 10; ++index) {
            // Only a positive answer counts as selected: zero means not selected, and LB_ERR, for
            // an index past the end, is negative.
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0) {
                result.insert(index);
            }
        }
        return result;
    }
    LRESULT top() const { return SendMessage(list, LB_GETTOPINDEX, 0, 0); }
    LRESULT current() const { return SendMessage(list, LB_GETCURSEL, 0, 0); }

    HWND list;
};

TEST_F(ListBoxViewTest, SingleSelectionFollowsClicksKeysAndLetters) {
    makeList(LBS_NOTIFY | LBS_SORT | WS_VSCROLL);
    clickRow(2);
    platform.runFor(0);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(notifications(list), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));

    struct Step {
        int key;
        LRESULT selection;
        LRESULT top;
    };
    // Five rows show, so the top row is at most 10 - 5 = 5, and a page key moves by four rows.
    // From item 9, page up gives 5, still in view; Up then gives 4 and pulls the top along. From
    // item 4, page down gives 8, and the top must become 8 - 4 = 4 to show it.
    const Step steps[] = {
        {VK_DOWN, 3, 0}, {VK_END, 9, 5},  {VK_PRIOR, 5, 5}, {VK_UP, 4, 4},
        {VK_HOME, 0, 0}, {VK_NEXT, 4, 0}, {VK_NEXT, 8, 4},
    };
    for (const Step& step : steps) {
        messageLog().clear();
        platform.pressKey(step.key);
        platform.runFor(0);
        EXPECT_EQ(current(), step.selection) << "key " << step.key;
        EXPECT_EQ(top(), step.top) << "key " << step.key;
        EXPECT_EQ(notifications(list), std::vector<UINT>{LBN_SELCHANGE}) << "key " << step.key;
    }

    // The selection stands at item 8 here, so the letter search has to find an item that lies
    // before the current one.
    messageLog().clear();
    platform.typeCharacter('g');
    platform.runFor(0);
    EXPECT_EQ(current(), 6);  // "grape"
    platform.pressKey(VK_HOME);
    platform.runFor(0);
    messageLog().clear();
    // The first Home moved from item 6 to item 0; this second one finds the selection already
    // there, so the cleared log must stay without notices.
    platform.pressKey(VK_HOME);
    platform.runFor(0);
    EXPECT_TRUE(notifications(list).empty()) << "no change, no notice";
}

TEST_F(ListBoxViewTest, ExtendedSelectionByMouseWithShiftAndControl) {
    makeList(LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL);
    clickRow(1);
    // The plain click on item 1 set the anchor, and Shift extends from it to item 3.
    withKey(VK_SHIFT, [&] { clickRow(3); });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 3}));

    withKey(VK_CONTROL, [&] { clickRow(4); });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 3, 4}));
    // Control toggles a single item: item 2 was selected, so this click removes it. It still
    // becomes the anchor for the Shift click that follows.
    withKey(VK_CONTROL, [&] { clickRow(2); });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 3, 4}));

    // Shift alone replaces the selection by the range from the anchor, item 2.
    withKey(VK_SHIFT, [&] { clickRow(0); });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 0);

    messageLog().clear();
    // A plain click drops items 0 to 2 and selects item 4 alone. The parent hears of this as one
    // change, not one per item.
    clickRow(4);
    platform.runFor(0);
    EXPECT_EQ(selected(), std::set<int>{4});
    EXPECT_EQ(notifications(list), std::vector<UINT>{LBN_SELCHANGE});
}

TEST_F(ListBoxViewTest, ExtendedSelectionByDragging) {
    makeList(LBS_EXTENDEDSEL);
    drag(rowPoint(1), rowPoint(3));
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 3}));
    // The capture must be given up once the button is released, or later mouse input would keep
    // going to this list.
    EXPECT_FALSE(GetCapture());
}

TEST_F(ListBoxViewTest, ExtendedSelectionByKeys) {
    makeList(LBS_EXTENDEDSEL | WS_VSCROLL);
    SetFocus(list);
    platform.pressKey(VK_DOWN);  // no caret yet: the first item
    platform.pressKey(VK_DOWN);
    platform.runFor(0);
    EXPECT_EQ(selected(), std::set<int>{1});

    // The anchor stays at item 1 while the caret moves to item 3, so the range between them is
    // selected.
    withKey(VK_SHIFT, [&] {
        platform.pressKey(VK_DOWN);
        platform.pressKey(VK_DOWN);
    });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 3}));

    // With Control held, the arrows move the caret from item 3 to item 5 without touching the
    // selection, and Space then adds the caret's item.
    withKey(VK_CONTROL, [&] {
        platform.pressKey(VK_DOWN);
        platform.pressKey(VK_DOWN);
        platform.pressKey(VK_SPACE);
    });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{1, 2, 3, 5}));
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 5);

    // Item 5 became the anchor with the Space before, so Shift gives the range 5 to 6 and the old
    // range is dropped. Item 6 has to be the last of five visible rows, hence a top row of 6 - 4 =
    // 2.
    withKey(VK_SHIFT, [&] { platform.pressKey(VK_DOWN); });
    platform.runFor(0);
    EXPECT_EQ(selected(), (std::set<int>{5, 6}));
    EXPECT_EQ(top(), 2) << "the caret scrolled into sight";

    platform.pressKey(VK_SPACE);
    platform.runFor(0);
    EXPECT_EQ(selected(), std::set<int>{6});
}

TEST_F(ListBoxViewTest, ScrollBarArrowsPagesAndThumb) {
    makeList(WS_VSCROLL);
    // The client area is 98 wide inside the border, and the bar lies at its right edge; 8 pixels
    // in from there gives x = 101.
    const int barX = 11 + 98 - 8;
    struct Click {
        int y;
        LRESULT top;
    };
    // The clicks run in this order on one list, so the top row goes 0, 1, 5, 4, 0.
    const Click clicks[] = {
        {11 + 80 - 4, 1},  // down arrow
        {11 + 60, 5},      // track below the thumb: a page of four, held to the last page
        {11 + 4, 4},       // up arrow
        {11 + 20, 0},      // track above the thumb
    };
    for (const Click& click : clicks) {
        platform.click(barX, click.y);
        platform.runFor(0);
        EXPECT_EQ(top(), click.top) << "at y " << click.y;
    }
    EXPECT_EQ(current(), LB_ERR) << "scrolling selects nothing";

    // The thumb sits right below the up arrow at the top; drag it to the bottom.
    drag(POINT{static_cast<std::int16_t>(barX), 11 + 20},
         POINT{static_cast<std::int16_t>(barX), 200});
    platform.runFor(0);
    // The drag ends at y = 200, well below the bar, so the thumb stops at its end and the top row
    // at 10 - 5 = 5.
    EXPECT_EQ(top(), 5);
}

TEST_F(ListBoxViewTest, AHeldArrowRepeatsUntilLetGo) {
    makeList(WS_VSCROLL);
    // With 40 items the top row can go up to 35, which leaves room for the repeats; ten items
    // would stop it at 5.
    for (int more = 0; more < 30; ++more) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zz"));
    }
    using Kind = platform::InputEvent::Kind;
    const int barX = 11 + 98 - 8, arrowY = 11 + 80 - 4;
    platform.moveMouse(barX, arrowY);
    // Only the press is injected, because platform.click would also release the button and nothing
    // would repeat.
    platform.backend().pushInput({Kind::ButtonDown, 0, 0, barX, arrowY, 0});
    platform.runFor(100);
    EXPECT_EQ(top(), 1) << "one row at once, then a pause";
    platform.runFor(900);
    const LRESULT held = top();
    EXPECT_GT(held, 5);
    platform.backend().pushInput({Kind::ButtonUp, 0, 0, barX, arrowY, 0});
    platform.runFor(500);
    // One more row is tolerated around the release; the second wait below then proves that
    // scrolling has really stopped.
    EXPECT_LE(top() - held, 1);
    const LRESULT released = top();
    platform.runFor(500);
    EXPECT_EQ(top(), released) << "no scrolling after the button is up";
    EXPECT_FALSE(GetCapture());
}

TEST_F(ListBoxViewTest, NotificationsNeedTheNotifyStyleExceptFocus) {
    // The zero is written as a DWORD because a braced list in a range loop needs elements of one
    // type.
    for (const DWORD style : {LBS_NOTIFY, DWORD{0}}) {
        makeList(style);
        const POINT point = rowPoint(1);
        // Two clicks on the same point with no time run between them form a double click, so the
        // second reports LBN_DBLCLK and not a second LBN_SELCHANGE.
        platform.click(point.x, point.y);
        platform.click(point.x, point.y);
        platform.runFor(0);
        SetFocus(parent);
        std::vector<UINT> expected{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS};
        if (style == 0) {
            expected = {LBN_SETFOCUS, LBN_KILLFOCUS};
        }
        EXPECT_EQ(notifications(list), expected) << "style " << style;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxViewTest, PaintsTheSelectionInHighlightColoursAndShowsTheScrollBarWhenNeeded) {
    makeList(LBS_NOTIFY | WS_VSCROLL);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    platform.runFor(0);
    const int x = 11 + 70;  // right of the text, left of the bar
    EXPECT_EQ(platform.screenPixel(x, rowPoint(1).y), colourOf(COLOR_HIGHLIGHT));
    EXPECT_EQ(platform.screenPixel(x, rowPoint(2).y), colourOf(COLOR_WINDOW));
    EXPECT_NE(platform.screenPixel(11 + 98 - 8, 11 + 40), colourOf(COLOR_WINDOW));

    // Deleting from the end keeps the indices of the items still to be deleted unchanged. Items 0
    // to 4 remain and fill the five rows exactly.
    for (int index = 9; index >= 5; --index) {
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(11 + 98 - 8, 11 + 40), colourOf(COLOR_WINDOW))
        << "five items fit: no bar";
}

TEST_F(ListBoxViewTest, HeightShrinksToWholeRowsUnlessAskedNotTo) {
    RECT rect;
    makeList(0, 90);
    GetClientRect(list, &rect);
    // A height of 90 leaves 88 inside the border, which holds five whole rows, 80 pixels; the
    // remaining 8 are cut off. With LBS_NOINTEGRALHEIGHT below, all 88 stay.
    EXPECT_EQ(rect.bottom, 80);
    DestroyWindow(list);
    makeList(LBS_NOINTEGRALHEIGHT, 90);
    GetClientRect(list, &rect);
    EXPECT_EQ(rect.bottom, 88);
}

TEST_F(ListBoxViewTest, ViewMessages) {
    makeList(LBS_EXTENDEDSEL | WS_VSCROLL);
    // The range is given backwards, 6 to 3, and must still select items 3 to 6. The next call runs
    // past the last item, 4 to 20, and clears only the items that exist.
    EXPECT_EQ(SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(6, 3)), LB_OKAY);
    EXPECT_EQ(selected(), (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(SendMessage(list, LB_SELITEMRANGE, FALSE, MAKELPARAM(4, 20)), LB_OKAY);
    EXPECT_EQ(selected(), std::set<int>{3});

    // Starting at -1 searches from the first item. Case is ignored, but the whole text must match,
    // so the beginning "fi" finds nothing.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("FIG")),
              5);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("fi")),
              LB_ERR);

    SendMessage(list, LB_SETTOPINDEX, 9, 0);
    EXPECT_EQ(top(), 5) << "held to the last page";
    RECT item{};
    // The rectangle is relative to the client area and the scroll position: with item 5 at the
    // top, item 6 is the second row, from 16 to 32. Its right edge stops at the scroll bar.
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
    EXPECT_EQ(item.top, 16);
    EXPECT_EQ(item.bottom, 32);
    EXPECT_EQ(item.right, 98 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 16);
    EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), 0x81) << "arrows and characters";

    SendMessage(list, LB_SETCARETINDEX, 0, 0);
    EXPECT_EQ(top(), 0) << "the caret is brought into sight";
}

}  // namespace
}  // namespace user_test
