// The configuration dialog's options, OK and Cancel, driven by keys and
// clicks, with the files OK writes read back as text.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "config/control_ids.h"
#include "platform/faults.h"
#include "tests/config/config_run.h"
#include "tests/support/environment_setting.h"

namespace {

using namespace config_testing;

// The exact file text that a save must give when no settings were there before and c:\vantelle is
// the picture folder. Tests compare it whole, so a changed default, a new key or another key order
// breaks each test that uses it.
constexpr char freshSettings[] =
    "[ScreenSaver.Vantelle]\n"
    "PWProtected=0\n"
    "Image Pauses=2\n"
    "Image Display=0\n"
    "Image Changes=0\n"
    "Image Effects=1\n"
    "Audio=0\n"
    "Border=1\n"
    "Calendar=1\n"
    "Full Screen=1\n"
    "Time=0\n"
    "Image Directory=c:\\vantelle\n"
    "Number of Selections=0\n"
    "Selection Directory=c:\\vantelle\n"
    "Number of Collections=1\n"
    "Current Collection=1\n"
    "Collection Number 1=Unnamed, c:\\vantelle\n";

// The stored numbers pick list rows: Image Pauses=18 has to select "Forever" in a list of 19
// entries. Every setting written here differs from the value in freshSettings, so a setting that
// was ignored would show up as its default.
TEST(ConfigDialog, OpensCentredFromTheSettingsAndTheSystemTimeout) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writeFile("windows/win.ini", "[windows]\nScreenSaveTimeOut=100\n");
    config.writeSettings(
        "PWProtected=1\nImage Pauses=18\nImage Display=1\nImage Changes=3\nImage Effects=6\n"
        "Audio=1\nBorder=0\nCalendar=0\nFull Screen=0\nTime=1\n");
    EXPECT_EQ(config.run({[&](HWND d) {
        RECT r{};
        GetWindowRect(d, &r);
        // The headless screen is 640 by 480, and the division drops the remainder: a dialog 401
        // pixels wide must start at (640 - 401) / 2 = 119.
        EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);
        // The list offers whole choices only, so the 100 seconds from win.ini are shown as the
        // next one up, 120 seconds.
        EXPECT_EQ(comboChoice(d, delayListId), "2 minutes");
        EXPECT_EQ(comboItems(d, delayListId).size(), 9u);
        EXPECT_EQ(comboChoice(d, pauseListId), "Forever");
        EXPECT_EQ(comboItems(d, pauseListId).size(), 19u);
        EXPECT_EQ(comboChoice(d, displayListId), "Selection");
        EXPECT_EQ(comboChoice(d, changeListId), "Daily");
        EXPECT_EQ(comboChoice(d, effectListId), "Implode");
        EXPECT_EQ(comboChoice(d, collectionListId), "Unnamed");
        EXPECT_TRUE(checked(d, audioBoxId));
        EXPECT_FALSE(checked(d, borderBoxId));
        EXPECT_FALSE(checked(d, calendarBoxId));
        EXPECT_FALSE(checked(d, fullScreenBoxId));
        EXPECT_TRUE(checked(d, timeBoxId));
        EXPECT_TRUE(checked(d, passwordBoxId));
        // The check mark and the enabled state are separate: Time=1 keeps the box checked while
        // Calendar=0 makes it unavailable.
        EXPECT_FALSE(enabled(d, timeBoxId)) << "Time follows Calendar";
        EXPECT_TRUE(enabled(d, setPasswordButtonId));
        // The test that opens a drop-down list by keys counts its Tab presses from this starting
        // focus.
        EXPECT_TRUE(hasFocus(d, collectionListId));
        config.press(VK_ESCAPE);
    }}),
              0);
}

// Enter counts as OK and gives the result 1. Nothing was touched, yet the timeout goes from 100 to
// 120 in win.ini, because the choice shown in the list is what gets saved.
TEST(ConfigDialog, OkWithoutChangesInstallsTheSaverAndRoundsTheTimeoutUp) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writeFile("windows/win.ini", "[windows]\nScreenSaveTimeOut=100\n");
    EXPECT_EQ(config.run({[&](HWND) { config.press(VK_RETURN); }}), 1);
    EXPECT_EQ(config.readFile("windows/vantelle.ini"), freshSettings);
    EXPECT_EQ(config.readFile("windows/system.ini"),
              "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n");
    EXPECT_EQ(config.readFile("windows/win.ini"), "[windows]\nScreenSaveTimeOut=120\n");
}

