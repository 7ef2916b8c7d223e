// The password prompt over a protected saver, and the Incorrect password
// notice inside it, driven by input as a user would.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/saver_state.h"
#include "platform/user/help/help_viewer.h"
#include "shell/app_globals.h"
#include "shell/help_key_filter.h"
#include "shell/password_delay.h"
#include "shell/password_dialogs.h"
#include "shell/prompt_timeout.h"
#include "shell/saver_fallback.h"
#include "tests/shell/password_profile.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"
#include "tests/support/window_text.h"

namespace {

using testing_support::HeadlessPlatform;
using testing_support::windowText;

// Platform time allowed for the start, for an input and for a request. Steps that need longer
// extend it through passTime.
constexpr std::uint32_t settleMs = 200;
// Where the mouse first moves to. Later movements are measured from this point.
constexpr POINT anchor = {100, 100};

using Step = std::function<void(HWND active)>;

// A saver shown with the profile file given, its mouse anchor recorded.
struct ProtectedSaver {
    HeadlessPlatform platform;
    HWND window;

    explicit ProtectedSaver(
        const char* password, int pwProtected = 1,
        testing_support::PasswordForm form = testing_support::PasswordForm::hashed) {
        // The profile has to be there before the saver starts, so that the saver starts out
        // protected.
        protect(password, pwProtected, form);
        window = testing_support::startSaver();
        platform.runFor(settleMs);
        // The first movement only records the anchor and does not ask to close. It gets its own
        // settling time, so that the next input is judged against it.
        platform.moveMouse(anchor.x, anchor.y);
        platform.runFor(settleMs);
    }
    void protect(const char* password, int pwProtected,
                 testing_support::PasswordForm form = testing_support::PasswordForm::hashed) {
        // May be called again while the saver runs, to change what its next close request finds.
        platform.root().writeFile("c/windows/vantelle.ini",
                                  testing_support::passwordProfile(password, pwProtected, form));
    }
    // Gives the input that makes a close request, then does each step when
    // the program is next idle, with the window that is active then (the
    // prompt or the notice while they are up). True when the saver closed.
    bool request(const std::function<void(HeadlessPlatform&)>& input,
                 const std::vector<Step>& steps) {
        // The input goes in first, so the first step runs when the program has dealt with it and
        // any prompt is already up.
        input(platform);
        for (const Step& step : steps) {
            platform.whenIdle([step] { step(GetActiveWindow()); });
        }
        // The steps run inside this call. Its limit is the settling time plus whatever the steps
        // allow on top.
        return platform.runFor(settleMs);
    }
    // A step that lets the program run ms more before the next one.
    Step passTime(std::uint32_t ms) {
        // The end is reckoned from the moment the step runs, not from when it was made, so several
        // waits in one request add up.
        return [this, ms](HWND) { platform.backend().allowTimeUntil(platform.now() + ms); };
    }
    // A step that tells whether a prompt came up, cancelling it if so.
    Step cancelAnyPrompt(bool& prompted) {
        return [this, &prompted](HWND active) {
            // Without a prompt the saver's own window is the active one. The caller's variable is
            // written only if the step runs, so it keeps its old value when the saver closes
            // first.
            prompted = active != window;
            if (prompted) {
                platform.pressKey(VK_ESCAPE);
            }
        };
    }
};

void pressSpace(HeadlessPlatform& platform) {
    platform.pressKey(VK_SPACE);
}

TEST(PasswordPrompt, ClosesTheSaverOnlyOnTheStoredPasswordInEitherCase) {
    using testing_support::PasswordForm;
    // With no password stored, as null or as "", only an empty entry closes the saver; a single
    // space is already wrong. The last two rows set the forms apart: a scrambled value still opens
    // in any letter case, while a hash refuses "a#b" for "a b", which the scrambled form could not
    // tell apart.
    const struct {
        const char* stored;  // null: no password stored
        const char* typed;
        bool closes;
        PasswordForm form = PasswordForm::hashed;
    } cases[] = {
        {"Secret", "secret", true},
        {"Secret", "SECRET", true},
        {"Secret", "secre", false},
        {"Secret", "secrets", false},
        {"Secret", "", false},
        {nullptr, "", true},
        {nullptr, "x", false},
        {"", "", true},
        {"", " ", false},
        {"Secret", "sECRET", true, PasswordForm::encoded},
        {"a b", "a#b", false, PasswordForm::hashed},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.stored ? c.stored : "(none)") + " / " + c.typed;
        ProtectedSaver saver(c.stored, 1, c.form);
        HWND prompt{};
        bool noticeShown = false;
        const bool closed = saver.request(
            pressSpace, {[&](HWND active) {
                             prompt = active;
                             saver.platform.typeText(c.typed);
                             saver.platform.pressKey(VK_RETURN);
                         },
                         [&](HWND active) {
                             // Both conditions are needed: another window than the prompt is
                             // active, and the program itself says that the notice is up.
                             noticeShown = active != prompt && passwordDialogs.invalidNoticeUp;
                         },
                         saver.passTime(shortestPasswordDelayMs),
                         [&](HWND) { saver.platform.pressKey(VK_RETURN); }});
        EXPECT_NE(prompt, saver.window) << name;
        EXPECT_EQ(closed, c.closes) << name;
        // The notice comes up for exactly the entries that do not close the saver.
        EXPECT_EQ(noticeShown, !c.closes) << name;
        // The prompt is gone in either case: a right password ends it, and after a wrong one it
        // goes with the notice.
        EXPECT_FALSE(IsWindow(prompt)) << name;
        if (!c.closes) {
            EXPECT_TRUE(IsWindow(saver.window)) << name;
            // Busy while a prompt is up, the check must be free again afterwards, as the saver
            // runs on.
            EXPECT_FALSE(saverInput.closeCheckBusy) << name;
            EXPECT_FALSE(passwordDialogs.invalidNoticeUp) << name;
        }
    }
}

