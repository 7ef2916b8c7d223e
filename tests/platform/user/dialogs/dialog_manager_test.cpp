// A dialog with a control of every kind, driven through the backend's keys
// and clicks: tab order, groups, the default button, Enter and Escape,
// mnemonics, disabled controls, the focus rule and the dialog's end.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr int kName = 11;
constexpr int kSecret = 13;
constexpr int kLoud = 14;
constexpr int kQuiet = 15;
constexpr int kApply = 3;

// Item order matters: it is the tab order, and a label's mnemonic moves on to the edit that
// follows it. WS_GROUP on Loud and OK bounds the arrow-key groups, which are Loud with Quiet, and
// OK with Cancel and Apply. The three statics at the end fall in the OK group too, but the arrows
// pass over them.
const DialogItemTemplate kItems[] = {
    {10, "static", "&Name:", 8, 8, 40, 10, SS_LEFT | WS_GROUP},
    {kName, "edit", "", 50, 8, 80, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {12, "static", "&Secret:", 8, 24, 40, 10, SS_LEFT | WS_GROUP},
    {kSecret, "edit", "", 50, 24, 80, 12, WS_BORDER | WS_TABSTOP | ES_PASSWORD},
    {16, "button", "Options", 4, 40, 130, 40, BS_GROUPBOX},
    {kLoud, "button", "&Loud", 10, 52, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
    {kQuiet, "button", "&Quiet", 10, 64, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDOK, "button", "OK", 140, 8, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "button", "Cancel", 140, 26, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kApply, "button", "&Apply", 140, 44, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {17, "static", "", 140, 62, 18, 20, SS_ICON},
    {18, "static", "", 70, 52, 20, 20, SS_WHITERECT},
    {-1, "static", "", 2, 2, 184, 84, SS_BLACKFRAME},
};

const DialogTemplate kTemplate = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  20,
                                  20,
                                  190,
                                  90,
                                  "Test",
                                  8,
                                  "MS Sans Serif",
                                  kItems,
                                  static_cast<std::int16_t>(std::size(kItems))};

// Blocks until the dialog ends, so steps must be queued with then beforehand. Returns the value
// given to EndDialog, which is the button's id plus 100 under recordingProc.
int runTestDialog(HWND owner = HWND()) {
    return DialogBoxIndirect(HINSTANCE(), &kTemplate, owner, recordingProc);
}

// The low four bits of a button's style hold its type. The mask takes away the window style flags,
// so the comparison sees the type alone.
bool isDefaultLook(HWND dialog, int id) {
    return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

// Keys and clicks sent in a step take effect once the dialog's loop runs on, so they are checked
// in the following step. Effects of SendMessage, SetFocus and the item helpers can be checked at
// once.
class DialogManagerTest : public DialogTest {};

TEST_F(DialogManagerTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
    then([&] {
        const HWND dialog = active();
        const TEXTMETRIC metrics = fontMetricsOf(dialog);
        // A horizontal dialog unit is a quarter of the average character width and a vertical one
        // an eighth of the font's height. With a width of 6, the 190 units across come to 190 * 6
        // / 4 = 285 pixels.
        const int cx = metrics.tmAveCharWidth;
        const int cy = metrics.tmHeight;
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, 190 * cx / 4);
        EXPECT_EQ(client.bottom, 90 * cy / 8);
        RECT edit;
        GetWindowRect(GetDlgItem(dialog, kName), &edit);
        // Window rectangles are in screen coordinates. Subtracting the client origin takes out the
        // dialog's position, frame and caption.
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        EXPECT_EQ(edit.left - origin.x, 50 * cx / 4);
        EXPECT_EQ(edit.top - origin.y, 8 * cy / 8);
        EXPECT_EQ(edit.right - edit.left, 80 * cx / 4);
        // The name edit's own rectangle in dialog units: 50 + 80 = 130 and 8 + 12 = 20.
        // MapDialogRect must therefore agree with where the control was placed.
        RECT mapped{50, 8, 130, 20};
        MapDialogRect(dialog, &mapped);
        EXPECT_EQ(mapped.left, edit.left - origin.x);
        EXPECT_EQ(mapped.bottom, 20 * cy / 8);
        press(VK_ESCAPE);
    });
    EXPECT_EQ(runTestDialog(), IDCANCEL + 100);
}

TEST_F(DialogManagerTest, TabAndShiftTabWalkTheTabStopsInTemplateOrder) {
    std::vector<int> order;
    // Each step notes the focus before pressing Tab, so the seven steps record the seven tab stops
    // from Name to Apply. The seventh Tab wraps round, and the next step records Name again.
    for (int i = 0; i < 7; ++i) {
        then([&] {
            order.push_back(focusId());
            press(VK_TAB);
        });
    }
    then([&] {
        order.push_back(focusId());
        pressWith(VK_SHIFT, VK_TAB);
    });
    then([&] {
        order.push_back(focusId());
        // With Quiet and Secret disabled, Tab from Name must skip Secret to reach Loud, and the
        // next Tab must skip Quiet to reach OK.
        EnableWindow(GetDlgItem(active(), kQuiet), FALSE);
        EnableWindow(GetDlgItem(active(), kSecret), FALSE);
        SetFocus(GetDlgItem(active(), kName));
        press(VK_TAB);
    });
    then([&] {
        order.push_back(focusId());
        press(VK_TAB);
    });
    then([&] {
        order.push_back(focusId());
        press(VK_ESCAPE);
    });
    runTestDialog();
    // Seven stops, the wrap to Name, Shift+Tab back to Apply, then the two stops reached past
    // disabled controls.
    EXPECT_EQ(order, (std::vector<int>{kName, kSecret, kLoud, kQuiet, IDOK, IDCANCEL, kApply, kName,
                                       kApply, kLoud, IDOK}));
}

TEST_F(DialogManagerTest, ArrowKeysMoveWithinAGroupAndWrapAtItsEnds) {
    std::vector<int> order;
    then([&] {
        // Loud starts its group, so Down moves to Quiet, the group's other member.
        SetFocus(GetDlgItem(active(), kLoud));
        press(VK_DOWN);
    });
    then([&] {
        order.push_back(focusId());
        press(VK_DOWN);  // the group box starts no group: Loud and Quiet wrap
    });
    then([&] {
        order.push_back(focusId());
        SetFocus(GetDlgItem(active(), IDOK));
        press(VK_UP);  // OK starts its group: up wraps to its last member
    });
    then([&] {
        order.push_back(focusId());
        press(VK_ESCAPE);
    });
    runTestDialog();
    // Up from OK ends on Apply although three statics follow it in the template, since those
    // cannot take the focus.
    EXPECT_EQ(order, (std::vector<int>{kQuiet, kLoud, kApply}));
}

TEST_F(DialogManagerTest, EnterPressesTheDefaultOrTheFocusedPushButtonAndEscapeCancels) {
    // focus is the id of the control that has the focus when key is pressed, and result is what
    // the dialog must then return.
    struct Case {
        const char* name;
        int focus;
        int key;
        int result;
    };
    const Case cases[] = {
        {"enter in an edit", kName, VK_RETURN, IDOK + 100},
        {"enter on a check box", kLoud, VK_RETURN, IDOK + 100},
        {"enter on Cancel", IDCANCEL, VK_RETURN, IDCANCEL + 100},
        {"escape in an edit", kName, VK_ESCAPE, IDCANCEL + 100},
        {"escape on OK", IDOK, VK_ESCAPE, IDCANCEL + 100},
    };
    for (const Case& c : cases) {
        // The recorder lasts for the whole test while a new dialog is run for each case, so
        // earlier commands must go before the clicks are counted.
        recorder().commands.clear();
        then([&] {
            SetFocus(GetDlgItem(active(), c.focus));
            press(c.key);
        });
        EXPECT_EQ(runTestDialog(), c.result) << c.name;
        // Exactly one click shows that the key pressed one button and nothing else. Enter on the
        // check box must press OK without also toggling the box.
        ASSERT_EQ(clicks().size(), 1u) << c.name;
    }
}

TEST_F(DialogManagerTest, TheDefaultLookFollowsTheFocusedPushButtonAndDmSetDefId) {
    then([&] {
        const HWND dialog = active();
        EXPECT_TRUE(isDefaultLook(dialog, IDOK));
        // The answer carries the default button's id in the low word and the DC_HASDEFID mark in
        // the high word.
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
        SetFocus(GetDlgItem(dialog, kApply));
        press(VK_TAB);  // to the edit at the top: the default look returns to OK
    });
    then([&] {
        EXPECT_TRUE(isDefaultLook(active(), IDOK));
        EXPECT_FALSE(isDefaultLook(active(), kApply));
        pressWith(VK_SHIFT, VK_TAB);  // back onto Apply: it looks like the default
    });
    then([&] {
        const HWND dialog = active();
        EXPECT_TRUE(isDefaultLook(dialog, kApply));
        EXPECT_FALSE(isDefaultLook(dialog, IDOK));
        // The focus first leaves Apply for an edit, so that the look follows the default id and
        // not a focused push button. Enter in the edit then presses Cancel, which gives the result
        // 102.
        SetFocus(GetDlgItem(dialog, kName));
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EXPECT_TRUE(isDefaultLook(dialog, IDCANCEL));
        EXPECT_FALSE(isDefaultLook(dialog, IDOK));
        press(VK_RETURN);
    });
    EXPECT_EQ(runTestDialog(), IDCANCEL + 100);
}

TEST_F(DialogManagerTest, MnemonicsReachLabelsPartnersButtonsAndCheckBoxes) {
    std::vector<int> focus;
    then([&] {
        // The label cannot take the focus itself, so the focus recorded next is the Secret edit.
        pressWith(VK_MENU, 'S');  // the label "&Secret:" hands on to its edit
    });
    then([&] {
        focus.push_back(focusId());
        pressWith(VK_MENU, 'L');  // a check box: focused and toggled
    });
    then([&] {
        focus.push_back(focusId());
        EXPECT_EQ(IsDlgButtonChecked(active(), kLoud), BST_CHECKED);
        press('Q');  // the focus wants no characters: the letter alone will do
    });
    then([&] {
        focus.push_back(focusId());
        EXPECT_EQ(IsDlgButtonChecked(active(), kQuiet), BST_CHECKED);
        SetFocus(GetDlgItem(active(), kName));
        press('Q');  // in an edit the letter is typed
    });
    then([&] {
        // Typed without Shift, the key gives a small q. Quiet stays checked, where a second
        // mnemonic press would have cleared it.
        EXPECT_EQ(textOf(active(), kName), "q");
        EXPECT_EQ(IsDlgButtonChecked(active(), kQuiet), BST_CHECKED);
        pressWith(VK_MENU, 'A');  // a push button is pressed where it is
    });
    then([&] {
        focus.push_back(focusId());
        press(VK_ESCAPE);
    });
    runTestDialog();
    // The last entry is Name: Alt+A pressed Apply, but the focus stayed in the edit.
    EXPECT_EQ(focus, (std::vector<int>{kSecret, kLoud, kQuiet, kName}));
    const std::vector<Command> commands = clicks();
    // Escape adds a Cancel click after these three, hence at least three and not exactly three.
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0].id, kLoud);
    EXPECT_EQ(commands[1].id, kQuiet);
    EXPECT_EQ(commands[2].id, kApply);
}

