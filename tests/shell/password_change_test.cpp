// The Change Password dialog opened on its own, driven by input as a user
// would: which fields and buttons it offers, what it stores, what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/help/help_viewer.h"
#include "resources/dialog_templates.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/help_key_filter.h"
#include "shell/modal_dialog.h"
#include "shell/password_dialogs.h"
#include "tests/shell/password_profile.h"
#include "tests/support/environment_setting.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"
#include "tests/support/window_text.h"

namespace {

using testing_support::HeadlessPlatform;
using testing_support::windowText;

using Step = std::function<void(HWND active)>;

std::string itemText(HWND dialog, int id) {
    return windowText(GetDlgItem(dialog, id));
}

bool enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

// DM_GETDEFID answers with the button's id in the low word and a flag in the high word, so the
// flag has to be cut off before the id is compared.
int defaultButton(HWND dialog) {
    return LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
}

// Whether one of the window's children shows the text.
bool showsText(HWND window, const std::string& text) {
    // Walks the direct children only, and a text has to match as a whole, line breaks included.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (windowText(child) == text) {
            return true;
        }
    }
    return false;
}

// The default given when the profile is read. It tells a key that is absent from one that is there
// with an empty value, which reads as "".
constexpr const char* missing = "(missing)";

// The program as the configuration run has it when Set Password is pressed:
// its strings loaded, the F1 filter installed, the profile file given.
struct ChangePasswordRun {
    HeadlessPlatform platform;

    // What the profile held before the dialog opened. A hash is salted and cannot be made again
    // for comparison, so tests that expect no change compare with this text.
    std::string initialValue;

    explicit ChangePasswordRun(const char* stored, testing_support::PasswordForm form =
                                                       testing_support::PasswordForm::hashed) {
        testing_support::startConfiguration();
        loadStrings();
        platform.root().writeFile("c/windows/vantelle.ini",
                                  testing_support::passwordProfile(stored, 1, form));
        // Read only after the profile is written; for a null password it becomes the missing
        // marker.
        initialValue = storedPassword();
    }
    ~ChangePasswordRun() { removeHelpKeyFilter(); }

    // Opens the dialog and does each step when the program is next idle,
    // with the window active then; the dialog's result.
    int run(const std::vector<Step>& steps) {
        // The steps are queued before the dialog opens because runModalDialog returns only when
        // the dialog has ended; they run from inside its message loop. The active window is asked
        // for when a step runs, so a step that follows the opening of a message box is given the
        // box and not the dialog.
        for (const Step& step : steps) {
            platform.whenIdle([step] { step(GetActiveWindow()); });
        }
        // A run without a result becomes -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        return runModalDialog(app.appInstance, dialogChangePassword, HWND(), DLGCHANGEPASSWORD)
            .value_or(-1);
    }
    void typeInto(HWND dialog, int editId, const std::string& text) {
        // The text goes to whichever window has the focus, so the field needs it first. For a row
        // without an old password the text is empty, and a disabled Old Password field gets
        // nothing typed.
        SetFocus(GetDlgItem(dialog, editId));
        platform.typeText(text);
    }
    // A step that finds a message box over dialog with that caption and
    // text, and closes it.
    Step messageBox(const HWND& dialog, std::string caption, std::string text) {
        // The step is built before the dialog exists, so the handle is captured by reference and
        // read only when the step runs; the caller's variable has to outlive the run. The caption
        // and the text are copied, because the parameters are gone by then.
        return [this, &dialog, caption, text](HWND box) {
            // A different active window shows that a box really came up over the dialog.
            EXPECT_NE(box, dialog);
            EXPECT_EQ(windowText(box), caption);
            EXPECT_TRUE(showsText(box, text)) << text;
            // Return presses the box's default button, and the next step then finds the dialog
            // active again.
            platform.pressKey(VK_RETURN);
        };
    }
    std::string storedPassword() {
        char text[storedPasswordSize] = {};
        GetPrivateProfileString("ScreenSaver", "Password", missing, text, sizeof text,
                                "vantelle.ini");
        return text;
    }
};