// The clicks change the controls but not the files. The second step first proves that a click
// arrived, since otherwise the missing files would show nothing about Cancel.
TEST(ConfigDialog, CancelWritesNothing) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    EXPECT_EQ(config.run({[&](HWND d) {
                              config.clickControl(d, audioBoxId);
                              config.clickControl(d, calendarBoxId);
                          },
                          [&](HWND d) {
                              EXPECT_TRUE(checked(d, audioBoxId));
                              config.clickControl(d, IDCANCEL);
                          }}),
              0);
    // The test put only a picture on the drive, so the mere existence of one of these files would
    // mean that the dialog wrote it.
    for (const char* file : {"windows/vantelle.ini", "windows/system.ini", "windows/win.ini"}) {
        EXPECT_FALSE(config.exists(file)) << file;
    }
}

TEST(ConfigDialog, EnterWhileADropDownListIsOpenOnlyClosesIt) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    EXPECT_EQ(
        config.run({[&](HWND) {
                        // The collection list has the focus: to Images Pause, open it,
                        // one row down.
                        config.press(VK_TAB);
                        // Alt+Down opens the list and leaves its choice alone. The Down that
                        // follows moves from the default row 2 to row 3, which is the Image
                        // Pauses=3 expected in the file at the end.
                        config.pressWith(VK_MENU, VK_DOWN);
                        config.press(VK_DOWN);
                    },
                    [&](HWND d) {
                        EXPECT_TRUE(SendDlgItemMessage(d, pauseListId, CB_GETDROPPEDSTATE, 0, 0));
                        // This Enter must be used up by the open list. If it also counted as OK,
                        // the settings file would exist by the next step.
                        config.press(VK_RETURN);
                    },
                    [&](HWND d) {
                        EXPECT_FALSE(SendDlgItemMessage(d, pauseListId, CB_GETDROPPEDSTATE, 0, 0));
                        EXPECT_FALSE(config.exists("windows/vantelle.ini"));
                        // OK itself, while a list is open, closes that list only.
                        SendDlgItemMessage(d, effectListId, CB_SHOWDROPDOWN, TRUE, 0);
                        // SendMessage returns after the dialog has handled the command, so the
                        // outcome can be checked in this same step, unlike that of a key press.
                        SendMessage(d, WM_COMMAND, IDOK, 0);
                        EXPECT_FALSE(SendDlgItemMessage(d, effectListId, CB_GETDROPPEDSTATE, 0, 0));
                        EXPECT_TRUE(IsWindowVisible(d));
                        EXPECT_FALSE(config.exists("windows/vantelle.ini"));
                        // No list is open any more, so this Enter is a real OK and ends the run
                        // with 1.
                        config.press(VK_RETURN);
                    }}),
        1);
    EXPECT_EQ(linesStartingWith(config.readFile("windows/vantelle.ini"), "Image Pauses"),
              std::vector<std::string>{"Image Pauses=3"});
}

// Starts from the defaults Calendar=1, Time=0 and PWProtected=0. Calendar is switched off, on and
// off again, and Time is looked at after each of the first two changes.
TEST(ConfigDialog, CalendarTogglesTimeAndPasswordProtectedTogglesSetPassword) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    EXPECT_EQ(config.run({[&](HWND d) {
                              EXPECT_TRUE(enabled(d, timeBoxId));
                              EXPECT_FALSE(enabled(d, setPasswordButtonId));
                              // Time has to be clicked before Calendar: once Calendar is off the
                              // Time box is disabled and would ignore the click.
                              config.clickControl(d, timeBoxId);
                              config.clickControl(d, calendarBoxId);
                              config.clickControl(d, passwordBoxId);
                          },
                          [&](HWND d) {
                              EXPECT_FALSE(enabled(d, timeBoxId));
                              EXPECT_TRUE(checked(d, timeBoxId)) << "the check mark stays";
                              EXPECT_TRUE(enabled(d, setPasswordButtonId));
                              config.clickControl(d, calendarBoxId);
                          },
                          [&](HWND d) {
                              EXPECT_TRUE(enabled(d, timeBoxId));
                              // Calendar is left off for the save, so that the file shows whether
                              // a checked but disabled Time box is still written as 1.
                              config.clickControl(d, calendarBoxId);
                          },
                          [&](HWND d) { config.clickControl(d, IDOK); }}),
              1);
    const std::string ini = config.readFile("windows/vantelle.ini");
    EXPECT_EQ(linesStartingWith(ini, "Calendar"), std::vector<std::string>{"Calendar=0"});
    // Comparing the whole list also proves that the key stands in the file just once.
    EXPECT_EQ(linesStartingWith(ini, "Time"), std::vector<std::string>{"Time=1"});
    EXPECT_EQ(linesStartingWith(ini, "PWProtected"), std::vector<std::string>{"PWProtected=1"});
}

