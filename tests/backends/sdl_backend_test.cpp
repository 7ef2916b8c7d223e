// The SDL backend on an X server of the test's own: frames reach the screen
// by their changed areas, and X input comes back as the program's events.
#include "backends/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include "backends/headless/screenshot.h"
#include "platform/user/user.h"
#include "tests/backends/refusing_display.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/support/temp_root.h"

// After GoogleTest's headers: Xlib's macros clash with its names.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

bool sdlOpened = false;

}  // namespace

// SDL 2 leaves blocks of libdbus and of the X libraries it loads behind at
// exit; a sanitizer build checks for leaks only in processes that never
// opened it.
extern "C" int __lsan_is_turned_off() {
    return sdlOpened ? 1 : 0;
}

namespace {

using Kind = platform::InputEvent::Kind;

constexpr int kWidth = 160, kHeight = 120;

class SdlBackendOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools({"import"}) || !startDisplay(kWidth, kHeight))
            return;
        ::setenv("DISPLAY", display_->name().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        sdlOpened = true;
        backend_ = sdl::openSdlBackend(sdl::SdlOptions{}, error);
        ASSERT_TRUE(backend_) << error;
        // The cover shows with the first frame, as the layer presents one
        // before it reads any input.
        backend_->present(black_.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    }

    const std::vector<std::uint32_t> black_ = std::vector<std::uint32_t>(kWidth * kHeight);

    // The X screen once its pixel at (x, y) is expected, pumping SDL's events
    // meanwhile; the last capture when it never gets there.
    headless::Screenshot screenOnce(int x, int y, std::uint32_t expected) {
        const std::string file = (folder_.path() / "screen.png").string();
        headless::Screenshot screen;
        for (int attempt = 0; attempt < 100; ++attempt) {
            platform::InputEvent ignored;
            while (backend_->pollInput(ignored)) {
            }
            if (e2e::captureDisplay(display_->name(), file, screen) &&
                screen.at(x, y) == expected) {
                break;
            }
            e2e::pause(50);
        }
        return screen;
    }

    struct Event {
        Kind kind;
        int value;  // key, character or button
        friend bool operator==(const Event&, const Event&) = default;
    };

    // What xdotool's command gives, once count events have come.
    std::vector<Event> eventsOf(const std::vector<std::string>& command, std::size_t count,
                                std::vector<platform::InputEvent>* raw = nullptr) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), command.begin(), command.end());
        EXPECT_EQ(e2e::runProgram(argv).exitCode, 0);
        std::vector<Event> events;
        for (int attempt = 0; attempt < 200 && events.size() < count; ++attempt) {
            platform::InputEvent e;
            while (backend_->pollInput(e)) {
                if (e.kind == Kind::MouseMove && count > 1)
                    continue;
                const bool button = e.kind == Kind::ButtonDown || e.kind == Kind::ButtonUp;
                events.push_back({e.kind, e.kind == Kind::Char ? e.character
                                          : button             ? e.button
                                                               : e.virtualKey});
                if (raw)
                    raw->push_back(e);
            }
            e2e::pause(10);
        }
        return events;
    }

    // SDL reads the events its connection has been sent so far, as any poll
    // of the saver's does (a round trip brings them all in first).
    static void sdlReadsEventsSoFar(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        XSync(info.info.x11.display, False);
        SDL_PumpEvents();
    }

    testing_support::TempRoot folder_;
    std::unique_ptr<platform::Backend> backend_;
};

TEST_F(SdlBackendOnX, FullScreenShowsOnlyTheChangedAreasOfEachFrame) {
    const SIZE size = backend_->screenSize();
    ASSERT_EQ(size.cx, kWidth);
    ASSERT_EQ(size.cy, kHeight);
    std::vector<std::uint32_t> frame(kWidth * kHeight, 0x336699);
    backend_->present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    EXPECT_EQ(screenOnce(5, 5, 0x336699).at(kWidth - 1, kHeight - 1), 0x336699u);

    // Both corners change, but only the top-left one is named.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            frame[y * kWidth + x] = 0xFF8000;
            frame[(kHeight - 1 - y) * kWidth + (kWidth - 1 - x)] = 0x00FF00;
        }
    }
    backend_->present(frame.data(), kWidth, kHeight, {RECT{0, 0, 10, 10}});
    const headless::Screenshot screen = screenOnce(0, 0, 0xFF8000);
    EXPECT_EQ(screen.at(9, 9), 0xFF8000u);
    EXPECT_EQ(screen.at(10, 10), 0x336699u);
    EXPECT_EQ(screen.at(kWidth - 1, kHeight - 1), 0x336699u);
}

