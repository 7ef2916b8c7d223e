// The program's own dialog templates, opened from the resources and driven
// by keys and clicks the way their procedures will use them.
#include "resources/dialog_templates.h"
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "resources/program_resources.h"

namespace dialog_test {
namespace {

// These tests open templates from the installed resources through open(), which blocks until the
// dialog ends. Steps queued beforehand with then() press keys and compare focus, text and size,
// while functions placed in recorder().before do the set-up that a template's own procedure would
// do.
class DialogTemplatesTest : public DialogTest {
  protected:
    int open(WORD id, DLGPROC procedure = recordingProc) {
        return DialogBox(HINSTANCE(std::uint16_t{1}), MAKEINTRESOURCE(id), HWND(), procedure);
    }
    // A null start yields the first tab stop, and the search wraps, so the walk ends on meeting
    // the first again: New Collection gives 1035, IDOK, IDCANCEL, then 1035 stops it. A dialog
    // without tab stops gives an empty list.
    std::vector<int> tabOrder(HWND dialog) {
        std::vector<int> ids;
        const HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
        for (HWND at = first; at;) {
            ids.push_back(GetDlgCtrlID(at));
            at = GetNextDlgTabItem(dialog, at, FALSE);
            if (at == first) {
                break;
            }
        }
        return ids;
    }
};

// cx and cy are in dialog units, as in the template; tabStops lists control ids in the order Tab
// visits them, and is empty when no control is a stop.
struct TemplateCase {
    WORD id;
    const char* caption;
    int cx;
    int cy;
    int controls;
    std::vector<int> tabStops;
};

TEST_F(DialogTemplatesTest, EachTemplateOpensWithItsCaptionSizeControlsAndTabOrder) {
    const TemplateCase cases[] = {
        {dialogNewCollection, "New Collection", 177, 102, 7, {1035, IDOK, IDCANCEL}},
        {dialogChangePassword,
         "Change Password",
         202,
         101,
         10,
         {104, 105, 106, IDOK, 109, IDCANCEL}},
        {dialogPasswordPrompt, "Vantelle", 202, 110, 7, {107}},
        {dialogInvalidPassword, "Vantelle", 189, 91, 4, {}},
        {dialogConfiguration,
         "Vantelle Configuration",
         274,
         248,
         35,
         {1030, 203,  213,  212,      214,  215,  211, 202, 1029, 1028, 208,
          204,  1031, IDOK, IDCANCEL, 1027, 1024, 201, 207, 205,  1033}},
        {dialogCredits, "Credits", 199, 136, 6, {IDOK}},
    };
    for (const TemplateCase& c : cases) {
        then([&] {
            const HWND dialog = active();
            char caption[64];
            GetWindowText(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, c.caption);
            const TEXTMETRIC metrics = fontMetricsOf(dialog);
            RECT client;
            GetClientRect(dialog, &client);
            // A horizontal dialog unit is a quarter of the average character width, a vertical one
            // an eighth of the height. With a 6 by 13 font, 177 by 102 units make 265 by 165
            // pixels; multiplying first leaves the rounding down to the end.
            EXPECT_EQ(client.right, c.cx * metrics.tmAveCharWidth / 4) << c.caption;
            EXPECT_EQ(client.bottom, c.cy * metrics.tmHeight / 8) << c.caption;
            int controls = 0;
            for (HWND child = GetWindow(dialog, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                ++controls;
            }
            EXPECT_EQ(controls, c.controls) << c.caption;
            EXPECT_EQ(tabOrder(dialog), c.tabStops) << c.caption;
            // Escape sends IDCANCEL even where no Cancel button is a tab stop, as in Credits, so
            // one key closes each case.
            press(VK_ESCAPE);
        });
        EXPECT_EQ(open(c.id), IDCANCEL + 100) << c.caption;
    }
}

// At 192 dpi the dialog font is twice as large in every measure, so each
// template is twice its size in pixels, and a message box's buttons with it.
TEST_F(DialogTemplatesTest, At192DpiTheDialogFontAndEveryDialogAreTwiceTheSize) {
    struct Measured {
        TEXTMETRIC font;
        RECT configuration;
        RECT boxButton;
    };
    // Measures at one dpi, starting from a restarted platform whose resources are installed again
    // before the first dialog opens. The two blocking calls run the steps that fill measured, so
    // it is complete on return.
    const auto measure = [&](int dpi) {
        platform.restartAtDpi(dpi);
        installProgramResources();
        Measured measured{};
        then([&] {
            measured.font = fontMetricsOf(active());
            GetClientRect(active(), &measured.configuration);
            press(VK_ESCAPE);
        });
        EXPECT_EQ(open(dialogConfiguration), IDCANCEL + 100);
        then([&] {
            GetWindowRect(GetDlgItem(active(), IDOK), &measured.boxButton);
            press(VK_RETURN);
        });
        MessageBox(HWND(), "A line of text", "Box", MB_OK);
        return measured;
    };
    const Measured base = measure(96);
    const Measured large = measure(192);
    EXPECT_EQ(large.font.tmHeight, 2 * base.font.tmHeight);
    EXPECT_EQ(large.font.tmAveCharWidth, 2 * base.font.tmAveCharWidth);
    EXPECT_EQ(large.configuration.right, 274 * large.font.tmAveCharWidth / 4);
    EXPECT_EQ(large.configuration.bottom, 248 * large.font.tmHeight / 8);
    // The button may differ by 2 pixels from exact doubling, for rounding; the dialog's client
    // area is held to the exact formula: 274 units make 411 pixels at an average width of 6, 822
    // at 12.
    EXPECT_NEAR(large.boxButton.right - large.boxButton.left,
                2 * (base.boxButton.right - base.boxButton.left), 2);
    EXPECT_NEAR(large.boxButton.bottom - large.boxButton.top,
                2 * (base.boxButton.bottom - base.boxButton.top), 2);
    platform.restartAtDpi(96);
    installProgramResources();
}

// The Change Password dialog as its procedure sets it up when no password
// is stored: Old disabled, Cancel the default and OK disabled until New
// has text.
bool changePasswordWithoutPassword(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                   BOOL& answer) {
    if (message == WM_INITDIALOG) {
        for (int id : {104, 105, 106}) {
            // Posted, so the limit arrives once the dialog's message loop runs, not during
            // WM_INITDIALOG.
            PostMessage(GetDlgItem(dialog, id), EM_LIMITTEXT, 20, 0);
        }
        EnableWindow(GetDlgItem(dialog, 104), FALSE);
        // A label's mnemonic passes the focus to the next control, so the label is disabled with
        // its edit; Alt+O then finds nothing.
        EnableWindow(GetDlgItem(dialog, 100), FALSE);
        // The default moves to Cancel before OK is disabled, so Enter has an enabled button to
        // press.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        SetFocus(GetDlgItem(dialog, 105));
        // FALSE because the focus was set here; TRUE would let the dialog manager move it to a
        // control of its choice.
        answer = FALSE;
        return true;
    }
    if (message == WM_COMMAND && wParam == 105) {
        // In this message layout wParam is the control id alone, and the low word of lParam is the
        // control's handle.
        const bool typed = GetWindowTextLength(HWND(LOWORD(lParam))) > 0;
        // Both follow the text each time New reports: the first character makes OK the enabled
        // default, and clearing the edit brings Cancel back.
        SendMessage(dialog, DM_SETDEFID, typed ? IDOK : IDCANCEL, 0);
        EnableWindow(GetDlgItem(dialog, IDOK), typed);
        answer = TRUE;
        return true;
    }
    return false;
}

TEST_F(DialogTemplatesTest, ChangePasswordWithoutAPasswordPressesCancelUntilNewHasText) {
    recorder().before = changePasswordWithoutPassword;
    then([&] {
        EXPECT_EQ(focusId(), 105);
        press(VK_RETURN);
    });
    EXPECT_EQ(open(dialogChangePassword), IDCANCEL + 100);

    std::vector<int> focus;
    then([&] {
        pressWith(VK_MENU, 'O');  // Old and its label are disabled: nothing
        pressWith(VK_MENU, 'R');
    });
    then([&] {
        focus.push_back(focusId());
        pressWith(VK_MENU, 'N');
    });
    then([&] {
        focus.push_back(focusId());
        type("abcdefghijklmnopqrstuvwxyz");
    });
    then([&] {
        EXPECT_EQ(textOf(active(), 105), "abcdefghijklmnopqrst");  // 20 characters
        press(VK_RETURN);
    });
    EXPECT_EQ(open(dialogChangePassword), IDOK + 100);
    EXPECT_EQ(focus, (std::vector<int>{106, 105}));
}

TEST_F(DialogTemplatesTest, ChangePasswordMnemonicsReachTheEditsAndHelp) {
    std::vector<int> focus;
    then([&] { pressWith(VK_MENU, 'N'); });
    for (char key : {'R', 'O', 'H'}) {
        // Each step records where the previous mnemonic led before it sends its own: N led to 105,
        // R to 106, O to 104. The key is copied because the loop is over when the step runs.
        then([&, key] {
            focus.push_back(focusId());
            pressWith(VK_MENU, key);
        });
    }
    then([&] { press(VK_ESCAPE); });
    open(dialogChangePassword);
    EXPECT_EQ(focus, (std::vector<int>{105, 106, 104}));
    // H pressed the Help button, 109, without closing the dialog; the second click is the IDCANCEL
    // from Escape.
    ASSERT_EQ(clicks().size(), 2u);
    EXPECT_EQ(clicks()[0].id, 109);
}

bool passwordPrompt(HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
    if (message == WM_INITDIALOG) {
        SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value(),
                           0);
        PostMessage(GetDlgItem(dialog, 107), EM_LIMITTEXT, 20, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        answer = TRUE;
        return true;
    }
    // The system uses the low four bits of wParam itself, so they are masked off: 0xF063 still
    // compares equal to SC_CLOSE, 0xF060.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        answer = TRUE;  // refused
        return true;
    }
    return false;
}

TEST_F(DialogTemplatesTest, ThePasswordPromptKeepsTheFocusInItsEditAndTakesTwentyCharacters) {
    recorder().before = passwordPrompt;
    then([&] {
        EXPECT_EQ(focusId(), 107);
        press(VK_TAB);  // the only tab stop
        type("abcdefghijklmnopqrstuvwxyz");
        pressWith(VK_MENU, VK_F4);  // Close is refused
    });
    then([&] {
        EXPECT_EQ(focusId(), 107);
        EXPECT_EQ(textOf(active(), 107), "abcdefghijklmnopqrst");
        RECT icon;
        GetWindowRect(GetDlgItem(active(), 108), &icon);
        EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(platform.screenPixel(icon.left + 8, icon.top + 16), 0xFFFF00u)
            << "the exclamation icon's yellow disc";
        press(VK_RETURN);
    });
    EXPECT_EQ(open(dialogPasswordPrompt), IDOK + 100);
    // Had Alt+F4 got through, an IDCANCEL would stand among the clicks.
    for (const Command& click : clicks()) {
        EXPECT_EQ(click.id, IDOK);
    }
}

TEST_F(DialogTemplatesTest, TheIncorrectPasswordNoticeEndsOnEnterEscapeAndAClickOnOk) {
    enum class Way { Enter, Escape, Click };
    for (Way way : {Way::Enter, Way::Escape, Way::Click}) {
        // Three dialogs run in one test, so the list is emptied for the count of one click below
        // to hold for each.
        recorder().commands.clear();
        then([&, way] {
            EXPECT_EQ(GetFocus(), active());  // no control takes the focus
            if (way == Way::Click) {
                clickAt(GetDlgItem(active(), IDOK));
            } else {
                press(way == Way::Enter ? VK_RETURN : VK_ESCAPE);
            }
        });
        EXPECT_EQ(open(dialogInvalidPassword), (way == Way::Escape ? IDCANCEL : IDOK) + 100);
        EXPECT_EQ(clicks().size(), 1u);
        EXPECT_EQ(user::liveWindows(), windowsAtStart);
    }
}

TEST_F(DialogTemplatesTest, ConfigurationMnemonicsReachGroupedListsAndCheckBoxes) {
    std::vector<int> focus;
    then([&] { pressWith(VK_MENU, 'L'); });  // "Image &Location": past the text to its list
    then([&] {
        focus.push_back(focusId());
        pressWith(VK_MENU, 'P');  // "&Password Protected"
    });
    then([&] {
        focus.push_back(focusId());
        // The check box's mnemonic clicks it as well as focusing it, which ticks it and gives the
        // first recorded click.
        EXPECT_EQ(IsDlgButtonChecked(active(), 205), BST_CHECKED);
        pressWith(VK_MENU, 'S');  // "&Set Password..." is disabled in the template
        press(VK_RETURN);         // no default button: Enter is OK
    });
    EXPECT_EQ(open(dialogConfiguration), IDOK + 100);
    EXPECT_EQ(focus, (std::vector<int>{211, 205}));
    ASSERT_EQ(clicks().size(), 2u);
    EXPECT_EQ(clicks()[0].id, 205);
    EXPECT_EQ(clicks()[1].id, IDOK);
}

TEST_F(DialogTemplatesTest, TheProgramsIconShowsInAnIconStatic) {
    const HICON programIcon = LoadIcon(HINSTANCE(std::uint16_t{1}), MAKEINTRESOURCE(100));
    ASSERT_TRUE(programIcon);
    recorder().before = [&](HWND dialog, UINT message, WPARAM, LPARAM, BOOL& answer) {
        if (message != WM_INITDIALOG) {
            return false;
        }
        SendDlgItemMessage(dialog, 108, STM_SETICON, programIcon.value(), 0);
        answer = TRUE;
        return true;
    };
    then([&] {
        RECT icon;
        GetWindowRect(GetDlgItem(active(), 108), &icon);
        // Counts pixels that differ from the grey face; a static that drew nothing would give 0.
        int painted = 0;
        for (int y = icon.top; y < icon.bottom; ++y) {
            for (int x = icon.left; x < icon.right; ++x) {
                painted += platform.screenPixel(x, y) != 0xC0C0C0u ? 1 : 0;
            }
        }
        EXPECT_GT(painted, 100) << "the icon's pixels over the grey face";
        press(VK_ESCAPE);
    });
    open(dialogInvalidPassword);
}

}  // namespace
}  // namespace dialog_test