TEST(ConfigDialog, SetPasswordOpensChangePasswordAndThenTheFocusIsOnOk) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    // Without this line Set Password would start disabled, and the click in the first step would
    // do nothing.
    config.writeSettings("PWProtected=1\n");
    // Kept from the first step to check that Change Password belongs to this dialog and that the
    // same window is active again afterwards.
    HWND configDialogWindow{};
    EXPECT_EQ(config.run({[&](HWND d) {
                              configDialogWindow = d;
                              config.clickControl(d, setPasswordButtonId);
                          },
                          [&](HWND changePassword) {
                              char caption[64] = {};
                              GetWindowText(changePassword, caption, sizeof caption);
                              EXPECT_STREQ(caption, "Change Password");
                              EXPECT_EQ(GetWindow(changePassword, GW_OWNER), configDialogWindow);
                              config.press(VK_ESCAPE);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(d, configDialogWindow);
                              // The focus moves on to OK instead of going back to the Set Password
                              // button that was clicked.
                              EXPECT_TRUE(hasFocus(d, IDOK));
                              config.press(VK_ESCAPE);
                          }}),
              0);
}

// Joins the texts of the direct children without a separator, so a search succeeds only if the
// wanted words stand in one child or run straight on into the next. Each text is cut at 511
// characters.
std::string textsOf(HWND window) {
    std::string texts;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[512] = {};
        GetWindowText(c, text, sizeof text);
        texts += text;
    }
    return texts;
}

// A save that fails is shown, naming the file, and the dialog stays open
// for another try.
TEST(ConfigDialog, AFailedSaveIsShownAndTheDialogStaysOpen) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    std::string message;
    EXPECT_EQ(config.run({[&](HWND) {
                              // The count 0 makes the very next profile write fail. It is set
                              // inside the step, when the dialog is already open, so that it is
                              // the save that meets it.
                              platform::failAfter(platform::Fault::ProfileWrite, 0);
                              config.press(VK_RETURN);
                          },
                          [&](HWND box) {
                              message = textsOf(box);
                              config.press(VK_RETURN);
                          },
                          [&](HWND d) {
                              EXPECT_TRUE(IsWindowVisible(d));
                              // The settings file comes first in the save. Its failure must stop
                              // the rest, or the saver would be installed without its settings.
                              EXPECT_FALSE(config.exists("windows/system.ini"));
                              // The fault has to be gone before the second Enter, which must then
                              // save and close the dialog with 1.
                              platform::clearFaults();
                              config.press(VK_RETURN);
                          }}),
              1);
    EXPECT_NE(message.find("C:\\WINDOWS\\vantelle.ini"), std::string::npos) << message;
    // The second try has to give the complete file, with nothing left over from the failed one.
    EXPECT_EQ(config.readFile("windows/vantelle.ini"), freshSettings);
    EXPECT_TRUE(config.exists("windows/system.ini"));
}

// The file size limit makes a real write fail, with its own reason.
TEST(ConfigDialog, AFailedSaveGivesTheReason) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    // The limit holds for the whole test process, so the old value is kept to be put back.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with EFBIG instead, and that is where "File too large" comes from.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::string message;
    config.run({[&](HWND) {
                    rlimit small = before;
                    // The section line and the first three settings take 23 + 14 + 15 = 52 bytes
                    // with PWProtected and Image Pauses, and Image Display brings it to 68, so 64
                    // bytes end the file early. Only the soft limit is lowered, because a lowered
                    // hard limit could not be raised again without privileges.
                    small.rlim_cur = 64;
                    setrlimit(RLIMIT_FSIZE, &small);
                    config.press(VK_RETURN);
                },
                [&](HWND box) {
                    // Lifted as soon as the message box is up, so that other files the process
                    // writes, such as redirected test output, are not cut short.
                    setrlimit(RLIMIT_FSIZE, &before);
                    message = textsOf(box);
                    config.press(VK_RETURN);
                },
                [&](HWND) { config.press(VK_ESCAPE); }});
    // Repeated for a run that ended before the message box step could lift the limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(message.find("C:\\WINDOWS\\vantelle.ini"), std::string::npos) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
}

