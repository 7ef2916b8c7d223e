// Apply Wallpaper on an X server of the test's own, whose session names no
// desktop with a wallpaper setting: the root-window setter shows the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/headless/headless_backend.h"
#include "config/preview_pane.h"
#include "config/wallpaper.h"
#include "platform/backend.h"
#include "platform/kernel/host_programs.h"
#include "settings/settings_store.h"
#include "tests/config/config_fixture.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_client.h"
#include "tests/support/environment_setting.h"
#include "tests/support/picture_files.h"

namespace {

using namespace config_testing;

// A backend whose windows are the user's desktop windows, as a configuration
// run on a real display has it.
class DesktopBackend : public headless::HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    // The one difference from the headless backend, and what decides whether applyWallpaper
    // reaches the host's desktop: the first test calls it with both and expects a background only
    // with this one.
    bool showsDesktopWindows() override { return true; }
};

// JPEG is lossy, so a colour is compared with some slack: for 200 the values 177 to 223 pass.
bool near(std::uint8_t value, int expected) {
    return std::abs(value - expected) < 24;
}

class WallpaperOnX : public ConfigTest {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "feh", "xprop", "import"}) {
            if (!e2e::installed(tool)) {
                // Skipping returns from SetUp and keeps the test body from running, so no test
                // meets a display that was never made.
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)";
            }
        }
        display_ = std::make_unique<e2e::VirtualDisplay>(320, 240);
        ASSERT_TRUE(display_->running());
        // The server forgets the background when its last client leaves, as
        // no desktop session lets it: this one stays for the test.
        client_ = std::make_unique<e2e::XClient>(display_->name());
        ASSERT_TRUE(client_->connected());
        const std::filesystem::path home = platform.root().path() / "home";
        std::filesystem::create_directories(home);
        // Programs started from here inherit these variables: they draw on the test's own server,
        // and whatever they keep in the home folder stays below the test's root.
        setenv("DISPLAY", display_->name().c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "openbox", 1);
        copyText(settings.imageDirectory, "C:\\PICS");
        copyText(settings.windowsDirectory, "C:\\WINDOWS");
    }

    // Programs that set a root background leave its pixmap's id in this property by convention.
    // Where it was never set, the answer of xprop lacks the words looked for.
    bool rootHasPixmap() {
        std::string answer;
        kernel::runHostProgram({"xprop", "-display", display_->name(), "-root", "_XROOTPMAP_ID"},
                               &answer);
        return answer.find("pixmap id") != std::string::npos;
    }
    headless::Screenshot capture() {
        headless::Screenshot screen;
        EXPECT_TRUE(e2e::captureDisplay(display_->name(),
                                        (platform.root().path() / "root.png").string(), screen));
        return screen;
    }

    // The order matters: members are destroyed in reverse, so the client leaves before its server
    // is stopped.
    std::unique_ptr<e2e::VirtualDisplay> display_;
    std::unique_ptr<e2e::XClient> client_;
};

TEST_F(WallpaperOnX, AJpegBecomesTheRootWindowsBackgroundOnlyFromADesktopRun) {
    picture_files::RgbPixels pixels;
    // One flat colour, so neither compression nor the way the picture is laid out on the screen
    // changes what the centre pixel should be.
    for (int i = 0; i < 64 * 48; ++i) {
        pixels.insert(pixels.end(), {200, 40, 160});
    }
    platform.root().writeFile("c/pics/photo.jpg", picture_files::makeJpeg(64, 48, pixels));
    // applyWallpaper takes the file from what the preview last showed; no preview is drawn here,
    // so the name is put in by hand.
    copyText(previewPane.previewedFile, "photo.jpg");

    applyWallpaper();  // a headless run leaves the host's desktop alone
    EXPECT_FALSE(rootHasPixmap());

    DesktopBackend desktop(320, 240, 0);
    platform::setBackend(&desktop);
    applyWallpaper();
    // The platform holds only a pointer to the backend, so its own is put back before `desktop`
    // goes out of scope.
    platform::setBackend(&platform.backend());

    EXPECT_TRUE(rootHasPixmap());
    // The middle of the 320 by 240 screen, as 0xRRGGBB: the shifts below take out red, green and
    // blue in turn.
    const std::uint32_t centre = capture().at(160, 120);
    EXPECT_TRUE(near(centre >> 16 & 0xFF, 200) && near(centre >> 8 & 0xFF, 40) &&
                near(centre & 0xFF, 160))
        << std::hex << centre;
    EXPECT_NE(platform.root().readFile("c/windows/win.ini").find("Wallpaper=vantelle.bmp"),
              std::string::npos);
}

// xwallpaper reads no Windows bitmap: alone on the PATH, it is given a PNG
// of vantelle.bmp's pixels.
TEST_F(WallpaperOnX, XwallpaperAloneShowsAJpegsPicture) {
    std::string tool;
    // The path is looked up while the full PATH is still in force. The answer is empty if the tool
    // is absent and otherwise ends in a newline, which is cut off below before the path becomes a
    // link's target.
    kernel::runHostProgram({"sh", "-c", "command -v xwallpaper"}, &tool);
    if (tool.empty()) {
        GTEST_SKIP() << "xwallpaper is not installed (scripts/setup.sh)";
    }
    tool.pop_back();
    const std::filesystem::path bin = platform.root().path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_symlink(tool, bin / "xwallpaper");
    picture_files::RgbPixels pixels;
    for (int i = 0; i < 64 * 48; ++i) {
        pixels.insert(pixels.end(), {30, 180, 90});
    }
    platform.root().writeFile("c/pics/photo.jpg", picture_files::makeJpeg(64, 48, pixels));
    copyText(previewPane.previewedFile, "photo.jpg");
    {
        // With only the folder of the one link on the PATH, feh cannot be found. The setting is
        // confined to this block because xprop and import, needed for the checks after it, are
        // found through the PATH too.
        const testing_support::EnvironmentSetting path("PATH", bin.string());
        DesktopBackend desktop(320, 240, 0);
        platform::setBackend(&desktop);
        applyWallpaper();
        platform::setBackend(&platform.backend());
    }
    // Ends the test on failure, since without a background the centre's colour would mean nothing.
    ASSERT_TRUE(rootHasPixmap());
    const std::uint32_t centre = capture().at(160, 120);
    EXPECT_TRUE(near(centre >> 16 & 0xFF, 30) && near(centre >> 8 & 0xFF, 180) &&
                near(centre & 0xFF, 90))
        << std::hex << centre;
}

TEST_F(WallpaperOnX, APathOutsideTheDrivesOnlyChangesWinIni) {
    DesktopBackend desktop(320, 240, 0);
    platform::setBackend(&desktop);
    // Calls the system function directly, as applyWallpaper has no part in this. No folder stands
    // for drive Q, so there is no picture to show, but the name still goes into win.ini as given.
    SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>("Q:\\PHOTO.BMP"),
                         SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
    platform::setBackend(&platform.backend());
    EXPECT_FALSE(rootHasPixmap());
    EXPECT_NE(platform.root().readFile("c/windows/win.ini").find("Wallpaper=Q:\\PHOTO.BMP"),
              std::string::npos);
}

}  // namespace