TEST(PasswordPrompt, TheNoticeEndsByItsButtonOrItsMenuAndTakesThePromptWithIt) {
    const struct {
        const char* name;
        // The ways out of the notice. Each is tried only after the wait has passed, since the
        // notice refuses them all before that.
        std::function<void(HeadlessPlatform&, HWND)> dismiss;
    } cases[] = {
        {"enter", [](HeadlessPlatform& p, HWND) { p.pressKey(VK_RETURN); }},
        {"button", [](HeadlessPlatform& p, HWND n) { p.clickOn(GetDlgItem(n, IDOK)); }},
        {"menu close",
         [](HeadlessPlatform&, HWND n) { SendMessage(n, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& c : cases) {
        ProtectedSaver saver("secret");
        // Both handles are kept outside the steps, so they can be tested after the windows are
        // gone.
        HWND prompt{};
        HWND notice{};
        EXPECT_FALSE(saver.request(
            pressSpace, {[&](HWND active) {
                             prompt = active;
                             saver.platform.typeText("wrong");
                             saver.platform.pressKey(VK_RETURN);
                         },
                         [&](HWND active) {
                             notice = active;
                             EXPECT_EQ(windowText(notice), "Vantelle") << c.name;
                             EXPECT_EQ(
                                 SendDlgItemMessage(notice, passwordIconId, STM_GETICON, 0, 0),
                                 LoadIcon(HINSTANCE(), IDI_HAND).value())
                                 << c.name;
                             // Switching away is refused while the notice is up.
                             SendMessage(notice, WM_SYSCOMMAND, SC_TASKLIST, 0);
                             SendMessage(notice, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
                         },
                         saver.passTime(shortestPasswordDelayMs),
                         [&](HWND active) {
                             // Still the same window: neither the system commands nor the passing
                             // of the wait took the notice away.
                             EXPECT_EQ(active, notice) << c.name;
                             c.dismiss(saver.platform, notice);
                         }}))
            << c.name;
        EXPECT_TRUE(passwordDialogs.invalidNoticeEnded) << c.name;
        EXPECT_FALSE(IsWindow(notice)) << c.name;
        EXPECT_FALSE(IsWindow(prompt)) << c.name;
        // Ending the notice ends the prompt but never the saver, so a wrong password leads back to
        // the running saver.
        EXPECT_TRUE(IsWindow(saver.window)) << c.name;
    }
}

TEST(PasswordPrompt, OpensCentredTitledLimitedAndRefusesTheSystemsWaysOut) {
    ProtectedSaver saver("secret");
    // The F1 filter is put in place on purpose. Only then does the later F1 press show that the
    // prompt itself offers no help.
    app.helpRequestMessage = RegisterWindowMessage(app.appSectionName);
    installHelpKeyFilter(app.appInstance);
    HWND prompt{};
    EXPECT_FALSE(saver.request(
        pressSpace, {[&](HWND active) {
                         prompt = active;
                         RECT r{};
                         GetWindowRect(prompt, &r);
                         // 320 and 240 are the middle of the 640 x 480 screen, and half the
                         // prompt's own size is taken off each.
                         EXPECT_EQ(r.left, 320 - (r.right - r.left) / 2);
                         EXPECT_EQ(r.top, 240 - (r.bottom - r.top) / 2);
                         EXPECT_EQ(windowText(prompt), "Vantelle");
                         EXPECT_EQ(SendDlgItemMessage(prompt, passwordIconId, STM_GETICON, 0, 0),
                                   LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value());
                         EXPECT_EQ(GetFocus(), GetDlgItem(prompt, promptPasswordEditId));
                         // The menu's Close is grey: setting it grey again reports it was.
                         EXPECT_EQ(EnableMenuItem(GetSystemMenu(prompt, FALSE), SC_CLOSE,
                                                  MF_BYCOMMAND | MF_DISABLED | MF_GRAYED),
                                   static_cast<int>(MF_DISABLED | MF_GRAYED));
                         // Sent straight to the window, past the grey menu item, so the prompt's
                         // own refusal is tested. If one were obeyed, the next step would find
                         // another window active.
                         for (const UINT command :
                              {SC_CLOSE, SC_TASKLIST, SC_HOTKEY, SC_NEXTWINDOW, SC_PREVWINDOW}) {
                             SendMessage(prompt, WM_SYSCOMMAND, command, 0);
                         }
                         // 25 characters are typed, and the next step finds only as many as the
                         // limit lets in.
                         saver.platform.typeText("abcdefghijklmnopqrstuvwxy");
                     },
                     [&](HWND active) {
                         EXPECT_EQ(active, prompt);
                         EXPECT_EQ(GetWindowTextLength(GetDlgItem(prompt, promptPasswordEditId)),
                                   maxPasswordLength);
                         // Alt+F4 asks for the menu's Close, which stays refused.
                         saver.platform.keyDown(VK_MENU);
                         // F4 has to be pressed while Alt is still down, or it would be a plain
                         // key and not the request to close.
                         saver.platform.pressKey(VK_F4);
                         saver.platform.keyUp(VK_MENU);
                     },
                     [&](HWND active) {
                         EXPECT_EQ(active, prompt);
                         saver.platform.pressKey(VK_F1);  // no help here
                     },
                     [&](HWND active) {
                         EXPECT_EQ(active, prompt);
                         EXPECT_FALSE(user::helpViewerWindow());
                         // Escape is a way out that stays open, and it leads back to the saver.
                         saver.platform.pressKey(VK_ESCAPE);
                     }}));
    EXPECT_FALSE(IsWindow(prompt));
    EXPECT_TRUE(IsWindow(saver.window));
    // ProtectedSaver does not take the filter out, so the test that installed it does.
    removeHelpKeyFilter();
}

// What the password edit was given to show, seen through a subclass.
struct EditTexts {
    // Static, because a window procedure is a plain function without an object. Only one edit can
    // therefore be watched at a time, but the recorded texts outlive the edit and can be read
    // after the prompt has gone.
    static inline WNDPROC original = nullptr;
    static inline std::vector<std::string> set;

    static LRESULT proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
        // Typed characters reach the edit as other messages, so only texts set by the program are
        // recorded. The text is copied at once, since the pointer need only be good during the
        // message.
        if (message == WM_SETTEXT) {
            set.emplace_back(reinterpret_cast<LPCSTR>(lParam));
        }
        // Everything is passed on, the recorded message too, so the edit behaves as if it were not
        // watched.
        return CallWindowProc(original, edit, message, wParam, lParam);
    }
    static void watch(HWND edit) {
        // Drops what an earlier test or an earlier pass of a loop recorded.
        set.clear();
        // SetWindowLong returns the procedure it replaces, which proc needs for passing messages
        // on.
        original = reinterpret_cast<WNDPROC>(
            SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    }
};

TEST(PasswordPrompt, OverwritesThenEmptiesItsEditAsItEnds) {
    // One right and one wrong entry, because the prompt ends in different ways: at once with the
    // saver, or together with the notice.
    for (const char* typed : {"secret", "wrong one"}) {
        ProtectedSaver saver("secret");
        saver.request(pressSpace, {[&](HWND prompt) {
                                       // Watching starts before anything is typed, so no text set
                                       // afterwards is missed.
                                       EditTexts::watch(GetDlgItem(prompt, promptPasswordEditId));
                                       saver.platform.typeText(typed);
                                       saver.platform.pressKey(VK_RETURN);
                                   },
                                   saver.passTime(shortestPasswordDelayMs),
                                   [&](HWND) { saver.platform.pressKey(VK_RETURN); }});
        // Order and length both count: "wrong one" must first become nine stars and only then be
        // emptied, so that the typed characters are overwritten and not merely cut off.
        const std::vector<std::string> expected = {std::string(std::strlen(typed), '*'), ""};
        EXPECT_EQ(EditTexts::set, expected) << typed;
    }
}

TEST(PasswordPrompt, LetsItselfBeDeactivatedOnlyWhileTheNoticeIsUp) {
    for (const UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE}) {
        // The procedure is called directly without a window, so its answer depends on the message
        // and on this shared state, which has to start out clean for each message.
        passwordDialogs.reset();
        // A wParam of 0 means losing activation. TRUE says that the message is dealt with, which
        // keeps the default handling from letting the prompt go.
        EXPECT_EQ(DLGGETPASSWORD(HWND(), message, 0, 0), TRUE) << message;
        EXPECT_EQ(DLGGETPASSWORD(HWND(), message, 1, 0), FALSE) << message;
        // The notice has to be able to take the activation from the prompt, so the same message is
        // now let through.
        passwordDialogs.invalidNoticeUp = 1;
        EXPECT_EQ(DLGGETPASSWORD(HWND(), message, 0, 0), FALSE) << message;
    }
}

// The menu's Close is grey in the prompt as well, so the window manager
// already stops some of these: the answers themselves are the contract.
TEST(PasswordPrompt, RefusesTheSystemCommandsThatSwitchAwayOrClose) {
    // TRUE means that the command is swallowed. The notice lets SC_CLOSE through, as that is one
    // of its ways out, and the prompt lets the window-switching pair through once the notice is
    // over it. SC_MOVE is the harmless command that none of them stops.
    const struct {
        UINT command;
        BOOL prompt;       // the prompt's answer, alone
        BOOL promptUnder;  // and while the notice is up over it
        BOOL notice;
    } cases[] = {
        {SC_NEXTWINDOW, TRUE, FALSE, TRUE}, {SC_PREVWINDOW, TRUE, FALSE, TRUE},
        {SC_CLOSE, TRUE, TRUE, FALSE},      {SC_TASKLIST, TRUE, TRUE, TRUE},
        {SC_HOTKEY, TRUE, TRUE, TRUE},      {SC_MOVE, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        passwordDialogs.reset();
        EXPECT_EQ(DLGGETPASSWORD(HWND(), WM_SYSCOMMAND, c.command, 0), c.prompt) << c.command;
        EXPECT_EQ(DLGINVALIDPASSWORD(HWND(), WM_SYSCOMMAND, c.command, 0), c.notice) << c.command;
        // Set only after the first two answers, which are for a prompt without a notice.
        passwordDialogs.invalidNoticeUp = 1;
        EXPECT_EQ(DLGGETPASSWORD(HWND(), WM_SYSCOMMAND, c.command, 0), c.promptUnder) << c.command;
    }
}

TEST(PasswordPrompt, CentringTruncatesEachHalfTowardZero) {
    // Screen and window are halved separately and then added. The second window is 201 x 111, so
    // the origin is 320 - 100 = 220 and 240 - 55 = 185; halving the difference instead would give
    // 439 / 2 = 219 across.
    const struct {
        RECT window;
        SIZE screen;
        POINT origin;
    } cases[] = {
        {{0, 0, 200, 100}, {640, 480}, {220, 190}},
        {{250, 175, 451, 286}, {640, 480}, {220, 185}},  // odd sizes: half of -201 is -100
        {{0, 0, 801, 601}, {640, 480}, {-80, -60}},      // larger than the screen
        {{0, 0, 200, 100}, {641, 481}, {220, 190}},
    };
    for (const auto& c : cases) {
        const POINT origin = centredDialogOrigin(c.window, c.screen);
        EXPECT_EQ(origin.x, c.origin.x) << c.window.right << " on " << c.screen.cx;
        EXPECT_EQ(origin.y, c.origin.y) << c.window.bottom << " on " << c.screen.cy;
    }
}

TEST(PasswordPrompt, MouseMovementWhileItIsUpDoesNothing) {
    ProtectedSaver saver("secret");
    HWND prompt{};
    EXPECT_FALSE(saver.request(pressSpace, {[&](HWND active) {
                                                prompt = active;
                                                // Far from the anchor at 100, 100, so without the
                                                // prompt this would be a close request.
                                                saver.platform.moveMouse(400, 300);
                                            },
                                            [&](HWND active) {
                                                EXPECT_EQ(active, prompt);
                                                saver.platform.moveMouse(10, 10);
                                                // Sent to the saver's window itself, so the message
                                                // arrives there even if the platform gives the mouse
                                                // to the prompt.
                                                SendMessage(saver.window, WM_MOUSEMOVE, 0, 0);
                                            },
                                            [&](HWND active) {
                                                EXPECT_EQ(active, prompt);
                                                // Shows that the first request is still being
                                                // answered while the movements come in.
                                                EXPECT_TRUE(saverInput.closeCheckBusy);
                                                saver.platform.pressKey(VK_ESCAPE);
                                            }}));
    EXPECT_TRUE(IsWindow(saver.window));
    EXPECT_FALSE(saverInput.closeCheckBusy);
}

TEST(PasswordPrompt, AfterARefusalAMovementAnchorsAfreshButAKeyKeepsTheAnchor) {
    ProtectedSaver saver("secret");
    bool prompted = false;

    // Refused after a key: the anchor stays, and 4 pixels from it prompt again.
    EXPECT_FALSE(saver.request(pressSpace, {saver.cancelAnyPrompt(prompted)}));
    // The prompt was cancelled, and the next checks show that the anchor was not moved by it.
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(saverInput.mouseAnchorSet);
    EXPECT_EQ(saverInput.mouseAnchor.x, anchor.x);
    EXPECT_EQ(saverInput.mouseAnchor.y, anchor.y);
    EXPECT_FALSE(
        saver.request([](HeadlessPlatform& p) { p.moveMouse(104, 100); }, {[&](HWND active) {
                          // The step uses the Cancel button here and not Escape, so both ways of
                          // refusing are covered.
                          prompted = active != saver.window;
                          saver.platform.clickOn(GetDlgItem(active, IDCANCEL));
                      }}));
    EXPECT_TRUE(prompted);

    // Refused after a movement: the next movement only records a new anchor.
    EXPECT_FALSE(saverInput.mouseAnchorSet);
    // 200 pixels from the old anchor in each direction, yet no prompt may come up, because there
    // is no anchor left to measure from.
    EXPECT_FALSE(saver.request([](HeadlessPlatform& p) { p.moveMouse(300, 300); },
                               {saver.cancelAnyPrompt(prompted)}));
    EXPECT_FALSE(prompted);
    EXPECT_TRUE(saverInput.mouseAnchorSet);
    EXPECT_EQ(saverInput.mouseAnchor.x, 300);
    EXPECT_EQ(saverInput.mouseAnchor.y, 300);
    EXPECT_TRUE(IsWindow(saver.window));
}

TEST(PasswordPrompt, TheProtectionFlagIsReadAtEveryCloseRequest) {
    ProtectedSaver saver("secret", 0);
    bool prompted = false;
    // The saver started with the flag at 0. The file is changed under it, so a prompt can only
    // come from reading the flag again.
    saver.protect("secret", 1);
    EXPECT_FALSE(saver.request(pressSpace, {saver.cancelAnyPrompt(prompted)}));
    EXPECT_TRUE(prompted);

    saver.protect("secret", 0);
    // Cleared by hand, because the step need not run when the saver closes at once, and the true
    // from the first request would then remain.
    prompted = false;
    EXPECT_TRUE(saver.request(pressSpace, {saver.cancelAnyPrompt(prompted)}));
    EXPECT_FALSE(prompted);
    EXPECT_EQ(saver.platform.exitCode(), 0);
}

// A file that goes (an unmounted home, a renamed folder) or can no longer
// be read leaves the saver as protected as it started: only the password it
// last read opens it.
TEST(PasswordPrompt, AFileThatCanNoLongerBeReadLowersNoProtection) {
    // The ways in which the file stops giving the password while the saver runs: it is gone,
    // cannot be opened as a file, has other content, or its path no longer leads anywhere.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& windows)> lose;
    } cases[] = {
        {"removed", [](const auto& windows) { std::filesystem::remove(windows / "vantelle.ini"); }},
        {"a folder in its place",
         [](const auto& windows) {
             std::filesystem::remove(windows / "vantelle.ini");
             std::filesystem::create_directory(windows / "vantelle.ini");
         }},
        {"its sections gone",
         [](const auto& windows) {
             std::ofstream(windows / "vantelle.ini", std::ios::trunc) << "[Other]\nk=v\n";
         }},
        {"its folder renamed",
         [](const auto& windows) {
             std::filesystem::rename(windows, windows.parent_path() / "old");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProtectedSaver saver("Secret");
        // Done after the saver has started, so it has had the chance to read the real password.
        c.lose(saver.platform.root().path() / "c" / "windows");
        // Returns a step that runs after this function has returned, so the typed text is captured
        // by value and only the saver by reference.
        const auto typeAndConfirm = [&](const char* typed) {
            return [&saver, typed](HWND) {
                saver.platform.typeText(typed);
                saver.platform.pressKey(VK_RETURN);
            };
        };
        const Step dismissNotice = [&](HWND) { saver.platform.pressKey(VK_RETURN); };
        // An empty entry is what would open a saver without a password. Refusing it shows that a
        // lost file is not taken to mean that none is set.
        EXPECT_FALSE(saver.request(
            pressSpace,
            {typeAndConfirm(""), saver.passTime(shortestPasswordDelayMs), dismissNotice}));
        EXPECT_TRUE(IsWindow(saver.window));
        // The password read before the loss still opens the saver, in either letter case.
        EXPECT_TRUE(saver.request(pressSpace, {typeAndConfirm("secret")}));
    }
}

// As another user would find it: the saver runs as nobody in a child of the
// test, and its own file is made unreadable (chmod 000) while it runs. The
// child's exit code is the number of the first check that failed, 0 when
// all held.
TEST(PasswordPrompt, AFileMadeUnreadableWhileItRunsKeepsTheSaverLocked) {
    const passwd* nobody = ::getpwnam("nobody");
    // Only root can change to another user, and root itself could read the file whatever its mode,
    // so the test has no meaning without this switch.
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: groups first and the user last, since a process that is no longer
        // root may not change its groups. Code 10 marks a failed switch, apart from the numbers of
        // the checks below.
        if (::setgroups(0, nullptr) != 0 ||
            ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
            ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0) {
            ::_exit(10);
        }
        // The checks sit in a function of their own, so the saver is destroyed when it returns.
        // The _exit that follows runs no destructors, and it also keeps the child from going on
        // with the other tests.
        const int failed = [] {
            ProtectedSaver saver("Secret");
            const auto profile = saver.platform.root().path() / "c/windows/vantelle.ini";
            // Opening the file has to fail here, or the remaining checks would pass without
            // testing anything.
            if (::chmod(profile.c_str(), 0) != 0 || ::open(profile.c_str(), O_RDONLY) >= 0) {
                return 1;
            }
            const auto typeAndConfirm = [&](const char* typed) {
                return [&saver, typed](HWND) {
                    saver.platform.typeText(typed);
                    saver.platform.pressKey(VK_RETURN);
                };
            };
            // The empty entry must be refused, as it would be accepted if the unreadable file
            // counted as having no password.
            if (saver.request(pressSpace,
                              {typeAndConfirm(""), saver.passTime(shortestPasswordDelayMs),
                               [&](HWND) { saver.platform.pressKey(VK_RETURN); }})) {
                return 2;
            }
            // The password read while the file was still readable has to go on working.
            if (!saver.request(pressSpace, {typeAndConfirm("secret")})) {
                return 3;
            }
            ::chmod(profile.c_str(), 0600);
            return 0;
        }();
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is settled before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The lit pixels of the logo's area on a 640 x 480 screen.
int litInLogoArea(HeadlessPlatform& platform) {
    int lit = 0;
    // The area is 359 x 105 pixels and centred: (640 - 359) / 2 gives 140 and (480 - 105) / 2
    // gives 187, both rounded down.
    for (int y = 187; y < 187 + 105; ++y) {
        for (int x = 140; x < 140 + 359; ++x) {
            // The mask drops the top byte, so only the colour decides whether a pixel counts as
            // lit.
            lit += (platform.screenPixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        }
    }
    return lit;
}

TEST(PasswordPrompt, WhenItClosesTheScreenIsErasedToTheLogoAndTheCountdownRestarts) {
    ProtectedSaver saver("secret");
    saver.platform.runFor(1500);
    // With nothing lit beforehand, the pixels counted at the end must come from the redrawing
    // after the prompt.
    ASSERT_EQ(litInLogoArea(saver.platform), 0);  // the logo's second is over
    ::saver.logoShown = 0;
    ::saver.TickCountdown = 1000;
    // Kept outside the step, because the place is looked at again once the prompt no longer
    // exists.
    RECT promptRect{};
    EXPECT_FALSE(saver.request(
        pressSpace, {[&](HWND active) {
            GetWindowRect(active, &promptRect);
            // A point just inside the prompt's corner, lit while the prompt is up, so that its
            // being black later means something.
            EXPECT_NE(
                saver.platform.screenPixel(promptRect.left + 4, promptRect.top + 4) & 0xFFFFFF, 0u);
            saver.platform.pressKey(VK_ESCAPE);
        }}));
    EXPECT_TRUE(::saver.logoShown);
    EXPECT_GT(::saver.TickCountdown, 10);  // a second again
    // The value of 1000 set above would fail here, so the countdown must have been started afresh
    // when the prompt closed.
    EXPECT_LE(::saver.TickCountdown, 20);
    // At least a tenth of the area, more than 3769 of its 37695 pixels, which a few stray dots
    // could not reach.
    EXPECT_GT(litInLogoArea(saver.platform), 359 * 105 / 10);
    // Where the prompt was, outside the logo, is black again.
    EXPECT_EQ(saver.platform.screenPixel(promptRect.left + 4, promptRect.top + 4) & 0xFFFFFF, 0u);
}

// --- The wait after wrong passwords ---

TEST(PasswordDelay, TwoSecondsThenDoublingFromTheFifthWrongOneUpToThirty) {
    // The entry at n - 1 is the wait after n wrong passwords. From the fifth on it doubles, 4000,
    // 8000, 16000; the eighth would be 32000 and is cut to 30000.
    const DWORD expected[] = {2000, 2000, 2000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(passwordDelayAfter(n), expected[n - 1]) << n;
    }
    // Doubling this often would go far beyond what a DWORD can hold, so the cap has to apply
    // however long the series is.
    EXPECT_EQ(passwordDelayAfter(60000), longestPasswordDelayMs);
}

// Presses Return on the notice every tick until it lets itself be
// dismissed; then the run ends.
void dismissNoticeAsSoonAsItLets(HeadlessPlatform& platform) {
    platform.whenIdle([&platform] {
        // Ends the chain: once the notice is gone, nothing is queued again and the run can finish.
        // The notice has to be up by the first idle moment, or the chain would end at once.
        if (!passwordDialogs.invalidNoticeUp) {
            return;
        }
        platform.pressKey(VK_RETURN);
        // Each round allows a little more time, so one request can last through a wait of 30
        // seconds although its own limit is only the settling time.
        platform.allowTime(50);
        // Queues itself for the next idle moment and does not call itself directly, so the program
        // gets to run between two presses.
        dismissNoticeAsSoonAsItLets(platform);
    });
}

// How long the notice held after typed was given, by a person who keeps
// pressing Return until it goes.
std::uint32_t noticeHeldFor(ProtectedSaver& saver, const char* typed) {
    std::uint32_t checkedAt = 0;
    saver.request(pressSpace, {[&](HWND) {
                      saver.platform.typeText(typed);
                      // Taken just before the Return that submits the entry, so the measured time
                      // begins with the check of the password.
                      checkedAt = saver.platform.now();
                      saver.platform.pressKey(VK_RETURN);
                      dismissNoticeAsSoonAsItLets(saver.platform);
                  }});
    // If the notice were still up, the time returned would say nothing about how long it holds.
    EXPECT_FALSE(passwordDialogs.invalidNoticeUp);
    return saver.platform.now() - checkedAt;
}

TEST(PasswordDelay, TenWrongPasswordsInARowTakeTheirWaitsAndTheRightOneEndsTheSeries) {
    // One saver serves all ten entries, for the waits depend on how many wrong ones came in a row.
    ProtectedSaver saver("secret");
    std::uint32_t total = 0;
    for (int n = 1; n <= 10; ++n) {
        const std::uint32_t held = noticeHeldFor(saver, "wrong");
        EXPECT_GE(held, passwordDelayAfter(n)) << n;
        // The slack covers the steps of 50 ms in which the notice is tried, and the handling
        // around them.
        EXPECT_LE(held, passwordDelayAfter(n) + 150) << n;
        total += held;
    }
    // 4 x 2 s, then 4, 8, 16 and three times 30 s.
    EXPECT_GE(total, 126000u);
    std::printf("ten wrong passwords in a row: %u ms\n", total);
    // Ten closed prompts have not reset the count; only the right password does, as the last check
    // shows.
    EXPECT_EQ(passwordDelay.wrongInARow, 10);
    EXPECT_TRUE(saver.request(pressSpace, {[&](HWND) {
                                  saver.platform.typeText("secret");
                                  saver.platform.pressKey(VK_RETURN);
                              }}));
    EXPECT_EQ(passwordDelay.wrongInARow, 0);
}

TEST(PasswordDelay, TheNoticeStaysUpGreyUntilTheWaitIsOver) {
    ProtectedSaver saver("secret");
    HWND notice{};
    EXPECT_FALSE(
        saver.request(pressSpace, {[&](HWND) {
                                       saver.platform.typeText("wrong");
                                       saver.platform.pressKey(VK_RETURN);
                                   },
                                   [&](HWND active) {
                                       notice = active;
                                       // The button is grey from the start of the wait, not only
                                       // after a first attempt to press it.
                                       EXPECT_FALSE(IsWindowEnabled(GetDlgItem(notice, IDOK)));
                                       // Both ways out are tried during the wait, and the later
                                       // steps must still find the same notice.
                                       saver.platform.pressKey(VK_RETURN);
                                       SendMessage(notice, WM_SYSCOMMAND, SC_CLOSE, 0);
                                   },
                                   saver.passTime(shortestPasswordDelayMs - 200),
                                   [&](HWND active) {
                                       EXPECT_EQ(active, notice);
                                       // Tried once more shortly before the end, to show that the
                                       // wait runs to its full length.
                                       saver.platform.pressKey(VK_RETURN);
                                   },
                                   saver.passTime(200),
                                   [&](HWND active) {
                                       EXPECT_EQ(active, notice);
                                       // After the last 200 ms the button is enabled without any
                                       // input, and the same Return now ends the notice.
                                       EXPECT_TRUE(IsWindowEnabled(GetDlgItem(notice, IDOK)));
                                       saver.platform.pressKey(VK_RETURN);
                                   }}));
    EXPECT_FALSE(IsWindow(notice));
    EXPECT_TRUE(IsWindow(saver.window));
}

// As in a run that took over the wait of one that died.
TEST(PasswordDelay, TheRightPasswordIsNotTakenWhileTheWaitRuns) {
    ProtectedSaver saver("secret");
    // The state is set by hand: six wrong entries so far, and no password taken until 8 seconds
    // from now.
    passwordDelay.keptRead = true;
    passwordDelay.wrongInARow = 6;
    passwordDelay.held = true;
    passwordDelay.takenAgainAt = saver.platform.now() + 8000;
    // The password is right, yet it has to bring up the notice because it comes too early.
    const std::uint32_t held = noticeHeldFor(saver, "secret");
    EXPECT_TRUE(IsWindow(saver.window));
    // The deadline was set before the prompt was opened and typed into, so a little of the 8
    // seconds has gone when the measuring starts.
    EXPECT_GE(held, 8000u - 300);
    EXPECT_EQ(passwordDelay.wrongInARow, 6);  // not counted as another wrong one
    // The same entry closes the saver once the wait is over, so it was refused for its time and
    // not for its text.
    EXPECT_TRUE(saver.request(pressSpace, {[&](HWND) {
                                  saver.platform.typeText("secret");
                                  saver.platform.pressKey(VK_RETURN);
                              }}));
}

// --- The prompt's timeout ---

TEST(PromptTimeout, ThirtySecondsWithoutAKeyCloseThePromptAndWipeItsText) {
    ProtectedSaver saver("secret");
    HWND prompt{};
    EXPECT_FALSE(saver.request(
        pressSpace, {[&](HWND active) {
                         prompt = active;
                         // Watched from before the typing, so the texts that wipe the edit at the
                         // timeout are recorded.
                         EditTexts::watch(GetDlgItem(prompt, promptPasswordEditId));
                         saver.platform.typeText("sec");
                     },
                     saver.passTime(20000),
                     [&](HWND active) {
                         EXPECT_EQ(active, prompt);
                         // Pressed after 20 seconds. The prompt then outlasts another stretch just
                         // short of the full timeout, nearly 50 seconds in all, which shows that
                         // any key starts the time again.
                         saver.platform.pressKey(VK_LEFT);  // a key that types nothing
                     },
                     saver.passTime(promptTimeoutMs - 200),
                     [&](HWND active) { EXPECT_EQ(active, prompt); }, saver.passTime(200)}));
    EXPECT_FALSE(IsWindow(prompt));
    // Three stars for the three characters typed, then empty: the timeout wipes the edit just as
    // an ordinary end does.
    EXPECT_EQ(EditTexts::set, (std::vector<std::string>{"***", ""}));
    EXPECT_FALSE(saverInput.closeCheckBusy);
    // The saver's window has to be active again, or the next key would not reach it.
    EXPECT_EQ(GetActiveWindow(), saver.window);
    // The next key opens an empty prompt.
    EXPECT_TRUE(saver.request(
        pressSpace, {[&](HWND active) {
            // Nothing of the "sec" typed before the timeout may turn up in the new prompt.
            EXPECT_EQ(GetWindowTextLength(GetDlgItem(active, promptPasswordEditId)), 0);
            saver.platform.typeText("secret");
            saver.platform.pressKey(VK_RETURN);
        }}));
}

TEST(PromptTimeout, TheNoticeLeftAloneGoesWithThePromptOnceTheWaitIsOver) {
    ProtectedSaver saver("secret");
    HWND prompt{};
    EXPECT_FALSE(saver.request(
        pressSpace,
        {[&](HWND active) {
             // From here on nobody touches the keyboard, so only time can end the two windows.
             prompt = active;
             saver.platform.typeText("wrong");
             saver.platform.pressKey(VK_RETURN);
         },
         saver.passTime(promptTimeoutMs - 200),
         [&](HWND) { EXPECT_TRUE(passwordDialogs.invalidNoticeUp); }, saver.passTime(400)}));
    // The notice was still up 200 ms before the timeout and is gone 200 ms after it, and the
    // prompt beneath it has gone too.
    EXPECT_FALSE(passwordDialogs.invalidNoticeUp);
    EXPECT_FALSE(IsWindow(prompt));
    // Running out of time counts as a refusal: the windows go, and the saver stays.
    EXPECT_TRUE(IsWindow(saver.window));
}

}  // namespace
