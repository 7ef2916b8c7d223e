// The saver's cover on a real display (Xvfb): a protected saver that cannot
// hold the input does not pretend to lock, and the cover stays whole
// whatever another client does to its window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using Disturbance = e2e::XClient::Disturbance;
using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;
// The machine may be loaded: conditions get this long to come true.
constexpr int kPatienceMs = 15000;

constexpr int kLogoWidth = 359, kLogoHeight = 105;

int litPixels(const headless::Screenshot& shot, const std::function<bool(int, int)>& where) {
    int lit = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            lit += where(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0;
    }
    return lit;
}

// Often enough to see a cover that shows for a moment.
bool within(int ms, const std::function<bool()>& condition) {
    return e2e::within(ms, condition, 5);
}

class SaverCoverOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(kWidth, kHeight) || !connectClient())
            return;
    }

    void protect() { protect(root_); }
    static void protect(const TempRoot& root) {
        root.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    }

    // On that display, from that root; its stderr goes to ROOT/errors.txt.
    static std::unique_ptr<e2e::Process> startSaver(const std::string& display,
                                                    const TempRoot& root) {
        const std::string errors = (root.path() / "errors.txt").string();
        return std::make_unique<e2e::Process>(
            std::vector<std::string>{"sh", "-c", "exec \"$0\" \"$@\" 2>\"$ERRORS\"",
                                     std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root.path().string(), "/s"},
            std::vector<std::string>{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                     "LSAN_OPTIONS=detect_leaks=0", "ERRORS=" + errors,
                                     "HOME=" + root.path().string(),
                                     "XDG_DATA_HOME=" + (root.path() / "data").string(),
                                     "XDG_CONFIG_HOME=" + (root.path() / "config").string()});
    }
    std::unique_ptr<e2e::Process> startSaver() { return startSaver(display_->name(), root_); }

    std::string errors() const { return root_.readFile("errors.txt"); }

    bool coveredWithin(int ms) {
        return within(ms, [&] { return other_->coversScreen(other_->topWindow()); });
    }

    TempRoot root_;
};

// Another display, a client on it and a root of their own, for a saver that
// runs beside the one on the fixture's display.
struct SideDisplay {
    SideDisplay() : display(kWidth, kHeight), client(display.name()) {}
    e2e::VirtualDisplay display;
    e2e::XClient client;
    TempRoot root;
};

// Each case waits out the grab limit, so they run side by side, each on a
// display of its own.
TEST_F(SaverCoverOnX, AProtectedSaverKeptFromTheInputEndsWithThreeHavingCoveredNothing) {
    SideDisplay side;
    ASSERT_TRUE(side.display.running() && side.client.connected());
    protect();
    protect(side.root);
    const struct {
        const char* held;
        std::function<bool(e2e::XClient&)> hold;
        const std::string& display;
        e2e::XClient& observer;
        const TempRoot& root;
    } cases[] = {
        {"the keyboard", [](e2e::XClient& client) { return client.holdKeyboard(); },
         display_->name(), *other_, root_},
        {"the pointer", [](e2e::XClient& client) { return client.holdPointer(); },
         side.display.name(), side.client, side.root},
    };
    std::vector<std::unique_ptr<e2e::XClient>> holders;
    std::vector<std::unique_ptr<e2e::Process>> savers;
    for (const auto& c : cases) {
        holders.push_back(std::make_unique<e2e::XClient>(c.display));
        ASSERT_TRUE(c.hold(*holders.back())) << c.held;
        savers.push_back(startSaver(c.display, c.root));
    }
    // Each one's one line comes as it ends.
    bool everCovered[2] = {false, false};
    within(kPatienceMs, [&] {
        bool ended = true;
        for (int i = 0; i < 2; ++i) {
            everCovered[i] =
                everCovered[i] || cases[i].observer.coversScreen(cases[i].observer.topWindow());
            ended = ended && !cases[i].root.readFile("errors.txt").empty();
        }
        return ended;
    });
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(everCovered[i]) << cases[i].held;
        EXPECT_EQ(savers[i]->waitForExit(kPatienceMs), 3) << cases[i].held;
        EXPECT_EQ(cases[i].root.readFile("errors.txt"),
                  std::string("vantelle: not locking the screen: another program holds ") +
                      cases[i].held + "\n");
    }
}