TEST_F(DialogManagerTest, ClicksAndTheSpaceBarPressButtonsWithTheirHandleInTheCommand) {
    // Kept outside the steps because later ones need it. After the dialog has ended it serves just
    // as a value to compare with the recorded handle.
    HWND apply;
    then([&] {
        apply = GetDlgItem(active(), kApply);
        clickAt(apply);
    });
    then([&] { clickAt(GetDlgItem(active(), kLoud)); });
    then([&] {
        // Pressed on Apply, released outside it: no click.
        RECT area;
        GetWindowRect(apply, &area);
        platform::InputEvent event;
        event.kind = platform::InputEvent::Kind::ButtonDown;
        event.x = area.left + 3;
        event.y = area.top + 3;
        platform.backend().pushInput(event);
        // The mouse leaves the button before the release. The press has already given Apply the
        // focus, which the next step checks and then uses for the space bar.
        platform.moveMouse(area.left - 30, area.top - 30);
        event.kind = platform::InputEvent::Kind::ButtonUp;
        event.x = area.left - 30;
        event.y = area.top - 30;
        platform.backend().pushInput(event);
    });
    then([&] {
        EXPECT_EQ(GetFocus(), apply);
        press(VK_SPACE);
    });
    then([&] { press(VK_ESCAPE); });
    runTestDialog();
    const std::vector<Command> commands = clicks();
    // Apply by mouse, Loud, Apply by space bar and Cancel by Escape. A click from the press
    // released outside would make five.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].id, kApply);
    EXPECT_EQ(commands[0].control, apply);
    EXPECT_EQ(commands[0].code, BN_CLICKED);
    EXPECT_EQ(commands[1].id, kLoud);
    EXPECT_EQ(commands[2].id, kApply);
    EXPECT_EQ(commands[3].id, IDCANCEL);
}