TEST(ChangePassword, WithoutAPasswordOldIsOffAndEnterCancelsUntilNewHasText) {
    ChangePasswordRun change(nullptr);
    // Each step checks what the key of the step before it did, then gives the next key. One step
    // could not do both, since the key is handled only once the step has returned to the program.
    EXPECT_EQ(change.run({[&](HWND d) {
                              EXPECT_FALSE(enabled(d, oldPasswordEditId));
                              EXPECT_FALSE(enabled(d, oldPasswordLabelId));
                              for (const int id : {newPasswordEditId, newPasswordLabelId,
                                                   retypePasswordEditId, retypePasswordLabelId}) {
                                  EXPECT_TRUE(enabled(d, id)) << id;
                              }
                              EXPECT_FALSE(enabled(d, IDOK));
                              EXPECT_EQ(defaultButton(d), IDCANCEL);
                              // With Old Password disabled, the focus starts in the first field
                              // that can take text.
                              EXPECT_EQ(GetFocus(), GetDlgItem(d, newPasswordEditId));
                              change.platform.typeCharacter('a');
                          },
                          [&](HWND d) {
                              EXPECT_TRUE(enabled(d, IDOK));
                              EXPECT_EQ(defaultButton(d), IDOK);
                              // Takes the single character away again, so the next step must find
                              // the buttons as they were at the start.
                              change.platform.pressKey(VK_BACK);
                          },
                          [&](HWND d) {
                              EXPECT_FALSE(enabled(d, IDOK));
                              EXPECT_EQ(defaultButton(d), IDCANCEL);
                              // Return presses the default button, which is Cancel again, hence
                              // the result 0.
                              change.platform.pressKey(VK_RETURN);
                          }}),
              0);
    // The marker and not "": cancelling must not even create an empty key.
    EXPECT_EQ(change.storedPassword(), missing);
}

TEST(ChangePassword, WithAPasswordNewAndRetypeWaitForTheOldOne) {
    ChangePasswordRun change("secret");
    // The labels are checked with their fields, so that the two are greyed and enabled together.
    const auto newAndRetypeEnabled = [](HWND d, bool on) {
        for (const int id :
             {newPasswordEditId, newPasswordLabelId, retypePasswordEditId, retypePasswordLabelId}) {
            EXPECT_EQ(enabled(d, id), on) << id;
        }
    };
    EXPECT_EQ(change.run({[&](HWND d) {
                              newAndRetypeEnabled(d, false);
                              EXPECT_TRUE(enabled(d, oldPasswordEditId));
                              // Unlike the dialog without a stored password, OK can be pressed
                              // here from the start.
                              EXPECT_TRUE(enabled(d, IDOK));
                              EXPECT_EQ(defaultButton(d), IDOK);
                              EXPECT_EQ(GetFocus(), GetDlgItem(d, oldPasswordEditId));
                              // This is not the stored password. Any text in Old Password enables
                              // the other fields; whether it is right is judged only when OK is
                              // pressed.
                              change.platform.typeCharacter('x');
                          },
                          [&](HWND d) {
                              newAndRetypeEnabled(d, true);
                              change.platform.pressKey(VK_BACK);
                          },
                          [&](HWND d) {
                              newAndRetypeEnabled(d, false);
                              change.platform.pressKey(VK_ESCAPE);
                          }}),
              0);
    // Escape leaves the stored hash exactly as it was, byte for byte.
    EXPECT_EQ(change.storedPassword(), change.initialValue);
}