// It must outlast the grab limit that ends a protected saver. A protected
// saver started after it on another display, kept from the keyboard, tells
// when that limit is over: once it has ended, the keyboard is let go, and
// the unprotected saver's next ask, which comes after its own check of the
// limit, takes it.
TEST_F(SaverCoverOnX, AnUnprotectedSaverCoversTheScreenWithoutTheGrabs) {
    ASSERT_TRUE(other_->holdKeyboard());
    const auto saver = startSaver();
    EXPECT_TRUE(coveredWithin(kPatienceMs));
    SideDisplay side;
    ASSERT_TRUE(side.display.running() && side.client.connected());
    protect(side.root);
    ASSERT_TRUE(side.client.holdKeyboard());
    EXPECT_EQ(startSaver(side.display.name(), side.root)->waitForExit(kPatienceMs), 3);
    other_->releaseKeyboard();
    EXPECT_TRUE(keyboardTakenWithin(kPatienceMs));
    EXPECT_TRUE(saver->running()) << errors();
}

TEST_F(SaverCoverOnX, PutsTheCoverBackWhateverAnotherClientDoesToIt) {
    protect();
    for (const Disturbance what :
         {Disturbance::Move, Disturbance::Resize, Disturbance::Unmap, Disturbance::Destroy}) {
        const auto saver = startSaver();
        ASSERT_TRUE(keyboardTakenWithin(kPatienceMs));
        ASSERT_TRUE(coveredWithin(kPatienceMs));
        other_->disturb(other_->topWindow(), what);
        EXPECT_TRUE(coveredWithin(kPatienceMs)) << static_cast<int>(what);
        EXPECT_TRUE(keyboardTakenWithin(kPatienceMs)) << static_cast<int>(what);
        EXPECT_TRUE(saver->running()) << static_cast<int>(what) << errors();
    }
}

// Xephyr's window on the outer display, resized as a user would; the
// nested screen takes its size and tells its clients (RRScreenChangeNotify).
TEST_F(SaverCoverOnX, TheCoverFollowsANestedScreenThatGrowsAndShrinks) {
    if (!e2e::installed("Xephyr") || !e2e::installed("import"))
        GTEST_SKIP() << "Xephyr or import is missing (scripts/setup.sh)";
    e2e::VirtualDisplay outer(1600, 1000);
    ASSERT_TRUE(outer.running());
    e2e::VirtualDisplay nested({"Xephyr", "-resizeable", "-screen", "1024x768", "-nolisten", "tcp"},
                               {"DISPLAY=" + outer.name()});
    ASSERT_TRUE(nested.running());
    e2e::XClient inner(nested.name());
    ASSERT_TRUE(inner.connected());
    e2e::Process saver(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/s"},
        {"DISPLAY=" + nested.name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0",
         "HOME=" + root_.path().string(), "XDG_DATA_HOME=" + (root_.path() / "data").string(),
         "XDG_CONFIG_HOME=" + (root_.path() / "config").string()});
    ASSERT_TRUE(within(kPatienceMs, [&] { return inner.coversScreen(inner.topWindow()); }));
    const std::string file = (root_.path() / "screen.png").string();
    headless::Screenshot shot;
    // The first logo has gone: the slideshow has no pictures to show.
    ASSERT_TRUE(within(kPatienceMs, [&] {
        return e2e::captureDisplay(nested.name(), file, shot) &&
               litPixels(shot, [](int, int) { return true; }) == 0;
    }));
    for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{800, 600}}) {
        ASSERT_EQ(e2e::runProgram({"xdotool", "search", "--sync", "--name", "Xephyr", "windowsize",
                                   "%@", std::to_string(width), std::to_string(height)},
                                  {"DISPLAY=" + outer.name()}, "", kPatienceMs)
                      .exitCode,
                  0);
        // The cover takes the new size; the layer's screen follows the
        // monitor, and the saver lays itself out again: its erase shows the
        // logo centred on the new screen, and nothing shows beside it (none
        // of the nested root, nor the layer's desktop beside a window of
        // the old size).
        const auto inLogo = [&](int x, int y) {
            return x >= (width - kLogoWidth) / 2 && x < (width + kLogoWidth) / 2 &&
                   y >= (height - kLogoHeight) / 2 && y < (height + kLogoHeight) / 2;
        };
        EXPECT_TRUE(within(kPatienceMs, [&] {
            return e2e::captureDisplay(nested.name(), file, shot) && shot.width == width &&
                   shot.height == height && inner.coversScreen(inner.topWindow()) &&
                   litPixels(shot, inLogo) > kLogoWidth * kLogoHeight / 10;
        })) << width;
        EXPECT_EQ(litPixels(shot, [&](int x, int y) { return !inLogo(x, y); }), 0) << width;
    }
    EXPECT_TRUE(saver.running());
}

}  // namespace