TEST_F(DialogManagerTest, DisabledControlsRefuseClicksKeysAndMnemonics) {
    then([&] {
        const HWND dialog = active();
        // The controls are disabled before any input is sent, so none of the clicks or keys can
        // reach them while enabled.
        EnableWindow(GetDlgItem(dialog, kLoud), FALSE);
        EnableWindow(GetDlgItem(dialog, kSecret), FALSE);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        clickAt(GetDlgItem(dialog, kLoud));
        clickAt(GetDlgItem(dialog, kSecret));
        pressWith(VK_MENU, 'L');
        press(VK_RETURN);  // the default button is disabled: nothing
    });
    then([&] {
        EXPECT_EQ(IsDlgButtonChecked(active(), kLoud), BST_UNCHECKED);
        // The click on the disabled Secret edit must not take the focus from Name.
        EXPECT_EQ(focusId(), kName);
        EXPECT_TRUE(clicks().empty());
        press(VK_ESCAPE);
    });
    // The result must come from Escape: had Enter pressed the disabled OK, the dialog would have
    // ended with 101.
    EXPECT_EQ(runTestDialog(), IDCANCEL + 100);
}

TEST_F(DialogManagerTest, DisabledControlsAreDrawnWithGreyText) {
    // Counts the pixels in the control's window rectangle that match one colour exactly. It reads
    // the screen, so the control has to be painted by then.
    auto inkIn = [&](HWND control, std::uint32_t colour) {
        RECT area;
        GetWindowRect(control, &area);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += platform.screenPixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    };
    constexpr std::uint32_t black = 0x000000;
    constexpr std::uint32_t grey = 0x808080;
    int checkInkBefore = 0;
    then([&] {
        const HWND label = GetDlgItem(active(), 10);
        const HWND check = GetDlgItem(active(), kLoud);
        // More than 10 pixels are asked for, so that a few stray ones do not count as text.
        EXPECT_GT(inkIn(label, black), 10);
        EXPECT_EQ(inkIn(label, grey), 0);
        checkInkBefore = inkIn(check, black);
        EnableWindow(label, FALSE);
        EnableWindow(check, FALSE);
        // Lets the loop repaint the disabled controls before the next step reads their pixels.
        giveTime(50);
    });
    then([&] {
        const HWND label = GetDlgItem(active(), 10);
        EXPECT_EQ(inkIn(label, black), 0);
        EXPECT_GT(inkIn(label, grey), 10);
        // The box keeps its black inner edge; the label's black is gone.
        EXPECT_LT(inkIn(GetDlgItem(active(), kLoud), black), checkInkBefore - 10);
        press(VK_ESCAPE);
    });
    runTestDialog();
}