// An old scrambled value is accepted as the old password and replaced by a
// hash.
TEST(ChangePassword, StoresTheNewPasswordHashedAndRemovesItWhenNewIsLeftEmpty) {
    using testing_support::PasswordForm;
    // Each row starts from a fresh profile and names the password that the new value must accept.
    // The long texts have 25 characters, of which the last five are dropped:
    // "abcdefghijklmnopqrstuvwxy" counts as "abcdefghijklmnopqrst". That holds for Old Password
    // too, so the 25 characters still match the 20 that were stored.
    const struct {
        const char* stored;
        const char* oldText;
        const char* newText;
        const char* retypeText;
        const char* storedFor;  // the password the new value stands for; "" none
        PasswordForm form = PasswordForm::hashed;
    } cases[] = {
        {nullptr, "", "Hello", "hello", "HELLO"},  // retyped in another case
        {"secret", "SECRET", "new one", "new one", "new one"},
        {"secret", "secret", "", "", ""},
        {"", "", "abc", "abc", "abc"},
        // Each field takes 20 characters.
        {nullptr, "", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy",
         "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrstuvwxy", "", "", ""},
        {"Secret", "secret", "fresh", "FRESH", "fresh", PasswordForm::encoded},
    };
    for (const auto& c : cases) {
        ChangePasswordRun change(c.stored, c.form);
        // The old password is typed in a step of its own, because New Password takes no text until
        // Old Password has some.
        EXPECT_EQ(change.run({[&](HWND d) { change.typeInto(d, oldPasswordEditId, c.oldText); },
                              [&](HWND d) { change.typeInto(d, newPasswordEditId, c.newText); },
                              [&](HWND d) {
                                  // Retype is still empty at this point. Its limit shows in the
                                  // result instead: 25 characters typed in both fields still
                                  // agree.
                                  for (const int id : {oldPasswordEditId, newPasswordEditId}) {
                                      EXPECT_LE(GetWindowTextLength(GetDlgItem(d, id)),
                                                maxPasswordLength);
                                  }
                                  change.typeInto(d, retypePasswordEditId, c.retypeText);
                                  // Return has to reach OK in every row, also where New Password
                                  // is empty and the password is to be removed; the result is then
                                  // 1.
                                  change.platform.pressKey(VK_RETURN);
                              }}),
                  1)
            << c.newText;
        const std::string stored = change.storedPassword();
        // A removed password leaves the key with an empty value. The marker for an absent key
        // would fail here.
        if (c.storedFor[0] == '\0') {
            EXPECT_EQ(stored, "") << c.newText;
        } else {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // the prefix.
            EXPECT_EQ(stored.rfind("$y$", 0), 0u) << c.newText << ": " << stored;
            // The salt makes the stored text different each time, so it is checked by matching the
            // password and not by comparing texts.
            EXPECT_TRUE(passwordMatches(c.storedFor, stored.c_str())) << c.newText;
        }
    }
}

// Here the profile file is a link into a folder that does not exist, so its
// replacement cannot be made. The message names the real file, the home
// folder as ~.
TEST(ChangePassword, APasswordThatCannotBeSavedIsToldAndTheDialogStaysOpen) {
    ChangePasswordRun change(nullptr);
    // Makes the test's root the home folder, so c/windows/vantelle.ini below it is shown with ~ in
    // front.
    const testing_support::EnvironmentSetting home("HOME", change.platform.root().path().string());
    const auto profile = change.platform.root().path() / "c/windows/vantelle.ini";
    std::filesystem::remove(profile);
    // A relative target is looked up from the link's own folder, here c/windows/gone. That folder
    // is absent, so opening or creating the file fails with the error text expected below. The
    // regular file written by the constructor has to go first, or the link could not be made.
    std::filesystem::create_symlink("gone/vantelle.ini", profile);
    HWND dialog{};
    // Set by the step that checks the box, so the test cannot pass without that step having run.
    bool told = false;
    EXPECT_EQ(change.run({[&](HWND d) {
                              dialog = d;
                              change.typeInto(d, newPasswordEditId, "abc");
                          },
                          [&](HWND d) { change.typeInto(d, retypePasswordEditId, "abc"); },
                          [&](HWND) { change.platform.pressKey(VK_RETURN); },
                          [&](HWND box) {
                              told = true;
                              change.messageBox(dialog, "Change Password",
                                                "The new password could not be saved in "
                                                "C:\\WINDOWS\\vantelle.ini "
                                                "(~/c/windows/vantelle.ini).\n\nNo such file or "
                                                "directory.")(box);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(d, dialog);
                              // The typed text survives the failure, so the user can try again
                              // without entering it anew.
                              EXPECT_EQ(itemText(d, newPasswordEditId), "abc");
                              change.platform.pressKey(VK_ESCAPE);
                          }}),
              0);
    EXPECT_TRUE(told);
    // The check follows the link, so it would be true if the missing target had been made or if
    // the link had been replaced by a regular file.
    EXPECT_FALSE(std::filesystem::exists(profile));
}

