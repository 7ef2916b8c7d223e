// The single-line edit in a dialog: typing and the edit keys, the text
// limit, password characters, selection by mouse, and scrolling.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr int kPlain = 11;
constexpr int kPassword = 13;

// The tests lean on this layout. The plain edit is the first tab stop, so typing starts there and
// one Tab reaches the password edit. Both edits have the same size, which lets their pixels be
// compared one to one, and just the plain one has ES_AUTOHSCROLL.
const DialogItemTemplate kItems[] = {
    {kPlain, "edit", "", 10, 8, 80, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kPassword, "edit", "", 10, 24, 80, 12, WS_BORDER | WS_TABSTOP | ES_PASSWORD},
    {IDOK, "button", "OK", 100, 8, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "button", "Cancel", 100, 26, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogTemplate kTemplate = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  10,
                                  10,
                                  150,
                                  44,
                                  "Edits",
                                  8,
                                  "MS Sans Serif",
                                  kItems,
                                  static_cast<std::int16_t>(std::size(kItems))};

// Tests queue their steps with then before calling run, because run blocks until the dialog ends.
// Keys and clicks sent in one step are handled after it returns, so their effect is checked in the
// next step. The last step presses Escape, which makes recordingProc end the dialog.
class DialogEditTest : public DialogTest {
  protected:
    void run() { DialogBoxIndirect(HINSTANCE(), &kTemplate, HWND(), recordingProc); }
    HWND edit(int id) { return GetDlgItem(active(), id); }
    // EM_GETSEL packs the start into the low word and the end into the high word, the same form
    // that sel builds.
    DWORD selection(int id) {
        return static_cast<DWORD>(SendDlgItemMessage(active(), id, EM_GETSEL, 0, 0));
    }
    // Still usable after run returns, since the recorder is reset by the fixture's constructor and
    // destructor and not by the dialog's end.
    int notifications(int id, UINT code) {
        int count = 0;
        for (const Command& command : recorder().commands) {
            count += command.id == id && command.code == code ? 1 : 0;
        }
        return count;
    }
    // The x of the boundary after the first count characters of text, in
    // the edit's font, from the edit's left edge on the screen.
    int boundaryX(int id, const char* text, int count) {
        const HWND control = edit(id);
        const HDC dc = GetDC(control);
        // The extent depends on the selected font, so the edit's own font must be in the DC before
        // measuring.
        SelectObject(dc,
                     HGDIOBJ(static_cast<std::uint16_t>(SendMessage(control, WM_GETFONT, 0, 0))));
        SIZE size{};
        GetTextExtentPoint(dc, text, count, &size);
        ReleaseDC(control, dc);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        // The text is taken to start 2 pixels inside the client area. No scroll offset is added,
        // so the result holds for text that has not scrolled.
        return origin.x + 2 + size.cx;
    }
};

// Equal start and end mean a bare caret: sel(5, 5) is the caret after "hello", while sel(0, 2)
// covers two characters.
DWORD sel(int start, int end) {
    return static_cast<DWORD>(MAKELPARAM(start, end));
}

TEST_F(DialogEditTest, TypingAndTheEditKeysChangeTheTextCaretAndSelection) {
    then([&] { type("hello"); });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "hello");
        EXPECT_EQ(selection(kPlain), sel(5, 5));
        // Home puts the caret at 0, which becomes the anchor. Two Shift+Rights then extend the
        // selection to (0, 2).
        press(VK_HOME);
        pressWith(VK_SHIFT, VK_RIGHT);
        pressWith(VK_SHIFT, VK_RIGHT);
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(0, 2));
        type("J");  // replaces the selection
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "Jllo");
        // From "Jllo", End and Backspace leave "Jll" with the caret at 3. Left moves it to 2, and
        // Delete takes the second l, giving "Jl".
        press(VK_END);
        press(VK_BACK);
        press(VK_LEFT);
        press(VK_DELETE);
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "Jl");
        pressWith(VK_SHIFT, VK_HOME);
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(0, 2));
        press(VK_RIGHT);   // without Shift the selection collapses to its end
        press(VK_DELETE);  // nothing after the caret: nothing changes
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(2, 2));
        EXPECT_EQ(textOf(active(), kPlain), "Jl");
        press(VK_ESCAPE);
    });
    run();
    // The Delete at the end of the text must send no EN_CHANGE, or the count would be 9.
    EXPECT_EQ(notifications(kPlain, EN_CHANGE), 8);  // 5 + J + Backspace + Delete
}

TEST_F(DialogEditTest, TheTextLimitRefusesWhatWouldPassIt) {
    then([&] {
        PostMessage(edit(kPlain), EM_LIMITTEXT, 4, 0);  // as the dialogs ask for it
        type("abcdef");
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "abcd");
        EXPECT_GE(notifications(kPlain, EN_MAXTEXT), 1);
        // Left puts the caret at 3 and Shift+Left selects the c. X takes its place, the text is
        // back at four characters, and Y is refused.
        press(VK_LEFT);
        pressWith(VK_SHIFT, VK_LEFT);
        type("XY");  // one replaces one: only X fits
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "abXd");
        // An end of 0xFFFF reaches past the text and selects the whole of it. Replacing four
        // characters by one is allowed even though the edit is full.
        SendMessage(edit(kPlain), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        type("z");
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), "z");
        press(VK_ESCAPE);
    });
    run();
}

