// The preview, Apply Wallpaper, Help, Credits and Demonstration as the
// configuration dialog offers them, driven by clicks and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "config/control_ids.h"
#include "config/preview_pane.h"
#include "platform/faults.h"
#include "platform/user/help/help_viewer.h"
#include "tests/config/config_fixture.h"
#include "tests/config/config_run.h"
#include "tests/support/picture_files.h"
#include "tests/support/tmpfs_mount.h"

namespace {

using namespace config_testing;

// Written as 0xRRGGBB, the form in which both solidBmp takes a colour and windowPixel returns one.
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

// Two plain pictures of different colours make the pane's centre pixel enough to tell which one is
// previewed. The file list shows a.bmp in row 0 and b.bmp in row 1, and the tests click by these
// row numbers.
class DialogCompanions : public testing::Test {
  protected:
    DialogCompanions() {
        // These have to be real bitmaps, not the placeholder text of writePictures, because the
        // preview shows their contents.
        config.writeFile("vantelle/a.bmp", solidBmp(16, 12, red));
        config.writeFile("vantelle/b.bmp", solidBmp(16, 12, blue));
        config.writeSettings("Image Directory=c:\\vantelle\n");
    }
    std::uint32_t paneCentre(HWND dialog) {
        const HWND pane = GetDlgItem(dialog, previewPaneId);
        RECT client;
        GetClientRect(pane, &client);
        // Reads the screen, not the pane's own data, so the preview must already have been drawn;
        // a step that runs when the program is idle can rely on that.
        return windowPixel(config.platform, pane, client.right / 2, client.bottom / 2);
    }
    // Whether any pixel of the window's top rows is dark: its title is drawn.
    bool titleDrawn(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        // The first pixel that is exactly black settles it; a merely dark one does not count. The
        // scan takes the top 30 rows of the client area.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (windowPixel(config.platform, window, x, y) == 0) {
                    return true;
                }
            }
        }
        return false;
    }

    ConfigRun config;
};

TEST_F(DialogCompanions, ThePreviewShowsTheFirstPictureThenTheOneClicked) {
    EXPECT_EQ(config.run({[&](HWND d) {
                              EXPECT_EQ(paneCentre(d), red);
                              EXPECT_STREQ(previewPane.previewedFile, "a.bmp");
                              // Row 1 is b.bmp. The click only selects it, and the new preview is
                              // checked in the next step, after the program has handled the click.
                              config.clickItem(d, fileListId, 1);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(paneCentre(d), blue);
                              EXPECT_STREQ(previewPane.previewedFile, "b.bmp");
                              config.clickControl(d, wallpaperButtonId);
                          },
                          [&](HWND d) {
                              // A bitmap is used where it lies, so win.ini names the picture
                              // itself. The whole file is compared, which also shows that the
                              // button saved no screen saver timeout.
                              EXPECT_EQ(config.readFile("windows/win.ini"),
                                        "[desktop]\nWallpaper=c:\\vantelle\\b.bmp\n");
                              EXPECT_EQ(GetActiveWindow(), d);  // the dialog stays
                              config.press(VK_ESCAPE);
                          }}),
              0);
}

TEST_F(DialogCompanions, F1AndTheHelpButtonOpenTheHelpIndex) {
    // Both rounds use the same platform, so the first must close Help again; a viewer left over
    // from F1 would make the round with the button pass by itself.
    for (const bool byKey : {true, false}) {
        EXPECT_EQ(config.run({[&](HWND d) {
                                  if (byKey) {
                                      config.press(VK_F1);
                                  } else {
                                      config.clickControl(d, helpButtonId);
                                  }
                              },
                              [&](HWND) {
                                  const HWND viewer = user::helpViewerWindow();
                                  // A failed assertion leaves this step only, and the steps queued
                                  // after it still run.
                                  ASSERT_TRUE(viewer) << byKey;
                                  EXPECT_EQ(user::helpViewerContext(), 0);
                                  EXPECT_EQ(windowText(viewer), "Vantelle Help");
                                  EXPECT_TRUE(titleDrawn(viewer));
                                  // Closes the viewer so that the configuration dialog is the
                                  // active window in the next step.
                                  WinHelp(HWND(), "vantelle.hlp", HELP_QUIT, 0);
                              },
                              [&](HWND d) {
                                  EXPECT_EQ(windowText(d), "Vantelle Configuration");
                                  config.press(VK_ESCAPE);
                              }}),
                  0);
    }
}