// Without a GPU, OpenGL is a software renderer that redraws the whole
// screen at every present; the frames go to the X server as they are.
TEST_F(SdlBackendOnX, PresentsWithoutOpenGl) {
    std::vector<std::uint32_t> frame(kWidth * kHeight, 0x102030);
    backend_->present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    EXPECT_EQ(screenOnce(1, 1, 0x102030).at(1, 1), 0x102030u);
    std::ifstream maps("/proc/self/maps");
    std::string line, openGl;
    while (std::getline(maps, line)) {
        if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos)
            openGl += line + "\n";
    }
    EXPECT_EQ(openGl, "");
}

TEST_F(SdlBackendOnX, AWindowOfTheAskedSizeIsTheScreen) {
    backend_.reset();
    std::string error;
    backend_ = sdl::openSdlBackend(sdl::SdlOptions{true, 100, 80}, error);
    ASSERT_TRUE(backend_) << error;
    const SIZE size = backend_->screenSize();
    ASSERT_EQ(size.cx, 100);
    ASSERT_EQ(size.cy, 80);
    const std::vector<std::uint32_t> frame(100 * 80, 0xC0FFEE);
    backend_->present(frame.data(), 100, 80, {RECT{0, 0, 100, 80}});
    // Centred on the X screen, which shows black around it.
    const headless::Screenshot screen = screenOnce(kWidth / 2, kHeight / 2, 0xC0FFEE);
    EXPECT_EQ(screen.at(kWidth / 2, kHeight / 2), 0xC0FFEEu);
    EXPECT_NE(screen.at(2, 2), 0xC0FFEEu);
}

TEST_F(SdlBackendOnX, KeysBecomeVirtualKeysWithoutCharactersOfTheirOwn) {
    using E = std::vector<Event>;
    // The character comes from TranslateMessage, not a second time from SDL.
    EXPECT_EQ(eventsOf({"key", "a"}, 2), (E{{Kind::KeyDown, 'A'}, {Kind::KeyUp, 'A'}}));
    EXPECT_EQ(eventsOf({"key", "Escape", "Page_Down", "F4", "Left"}, 8),
              (E{{Kind::KeyDown, VK_ESCAPE},
                 {Kind::KeyUp, VK_ESCAPE},
                 {Kind::KeyDown, VK_NEXT},
                 {Kind::KeyUp, VK_NEXT},
                 {Kind::KeyDown, VK_F4},
                 {Kind::KeyUp, VK_F4},
                 {Kind::KeyDown, VK_LEFT},
                 {Kind::KeyUp, VK_LEFT}}));
    // xdotool lets go of a chord's keys in the order it pressed them.
    EXPECT_EQ(eventsOf({"key", "ctrl+Prior"}, 4), (E{{Kind::KeyDown, VK_CONTROL},
                                                     {Kind::KeyDown, VK_PRIOR},
                                                     {Kind::KeyUp, VK_CONTROL},
                                                     {Kind::KeyUp, VK_PRIOR}}));
}

TEST_F(SdlBackendOnX, TheMouseComesInScreenCoordinates) {
    std::vector<platform::InputEvent> raw;
    eventsOf({"mousemove", "30", "40"}, 1, &raw);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.back().kind, Kind::MouseMove);
    EXPECT_EQ(raw.back().x, 30);
    EXPECT_EQ(raw.back().y, 40);
    raw.clear();
    EXPECT_EQ(eventsOf({"click", "3"}, 2, &raw),
              (std::vector<Event>{{Kind::ButtonDown, 1}, {Kind::ButtonUp, 1}}));
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0].x, 30);
    EXPECT_EQ(raw[0].y, 40);
}