// system.ini and win.ini stand in the way as folders; the save stops at the
// first file that fails and names it.
TEST(ConfigDialog, TheFileThatCouldNotBeWrittenIsNamed) {
    for (const char* file : {"system.ini", "win.ini"}) {
        ConfigRun config;
        config.writePictures("vantelle", {"a.bmp"});
        // A folder under the file's name lets the save get as far as this file and fail there.
        std::filesystem::create_directories(config.platform.root().drive('c') / "windows" / file);
        std::string message;
        EXPECT_EQ(config.run({[&](HWND) { config.press(VK_RETURN); },
                              [&](HWND box) {
                                  message = textsOf(box);
                                  config.press(VK_RETURN);
                              },
                              [&](HWND d) {
                                  EXPECT_TRUE(IsWindowVisible(d));
                                  config.press(VK_ESCAPE);
                              }}),
                  0)
            << file;
        EXPECT_NE(message.find(std::string("C:\\WINDOWS\\") + file), std::string::npos) << message;
        // The settings are saved before either of these files, and a later failure does not take
        // them back, even though the dialog is then cancelled with 0.
        EXPECT_EQ(config.readFile("windows/vantelle.ini"), freshSettings) << file;
    }
}

// The message names the file as the program knows it and where it is on
// disk, the home folder as ~.
TEST(ConfigDialog, AFailedSaveNamesTheRealFileBesideItsDrivePath) {
    ConfigRun config;
    // With the drive's root as the home folder the message reads ~/c/windows/vantelle.ini,
    // whatever the temporary folder is called. The object has to live through the run.
    const testing_support::EnvironmentSetting home("HOME", config.platform.root().path().string());
    config.writePictures("vantelle", {"a.bmp"});
    std::string message;
    config.run({[&](HWND) {
                    platform::failAfter(platform::Fault::ProfileWrite, 0);
                    config.press(VK_RETURN);
                },
                [&](HWND box) {
                    message = textsOf(box);
                    platform::clearFaults();
                    config.press(VK_RETURN);
                },
                [&](HWND) { config.press(VK_ESCAPE); }});
    // The text is matched through the blank line and the reason, so the wording, both paths and
    // their order are all fixed here.
    EXPECT_NE(message.find("The settings could not be saved in C:\\WINDOWS\\vantelle.ini "
                           "(~/c/windows/vantelle.ini).\n\nNo space left on device."),
              std::string::npos)
        << message;
}

// Defaults in place of settings that could not be read would be saved over
// them: the dialog says why and closes, the file as it was.
TEST(ConfigDialog, SettingsThatCannotBeReadAreToldAndNotOverwritten) {
    ConfigRun config;
    const testing_support::EnvironmentSetting home("HOME", config.platform.root().path().string());
    config.writePictures("vantelle", {"a.bmp"});
    const auto profile = config.platform.root().drive('c') / "windows" / "vantelle.ini";
    // Opening a folder as a file fails with "Is a directory". The inner folder would be lost if
    // the program replaced the path by a new file.
    std::filesystem::create_directories(profile / "kept");
    std::string message;
    HWND box{};
    // One step is enough: the message box is the first active window, and the Enter that closes it
    // must also end the run with 0. A dialog that stayed open would leave the run waiting.
    EXPECT_EQ(config.run({[&](HWND active) {
        box = active;
        message = textsOf(active);
        config.press(VK_RETURN);
    }}),
              0);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_NE(message.find("The settings could not be read from C:\\WINDOWS\\vantelle.ini "
                           "(~/c/windows/vantelle.ini).\n\nIs a directory."),
              std::string::npos)
        << message;
    EXPECT_TRUE(std::filesystem::is_directory(profile / "kept"));
    // Nothing was installed either, so the program ended without going through a save.
    EXPECT_FALSE(config.exists("windows/system.ini"));
}

}  // namespace