TEST_F(DialogManagerTest, InitDialogTrueFocusesTheFirstTabStopAndFalseKeepsTheProceduresChoice) {
    // Returning false passes other messages on to recordingProc's own handling, so Escape can
    // still end the dialog. Returning true makes the value in answer the procedure's result.
    recorder().before = [](HWND dialog, UINT message, WPARAM, LPARAM, BOOL& answer) {
        if (message != WM_INITDIALOG) {
            return false;
        }
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // FALSE tells the dialog manager that the procedure has set the focus itself. With TRUE
        // the focus would go to Name, the first tab stop.
        answer = FALSE;
        return true;
    };
    int focusAfterFalse = 0;
    then([&] {
        focusAfterFalse = focusId();
        press(VK_ESCAPE);
    });
    runTestDialog();
    EXPECT_EQ(focusAfterFalse, IDCANCEL);

    recorder().before = [](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message != WM_INITDIALOG) {
            return false;
        }
        // wParam of WM_INITDIALOG names the control that gets the focus if the answer is TRUE.
        EXPECT_EQ(HWND(wParam), GetDlgItem(dialog, kName));  // the first tab stop
        // The text is in place before the dialog manager sets the focus, so the selection made on
        // focus covers its six characters.
        SetDlgItemText(dialog, kName, "preset");
        answer = TRUE;
        return true;
    };
    DWORD selection = 0;
    then([&] {
        EXPECT_EQ(focusId(), kName);
        selection = static_cast<DWORD>(SendDlgItemMessage(active(), kName, EM_GETSEL, 0, 0));
        press(VK_ESCAPE);
    });
    runTestDialog();
    EXPECT_EQ(selection, static_cast<DWORD>(MAKELPARAM(0, 6)));  // all of it selected
}