// X sends the wheel as buttons 4 (away from the user) and 5.
TEST_F(SdlBackendOnX, TheWheelComesAsNotchesWhereThePointerIs) {
    eventsOf({"mousemove", "50", "60"}, 1);
    for (const auto& [button, notches] : {std::pair{"5", -1}, std::pair{"4", 1}}) {
        std::vector<platform::InputEvent> raw;
        eventsOf({"click", button}, 1, &raw);
        ASSERT_EQ(raw.size(), 1u) << button;
        EXPECT_EQ(raw[0].kind, Kind::Wheel);
        EXPECT_EQ(raw[0].wheelSteps, notches);
        EXPECT_EQ(raw[0].x, 50);
        EXPECT_EQ(raw[0].y, 60);
    }
}

// SDL lets go of both grabs of its connection when it sees its window lose
// the focus, so a saver would free the keyboard whenever another client
// moved the focus. Between SDL reading the FocusOut and the saver taking the
// focus back, another client asks for the input.
TEST_F(SdlBackendOnX, AnotherClientTakingTheFocusLeavesTheGrabsHeld) {
    ASSERT_TRUE(connectClient());
    backend_->grabInput(true);
    SDL_Window* const cover = SDL_GetKeyboardFocus();
    ASSERT_NE(cover, nullptr);
    ASSERT_FALSE(other_->canGrabKeyboard());
    other_->showWindow(0, 0, 10, 10);
    other_->focusOwnWindow();
    sdlReadsEventsSoFar(cover);
    EXPECT_EQ(SDL_GetKeyboardFocus(), cover);
    EXPECT_FALSE(other_->canGrabKeyboard());
    EXPECT_FALSE(other_->canGrabPointer());
}

// A display still starting refuses the first connection, and SDL falls back
// on a driver that shows nothing; the start is tried again, with the hints
// of the first try (SDL_Quit clears them: SDL's own signal handlers would
// turn an end signal into a close request, and a window surface would be
// OpenGL in software).
TEST(SdlBackendStart, ADisplayThatRefusesTheFirstConnectionStillGetsTheSaversHints) {
    if (!e2e::installed("Xvfb"))
        GTEST_SKIP() << "Xvfb is missing (scripts/setup.sh)";
    e2e::VirtualDisplay real(kWidth, kHeight);
    ASSERT_TRUE(real.running());
    e2e::RefusingDisplay display(real.name());
    ASSERT_TRUE(display.listening());
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    sdlOpened = true;
    auto backend = sdl::openSdlBackend(sdl::SdlOptions{}, error);
    ASSERT_TRUE(backend) << error;
    EXPECT_GE(display.connections(), 2);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    for (const auto& [hint, value] : {std::pair{SDL_HINT_NO_SIGNAL_HANDLERS, "1"},
                                      std::pair{SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"},
                                      std::pair{SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0"},
                                      std::pair{SDL_HINT_GRAB_KEYBOARD, "1"}}) {
        const char* set = SDL_GetHint(hint);
        EXPECT_STREQ(set != nullptr ? set : "(none)", value) << hint;
    }
}

// Nothing to hear on the dummy audio driver: this is for the sanitizers,
// which see the conversion buffers of each shape of clip.
TEST_F(SdlBackendOnX, ClipsOfEveryShapeConvertForTheAudioDevice) {
    for (const auto& [rate, channels, bits, bytes] :
         {std::tuple{22050, 1, 8, 8821}, std::tuple{7000, 2, 16, 4002}, std::tuple{96000, 1, 16, 6},
          std::tuple{8000, 2, 8, 0}}) {
        platform::SoundClip clip;
        clip.sampleRate = rate;
        clip.channels = channels;
        clip.bitsPerSample = bits;
        clip.data.assign(bytes, 0x80);
        backend_->playSound(clip);
    }
    backend_->stopSound();
}

}  // namespace