TEST_F(DialogEditTest, APasswordEditShowsStarsAndKeepsTheTypedText) {
    then([&] {
        press(VK_TAB);
        type("Ab1");
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPassword), "Ab1");
        EXPECT_EQ(SendMessage(edit(kPassword), EM_GETPASSWORDCHAR, 0, 0), '*');
        // The plain edit becomes the reference picture: three real asterisks against the three
        // characters typed in the password edit.
        SetDlgItemText(active(), kPlain, "***");
        SetFocus(GetDlgItem(active(), IDOK));  // no caret or selection in either edit
        // Both edits must have repainted before the next step reads the screen.
        giveTime(50);
    });
    then([&] {
        RECT plain, password;
        GetWindowRect(edit(kPlain), &plain);
        GetWindowRect(edit(kPassword), &password);
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < plain.bottom - plain.top; ++y) {
            for (int x = 0; x < plain.right - plain.left; ++x) {
                const std::uint32_t a = platform.screenPixel(plain.left + x, plain.top + y);
                const std::uint32_t b = platform.screenPixel(password.left + x, password.top + y);
                differing += a != b ? 1 : 0;
                // Counts black pixels, so that two blank edits cannot pass as equal.
                inked += a == 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "the password edit should look like one showing \"***\"";
        EXPECT_GT(inked, 20);
        press(VK_ESCAPE);
    });
    run();
}

TEST_F(DialogEditTest, ClicksPlaceTheCaretAndShiftClicksAndDragsSelect) {
    constexpr const char* kText = "abcdefgh";
    then([&] {
        SetDlgItemText(active(), kPlain, kText);
        RECT area;
        GetWindowRect(edit(kPlain), &area);
        const int y = (area.top + area.bottom) / 2;
        // One pixel right of boundary 3 must still give 3. The later Shift+click lands one pixel
        // left of boundary 6 and must give 6, so the caret goes to the nearer boundary from either
        // side.
        platform.click(boundaryX(kPlain, kText, 3) + 1, y);
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(3, 3));  // a click selects nothing
        RECT area;
        GetWindowRect(edit(kPlain), &area);
        const int y = (area.top + area.bottom) / 2;
        platform.keyDown(VK_SHIFT);
        platform.click(boundaryX(kPlain, kText, 6) - 1, y);
        platform.keyUp(VK_SHIFT);
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(3, 6));
        RECT area;
        GetWindowRect(edit(kPlain), &area);
        const int y = (area.top + area.bottom) / 2;
        // The drag needs a mouse move between press and release, so the button events are pushed
        // by hand. The same event is reused for the release, with y unchanged.
        platform::InputEvent event;
        event.kind = platform::InputEvent::Kind::ButtonDown;
        event.x = boundaryX(kPlain, kText, 1);
        event.y = y;
        platform.backend().pushInput(event);
        platform.moveMouse(boundaryX(kPlain, kText, 5), y);
        event.kind = platform::InputEvent::Kind::ButtonUp;
        event.x = boundaryX(kPlain, kText, 5);
        platform.backend().pushInput(event);
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(1, 5));
        press(VK_ESCAPE);
    });
    run();
}

TEST_F(DialogEditTest, WithoutAutomaticScrollingTypingStopsAtTheRightEdge) {
    const std::string many(60, 'w');
    then([&] {
        type(many);
        press(VK_TAB);
    });
    then([&] {
        type(many);
        press(VK_HOME);
    });
    then([&] {
        EXPECT_EQ(textOf(active(), kPlain), many);  // scrolls along
        const std::string kept = textOf(active(), kPassword);
        // The edit is 80 dialog units wide, which is 20 average character widths (80 / 4).
        EXPECT_GE(kept.size(), 20u);  // twenty stars fit
        EXPECT_LT(kept.size(), many.size());
        press(VK_ESCAPE);
    });
    run();
}

TEST_F(DialogEditTest, TabSelectsAllOfTheTextButAClickDoesNot) {
    then([&] {
        SetDlgItemText(active(), kPassword, "secret");
        press(VK_TAB);
    });
    then([&] {
        EXPECT_EQ(selection(kPassword), sel(0, 6));
        clickAt(edit(kPlain));
        SetDlgItemText(active(), kPlain, "text");
    });
    then([&] {
        // One pixel in from the window's left edge lies before the text, so the caret goes to 0. A
        // selection of (0, 4) would mean the click had selected everything, as Tab does.
        clickAt(edit(kPlain), 1, 5);  // left of the first character
    });
    then([&] {
        EXPECT_EQ(selection(kPlain), sel(0, 0));
        press(VK_ESCAPE);
    });
    run();
}

}  // namespace
}  // namespace dialog_test