TEST_F(DialogManagerTest, SystemMenuCloseIsCancelUnlessCancelIsDisabled) {
    then([&] {
        const HWND dialog = active();
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        // Both ways of closing, the system command and Alt+F4, are tried while Cancel is disabled.
        // The next step finds no click and the dialog still open.
        SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        pressWith(VK_MENU, VK_F4);
    });
    then([&] {
        EXPECT_TRUE(clicks().empty());
        EnableWindow(GetDlgItem(active(), IDCANCEL), TRUE);
        // The same key closes the dialog once Cancel is enabled, which shows that the disabled
        // button was what held it back.
        pressWith(VK_MENU, VK_F4);
    });
    EXPECT_EQ(runTestDialog(), IDCANCEL + 100);
}

TEST_F(DialogManagerTest, ItemHelpersReadAndWriteTextsNumbersAndChecks) {
    then([&] {
        const HWND dialog = active();
        SetDlgItemText(dialog, kName, "abc");
        EXPECT_EQ(textOf(dialog, kName), "abc");
        // An unknown id gives length 0, and with no room in the buffer a null pointer is accepted.
        EXPECT_EQ(GetDlgItemText(dialog, 999, nullptr, 0), 0);
        EXPECT_FALSE(GetDlgItem(dialog, 999));
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, kQuiet)), kQuiet);

        struct IntCase {
            const char* text;
            BOOL isSigned;
            UINT value;
            BOOL translated;
        };
        // The numbers are held to 16 bits: 65535 is the largest unsigned value and 65536 fails,
        // while 32768 is too large when signed. Blanks around the digits are accepted. A minus
        // sign in an unsigned read, a trailing letter and an empty text give 0 with translated
        // FALSE.
        const IntCase numbers[] = {
            {"42", FALSE, 42, TRUE},
            {" 7 ", FALSE, 7, TRUE},
            {"-5", TRUE, static_cast<UINT>(-5), TRUE},
            {"-5", FALSE, 0, FALSE},
            {"65535", FALSE, 65535, TRUE},
            {"65536", FALSE, 0, FALSE},
            {"32768", TRUE, 0, FALSE},
            {"12x", FALSE, 0, FALSE},
            {"", FALSE, 0, FALSE},
        };
        for (const IntCase& c : numbers) {
            SetDlgItemText(dialog, kName, c.text);
            // Starts as neither TRUE nor FALSE, so the check fails if the call leaves the flag
            // unwritten.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(dialog, kName, &translated, c.isSigned), c.value) << c.text;
            EXPECT_EQ(translated, c.translated) << c.text;
        }
        SetDlgItemInt(dialog, kName, static_cast<UINT>(-12), TRUE);
        EXPECT_EQ(textOf(dialog, kName), "-12");
        // Read as a signed 16-bit number, 65000 would be written as -536, so this shows that the
        // signed flag is obeyed.
        SetDlgItemInt(dialog, kName, 65000, FALSE);
        EXPECT_EQ(textOf(dialog, kName), "65000");

        EXPECT_TRUE(CheckDlgButton(dialog, kQuiet, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, kQuiet), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessage(dialog, kQuiet, BM_GETCHECK, 0, 0), BST_CHECKED);
        CheckDlgButton(dialog, IDOK, BST_CHECKED);  // a push button holds no check
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDOK), BST_UNCHECKED);
        EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));

        const HICON stop = LoadIcon(HINSTANCE(), IDI_HAND);
        // Setting an icon answers with the one held before, and 0 means there was none.
        EXPECT_EQ(SendDlgItemMessage(dialog, 17, STM_SETICON, stop.value(), 0), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 17, STM_GETICON, 0, 0), stop.value());
        press(VK_ESCAPE);
    });
    runTestDialog();
}