TEST_F(DialogCompanions, CreditsOpensOverTheDialogAndTheFocusComesBackToOk) {
    HWND dialog = HWND();
    EXPECT_EQ(config.run({[&](HWND d) {
                              dialog = d;
                              config.clickControl(d, creditsButtonId);
                          },
                          [&](HWND credits) {
                              EXPECT_EQ(windowText(credits), "Credits");
                              // Credits is modal: the dialog beneath it stays disabled until
                              // Credits closes.
                              EXPECT_FALSE(IsWindowEnabled(dialog));
                              config.press(VK_ESCAPE);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(d, dialog);
                              EXPECT_TRUE(hasFocus(d, IDOK));
                              config.press(VK_ESCAPE);
                          }}),
              0);
}

// Demonstration saves the settings before it starts anything, so a failing write must end in a
// message with the dialog still open. The last step then cancels it, which gives the result 0.
TEST_F(DialogCompanions, ADemonstrationWhoseSaveFailsSaysWhyAndStartsNothing) {
    std::string message;
    EXPECT_EQ(config.run({[&](HWND d) {
                              platform::failAfter(platform::Fault::ProfileWrite, 0);
                              config.clickControl(d, demonstrationButtonId);
                          },
                          [&](HWND box) {
                              for (HWND child = GetWindow(box, GW_CHILD); child;
                                   child = GetWindow(child, GW_HWNDNEXT)) {
                                  message += windowText(child);
                              }
                              // Cleared here so that the fault does not outlast this test.
                              platform::clearFaults();
                              config.press(VK_RETURN);
                          },
                          [&](HWND) { config.press(VK_ESCAPE); }}),
              0);
    EXPECT_NE(message.find("C:\\WINDOWS\\vantelle.ini"), std::string::npos) << message;
    // The save stopped at the settings file and did not go on to install the saver.
    EXPECT_FALSE(config.exists("windows/system.ini"));
}

// The order in which a directory is listed is not defined, so the names are sorted to compare with
// a fixed list.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A photo whose bitmap does not fit on the Windows folder's disk: the
// wallpaper written before stays whole and stays the wallpaper, the disk is
// not left full, and the message names the file and why.
TEST_F(DialogCompanions, AWallpaperThatDoesNotFitKeepsTheOldFileAndSaysWhy) {
    const std::filesystem::path windows = config.platform.root().path() / "c/windows";
    // The mount hides what the folder held before, including the settings the fixture wrote, so
    // the files this test needs there are written after it. At 1024 by 768 even one byte per pixel
    // makes 786432 bytes, three times the 262144 that the disk holds.
    const testing_support::TmpfsMount disk(windows, "256k");
    // Without the privilege to mount there is no small disk to fill, so the test is skipped
    // instead of failing.
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    config.writeFile("windows/vantelle.bmp", "BM the wallpaper before");
    config.writeFile("windows/win.ini", "[desktop]\nWallpaper=vantelle.bmp\n");
    // The photo lies outside the small disk and does not use up its space. Unlike b.bmp it is no
    // bitmap, so Apply Wallpaper has to write a converted copy to the Windows folder.
    config.writeFile("vantelle/c.jpg",
                     picture_files::makeJpeg(1024, 768, picture_files::gradientPhoto(1024, 768)));
    std::string message;
    EXPECT_EQ(config.run({[&](HWND d) {
                              // The photo comes after a.bmp and b.bmp, in row 2.
                              config.clickItem(d, fileListId, 2);
                              config.clickControl(d, wallpaperButtonId);
                          },
                          [&](HWND box) {
                              for (HWND child = GetWindow(box, GW_CHILD); child;
                                   child = GetWindow(child, GW_HWNDNEXT)) {
                                  message += windowText(child);
                              }
                              config.press(VK_RETURN);
                          },
                          [&](HWND) { config.press(VK_ESCAPE); }}),
              0);
    EXPECT_NE(message.find("The wallpaper could not be saved in C:\\WINDOWS\\vantelle.bmp.\n\n"
                           "No space left on device."),
              std::string::npos)
        << message;
    // The old contents must survive the failed write, so the new bitmap must not be written over
    // them before it is complete.
    EXPECT_EQ(config.readFile("windows/vantelle.bmp"), "BM the wallpaper before");
    // The full list of names would reveal a partly written file left behind, which would keep the
    // disk full.
    EXPECT_EQ(namesIn(windows), (std::vector<std::string>{"vantelle.bmp", "win.ini"}));
}

}  // namespace