TEST(ChangePassword, AWrongOldPasswordClearsAllFieldsAndDifferentNewOnesClearBoth) {
    // The first row has only the old password wrong: everything is emptied and the focus goes to
    // Old Password. The second has only the retyped one wrong: the accepted old password stays and
    // the focus goes to New Password.
    const struct {
        const char* oldText;
        const char* retypeText;
        const char* message;
        int focus;
        const char* oldAfter;
    } cases[] = {
        {"wrong", "same",
         "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
         "then try again.",
         oldPasswordEditId, ""},
        {"secret", "other",
         "The values for New Password and Retype New Password do not match.\n\nTry again.",
         newPasswordEditId, "secret"},
    };
    for (const auto& c : cases) {
        ChangePasswordRun change("secret");
        HWND dialog{};
        EXPECT_EQ(change.run({[&](HWND d) {
                                  dialog = d;
                                  change.typeInto(d, oldPasswordEditId, c.oldText);
                              },
                              [&](HWND d) {
                                  // Both new fields can be filled in one step, since the old
                                  // password typed in the step before has already enabled them.
                                  change.typeInto(d, newPasswordEditId, "same");
                                  change.typeInto(d, retypePasswordEditId, c.retypeText);
                                  change.platform.pressKey(VK_RETURN);
                              },
                              change.messageBox(dialog, "Change Password", c.message),
                              [&](HWND d) {
                                  // The same dialog is active again after the box, not a newly
                                  // opened one.
                                  EXPECT_EQ(d, dialog);
                                  EXPECT_EQ(itemText(d, oldPasswordEditId), c.oldAfter);
                                  EXPECT_EQ(itemText(d, newPasswordEditId), "");
                                  EXPECT_EQ(itemText(d, retypePasswordEditId), "");
                                  EXPECT_EQ(GetFocus(), GetDlgItem(d, c.focus)) << c.oldText;
                                  change.platform.pressKey(VK_ESCAPE);
                              }}),
                  0)
            << c.oldText;
        // Neither refusal may touch the stored value.
        EXPECT_EQ(change.storedPassword(), change.initialValue) << c.oldText;
    }
}

TEST(ChangePassword, HelpOpensAtThePasswordsTopicAndClosesAsTheDialogEnds) {
    // Each row pairs a way of asking for help with a way of ending the dialog, so the viewer is
    // seen to close after both Cancel and OK.
    const struct {
        const char* name;
        std::function<void(ChangePasswordRun&, HWND)> ask;
        int endCommand;
        int result;
    } cases[] = {
        {"f1", [](ChangePasswordRun& c, HWND) { c.platform.pressKey(VK_F1); }, IDCANCEL, 0},
        {"button",
         [](ChangePasswordRun& c, HWND d) {
             c.platform.clickOn(GetDlgItem(d, passwordHelpButtonId));
         },
         IDOK, 1},
    };
    for (const auto& c : cases) {
        ChangePasswordRun change("secret");
        HWND dialog{};
        EXPECT_EQ(change.run({[&](HWND d) {
                                  dialog = d;
                                  // The right old password lets the row that ends with OK get
                                  // through. New Password stays empty there, which removes the
                                  // password and gives 1.
                                  change.typeInto(d, oldPasswordEditId, "secret");
                                  c.ask(change, d);
                              },
                              [&](HWND) {
                                  EXPECT_TRUE(user::helpViewerWindow()) << c.name;
                                  EXPECT_EQ(user::helpViewerContext(), 9000) << c.name;
                                  EXPECT_TRUE(passwordDialogs.passwordHelpOpened) << c.name;
                                  // The viewer may have the keyboard now: the
                                  // dialog's button, as a click would press it.
                                  PostMessage(dialog, WM_COMMAND, c.endCommand, 0);
                              }}),
                  c.result)
            << c.name;
        // No step closes the viewer, so it can only have gone because the dialog ended.
        EXPECT_FALSE(user::helpViewerWindow()) << c.name;
    }
}

TEST(ChangePassword, HelpThatCannotStartIsToldInAMessageTitledVantelle) {
    ChangePasswordRun change(nullptr);
    // A program without its guide, and a help file on disk that cannot be
    // read.
    std::filesystem::create_directories(change.platform.root().path() / "c/windows/vantelle.hlp");
    HWND dialog{};
    EXPECT_EQ(change.run({[&](HWND d) {
                              dialog = d;
                              // Done in a step, after loadStrings has run and the dialog is open,
                              // so the loss of the resources meets only the help request that
                              // follows.
                              kernel::installResources(nullptr, 0, nullptr, 0);
                              change.platform.pressKey(VK_F1);
                          },
                          change.messageBox(dialog, "Vantelle",
                                            "Not enough memory to start Help.\n\nQuit one or more "
                                            "applications to increase available memory, and then "
                                            "try again."),
                          [&](HWND d) {
                              EXPECT_EQ(d, dialog);
                              // A failed start must not leave the flag set, for it stands for a
                              // viewer that is open.
                              EXPECT_FALSE(passwordDialogs.passwordHelpOpened);
                              change.platform.pressKey(VK_ESCAPE);
                          }}),
              0);
}

}  // namespace