TEST_F(DialogManagerTest, WmNextDlgCtlMovesForwardBackwardOrToAGivenControl) {
    std::vector<int> order;
    then([&] {
        const HWND dialog = active();
        // With lParam 0, wParam is a direction: 0 moves to the next tab stop and 1 to the previous
        // one. From Name this goes to Secret and back.
        SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
        order.push_back(focusId());
        SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
        order.push_back(focusId());
        // With lParam TRUE, wParam is the handle of the control to focus. The default look must
        // move along with the focus, as it does with Tab.
        SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDCANCEL).value(), TRUE);
        order.push_back(focusId());
        EXPECT_TRUE(isDefaultLook(dialog, IDCANCEL));
        press(VK_ESCAPE);
    });
    runTestDialog();
    EXPECT_EQ(order, (std::vector<int>{kSecret, kName, IDCANCEL}));
}

TEST_F(DialogManagerTest, BadHandlesAndTemplatesAreRefused) {
    // No steps are queued in this test, since none of these calls may open a dialog. A failure to
    // create one is reported as -1, which no button's id plus 100 can give here.
    EXPECT_EQ(DialogBox(HINSTANCE(), MAKEINTRESOURCE(4321), HWND(), recordingProc), -1);
    EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), nullptr, HWND(), recordingProc), -1);
    // The template is good, so the refusal comes from an owner handle that names no window.
    EXPECT_EQ(
        DialogBoxIndirect(HINSTANCE(), &kTemplate, HWND(std::uint16_t{0x7777}), recordingProc), -1);
    EXPECT_FALSE(EndDialog(HWND(std::uint16_t{0x7777}), 1));
    EXPECT_FALSE(GetDlgItem(HWND(), IDOK));
    EXPECT_EQ(SendDlgItemMessage(HWND(), IDOK, BM_GETCHECK, 0, 0), 0);
    MSG msg{};
    EXPECT_FALSE(IsDialogMessage(HWND(), &msg));
    EXPECT_FALSE(IsDialogMessage(HWND(), nullptr));
}

