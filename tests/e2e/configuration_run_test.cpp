// The configuration dialog of the real executable: headless with a script,
// and on a real display (Xvfb) as a desktop window of its own driven by X
// keys. Either way OK writes the settings, the screen saver entry and the
// timeout.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr char kTitle[] = "Vantelle Configuration";

// From the collection list, which has the focus, eight tabs to Audio, which
// Space checks; Enter is OK.
constexpr const char* kTicksAudioAndAccepts[] = {"Tab", "Tab", "Tab", "Tab",   "Tab",
                                                 "Tab", "Tab", "Tab", "space", "Return"};

void expectSaved(const TempRoot& root) {
    const std::string ini = root.readFile("c/windows/vantelle.ini");
    EXPECT_NE(ini.find("\nAudio=1\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\nCollection Number 1=Unnamed, c:\\vantelle\n"), std::string::npos) << ini;
    EXPECT_EQ(root.readFile("c/windows/system.ini"),
              "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n");
    EXPECT_EQ(root.readFile("c/windows/win.ini"), "[windows]\nScreenSaveTimeOut=120\n");
}

TEST(ConfigurationRun, HeadlessTheDialogIsOnTheScreenAndOkSaves) {
    TempRoot root;
    root.writeFile("c/vantelle/a.bmp", "picture");
    std::string script = "wait 300\nshot " + (root.path() / "dialog.ppm").string() + "\n";
    for (const char* key : kTicksAudioAndAccepts) {
        std::string name = key;
        name[0] = static_cast<char>(std::tolower(name[0]));
        script += "key " + name + "\n";
    }
    EXPECT_EQ(e2e::runHeadlessSaver(root.path().string(), script, {"/c"}).exitCode, 1);
    headless::Screenshot dialog;
    std::string error;
    ASSERT_TRUE(headless::readScreenshot((root.path() / "dialog.ppm").string(), dialog, error))
        << error;
    EXPECT_EQ(dialog.at(240, 100), 0xC0C0C0u) << "the dialog's face, centred on the screen";
    expectSaved(root);
}

class ConfigurationOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(640, 480))
            return;
        root_.writeFile("c/vantelle/a.bmp", "picture");
    }

    TempRoot root_;
};

// SDL 2 leaves blocks of libdbus and of the X libraries behind at exit,
// which a sanitizer build would report as the program's exit code.
TEST_F(ConfigurationOnX, TheDialogIsADesktopWindowOfItsOwnAndOkSaves) {
    e2e::Process program(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/c"},
        {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(program.started());
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", kTitle}), 0);
    ASSERT_TRUE(waitForFocus(kTitle));
    std::vector<std::string> keys = {"key", "--delay", "50"};
    keys.insert(keys.end(), std::begin(kTicksAudioAndAccepts), std::end(kTicksAudioAndAccepts));
    ASSERT_EQ(xdotool(keys), 0);
    EXPECT_EQ(program.waitForExit(20000), 1);
    expectSaved(root_);
}

// A screen of 3840 x 2160 whose desktop asks for 192 dots per inch: the
// dialog grows with its font to twice its size, every control where the
// template puts it in the larger dialog units.
class ConfigurationAtAnyDpi : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools({"xrdb", "import"}) || !startDisplay(3840, 2160) || !connectClient())
            return;
        root_.writeFile("c/vantelle/a.bmp", "picture");
    }

    // The X resources become exactly these lines.
    void loadResources(const std::string& lines) {
        const std::string file = (root_.path() / "resources").string();
        root_.writeFile("resources", lines);
        ASSERT_EQ(
            e2e::runProgram({"xrdb", "-nocpp", "-load", file}, {"DISPLAY=" + display_->name()})
                .exitCode,
            0);
    }

    std::unique_ptr<e2e::Process> start(const std::vector<std::string>& options,
                                        const std::vector<std::string>& environment) {
        std::vector<std::string> argv = {std::getenv("VANTELLE_BINARY"),
                                         "--root=" + root_.path().string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("/c");
        std::vector<std::string> env = {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                                        "LSAN_OPTIONS=detect_leaks=0", "GDK_SCALE"};
        env.insert(env.end(), environment.begin(), environment.end());
        return std::make_unique<e2e::Process>(argv, env);
    }

    // Polled often: xdotool's --sync looks only every half second.
    std::optional<e2e::XWindowPlace> dialogOnceShown() {
        std::optional<e2e::XWindowPlace> dialog;
        e2e::within(
            15000,
            [&] {
                for (const e2e::XWindowPlace& w : other_->viewableWindowsOfClass("Vantelle")) {
                    if (w.name == kTitle)
                        dialog = w;
                }
                return dialog.has_value();
            },
            10);
        return dialog;
    }

    TempRoot root_;
};

TEST_F(ConfigurationAtAnyDpi, TheDesktopsDpiSizesTheDialogAndTheOptionOverridesIt) {
    const struct {
        const char* resources;
        std::vector<std::string> environment;
        std::vector<std::string> options;
        int width, height;
    } cases[] = {
        {"", {}, {}, 479, 403},
        {"Xft.dpi:\t192\n", {}, {}, 959, 806},
        {"", {"GDK_SCALE=2"}, {}, 959, 806},
        {"Xft.dpi:\t192\n", {"GDK_SCALE=3"}, {"--dpi=96"}, 479, 403},
    };
    for (const auto& c : cases) {
        loadResources(c.resources);
        const auto program = start(c.options, c.environment);
        const auto dialog = dialogOnceShown();
        ASSERT_TRUE(dialog) << c.resources;
        EXPECT_EQ(dialog->width, c.width) << c.resources << c.options.size();
        EXPECT_EQ(dialog->height, c.height) << c.resources << c.options.size();
    }
}

// File list 202 lies at 102, 83, 70 x 48 dialog units; at 192 dpi a unit is
// 14 / 4 pixels across and 26 / 8 down.
TEST_F(ConfigurationAtAnyDpi, At192DpiTheControlsAreWhereTheTemplatePutsThem) {
    loadResources("Xft.dpi:\t192\n");
    const auto program = start({}, {});
    const auto dialog = dialogOnceShown();
    ASSERT_TRUE(dialog);
    const int left = dialog->x + 102 * 14 / 4, top = dialog->y + 83 * 26 / 8;
    const int right = left + 70 * 14 / 4, bottom = top + 48 * 26 / 8;
    const std::string file = (root_.path() / "screen.png").string();
    headless::Screenshot screen;
    const auto drawn = [&] {
        return e2e::captureDisplay(display_->name(), file, screen) && screen.width == 3840 &&
               (screen.at(right - 3, bottom - 3) & 0xFFFFFF) == 0xFFFFFF;
    };
    for (int attempt = 0; attempt < 50 && !drawn(); ++attempt)
        e2e::pause(100);
    ASSERT_EQ(screen.width, 3840);
    const std::uint32_t white = 0xFFFFFF, face = 0xC0C0C0;
    EXPECT_EQ(screen.at(left + 1, bottom - 3) & white, white);
    EXPECT_EQ(screen.at(right - 3, bottom - 3) & white, white);
    EXPECT_EQ(screen.at(right - 3, top + 1) & white, white);
    EXPECT_EQ(screen.at(left - 6, (top + bottom) / 2) & white, face)
        << "the dialog's face beside it";
    EXPECT_EQ(screen.at(right + 6, (top + bottom) / 2) & white, face);
    EXPECT_EQ(screen.at((left + right) / 2, bottom + 6) & white, face);
}

}  // namespace
