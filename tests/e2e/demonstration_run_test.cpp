// Demonstration from the configuration dialog of the real executable on an X
// server of the test's own: the options are saved and a saver run of its own
// covers the screen, not kept out by the dialog's run, until a key ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr char kDialogTitle[] = "Vantelle Configuration";
constexpr char kSaverTitle[] = "^Vantelle$";

class DemonstrationOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(640, 480) || !connectClient())
            return;
        root_.writeFile("c/vantelle/a.jpg",
                        picture_files::makeJpeg(32, 24, picture_files::gradientPhoto(32, 24)));
        const std::filesystem::path home = root_.path() / "home";
        std::filesystem::create_directories(home);
        environment_ = {"DISPLAY=" + display_->name(),
                        "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=detect_leaks=0",
                        "HOME=" + home.string(),
                        "XDG_CONFIG_HOME=" + (home / ".config").string(),
                        "XDG_DATA_HOME=" + (home / ".local/share").string(),
                        "XDG_CURRENT_DESKTOP=openbox"};
    }

    // Polled often: xdotool's --sync looks only every half second.
    bool shownWithin(const std::string& title, int waitMs) {
        return e2e::within(
            waitMs, [&] { return other_->windowShown(title); }, 10);
    }

    bool saverShown() { return xdotool({"search", "--onlyvisible", "--name", kSaverTitle}) == 0; }

    TempRoot root_;
    std::vector<std::string> environment_;
};

// SDL 2 leaves blocks of libdbus and of the X libraries behind at exit,
// which a sanitizer build would report as the program's exit code.
TEST_F(DemonstrationOnX, SavesTheOptionsAndStartsASaverRunWhileTheDialogStaysOpen) {
    e2e::Process program({std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/c"},
                         environment_);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(shownWithin(kDialogTitle, 10000));
    ASSERT_TRUE(waitForFocus(kDialogTitle));
    // Eight tabs from the collection list to Audio, which Space checks.
    ASSERT_EQ(xdotool({"key", "--delay", "50", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                       "Tab", "space", "alt+d"}),
              0);
    ASSERT_TRUE(shownWithin("Vantelle", 20000));

    const std::string ini = root_.readFile("c/windows/vantelle.ini");
    EXPECT_NE(ini.find("\nImage Directory=c:\\vantelle\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\nAudio=1\n"), std::string::npos) << ini;
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "c/windows/system.ini"));
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "c/windows/win.ini"));

    // It stays until a key ends it; the dialog is still there after.
    e2e::pause(1000);
    EXPECT_TRUE(saverShown());
    ASSERT_EQ(xdotool({"key", "space"}), 0);
    for (int attempt = 0; attempt < 200 && saverShown(); ++attempt) {
        e2e::pause(50);
    }
    EXPECT_FALSE(saverShown());
    // Without a window manager nobody gives the dialog the X focus back.
    ASSERT_EQ(xdotool({"search", "--onlyvisible", "--name", kDialogTitle, "windowfocus"}), 0);
    ASSERT_TRUE(waitForFocus(kDialogTitle));
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    EXPECT_EQ(program.waitForExit(20000), 1);
}

}  // namespace