// A control that asks for Enter, as the directory list does while it has
// the focus: the key goes to it instead of pressing the default button.
WNDPROC editProcedure = nullptr;
// Kept at file level, like the saved procedure, because a window procedure is a plain function and
// cannot capture a test's variables.
int returnsSeen = 0;

// Stands in front of the edit's own procedure. It claims Enter, counts the character that follows,
// and hands the other messages on, so the edit goes on working as before.
LRESULT wantsReturn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager passes the key in wParam when it asks. Answering for VK_RETURN alone
    // leaves Tab to the dialog.
    if (message == WM_GETDLGCODE && wParam == VK_RETURN) {
        return DLGC_WANTALLKEYS;
    }
    // Once claimed, Enter arrives as a carriage return character. It is counted and goes no
    // further.
    if (message == WM_CHAR && wParam == '\r') {
        ++returnsSeen;
        return 0;
    }
    return CallWindowProc(editProcedure, window, message, wParam, lParam);
}

TEST_F(DialogManagerTest, AControlThatWantsAllKeysGetsEnterInsteadOfTheDefaultButton) {
    // The counter outlives a single test, so it starts again from zero here.
    returnsSeen = 0;
    then([&] {
        const HWND edit = GetDlgItem(active(), kName);
        // SetWindowLong returns the procedure it replaces. That must be stored before messages are
        // passed on, since wantsReturn calls it.
        editProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(wantsReturn)));
        press(VK_RETURN);
    });
    then([&] {
        EXPECT_EQ(returnsSeen, 1);
        EXPECT_TRUE(clicks().empty());
        press(VK_TAB);  // Tab is still the dialog's
    });
    then([&] {
        EXPECT_EQ(focusId(), kSecret);
        // Secret still has its ordinary procedure, so Enter presses OK and the count stays at 1.
        press(VK_RETURN);
    });
    EXPECT_EQ(runTestDialog(), IDOK + 100);
    EXPECT_EQ(returnsSeen, 1);
}

TEST_F(DialogManagerTest, MalformedTemplatesMakeSmallerDialogsOrNoneButNeverCrash) {
    // An item without a class, one with an unknown class, and a button with extreme coordinates.
    // At a character width of 6, 32767 units come to 49150 pixels, more than a signed 16-bit value
    // can hold.
    const DialogItemTemplate odd[] = {
        {1, nullptr, "no class", 0, 0, 10, 10, 0},
        {2, "nosuchclass", "", 0, 0, 10, 10, 0},
        {3, "button", nullptr, -30000, -30000, 32767, 32767, BS_PUSHBUTTON | WS_TABSTOP},
    };
    DialogTemplate bad = kTemplate;
    // The count still says 13 items, so a null list makes the template unusable and no dialog is
    // opened.
    bad.items = nullptr;
    EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), &bad, HWND(), recordingProc), -1);

    bad.items = odd;
    // A negative count is treated as no items. Escape still ends the dialog with IDCANCEL although
    // there is no Cancel button.
    bad.itemCount = -4;
    then([&] { press(VK_ESCAPE); });  // no controls: the dialog takes the keys itself
    EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), &bad, HWND(), recordingProc), IDCANCEL + 100);

    // The real count returns, now with the largest size and with no caption or font name. The
    // dialog must still open and answer Escape.
    bad.itemCount = static_cast<std::int16_t>(std::size(odd));
    bad.cx = 32767;
    bad.cy = 32767;
    bad.caption = nullptr;
    bad.faceName = nullptr;
    then([&] {
        int controls = 0;
        // Walks the dialog's child windows from the first through their siblings until the handle
        // is null. The button is the one expected to be there, in spite of its extreme position
        // and missing caption.
        for (HWND child = GetWindow(active(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            ++controls;
        }
        EXPECT_EQ(controls, 1);  // the two without a known class are left out
        press(VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), &bad, HWND(), recordingProc), IDCANCEL + 100);
}

}  // namespace
}  // namespace dialog_test
