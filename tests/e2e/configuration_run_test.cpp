// The configuration dialog of the real executable: headless with a script,
// and on a real display (Xvfb) as a desktop window of its own driven by X
// keys. Either way OK writes the settings, the screen saver entry and the
// timeout.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace
