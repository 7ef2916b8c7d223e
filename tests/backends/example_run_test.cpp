// The example program run as its own process on the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/headless/screenshot.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/instance_lock.h"
#include "tests/backends/example/example_layout.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace {

using headless::Screenshot;

// Each test gets a temporary root of its own, which holds the script, the screenshots and the
// drives of the run, so tests don't see each other's files.
class ExampleRun : public testing::Test {
  protected:
    std::string file(const std::string& name) const { return (root_.path() / name).string(); }

    // Replaces run.script at each call, so one test can run several scripts in turn. The further
    // options go last, after the host's own, where they can form the program's command line.
    e2e::RunResult runWithScript(const std::string& script,
                                 std::vector<std::string> moreOptions = {}) {
        root_.writeFile("run.script", script);
        std::vector<std::string> argv = {EXAMPLE_BINARY, "--headless", "--screen=320x240",
                                         "--root=" + root_.path().string(),
                                         "--script=" + file("run.script")};
        argv.insert(argv.end(), moreOptions.begin(), moreOptions.end());
        return e2e::runProgram(argv, {}, root_.path().string());
    }

    // Uses EXPECT_TRUE because ASSERT_TRUE needs a function that returns void. A file that can't
    // be read therefore fails the test but still returns a screenshot, and the caller goes on.
    Screenshot shot(const std::string& name) const {
        Screenshot out;
        std::string error;
        EXPECT_TRUE(headless::readScreenshot(file(name), out, error)) << error;
        return out;
    }

    testing_support::TempRoot root_;
};

// The right column and the bottom row are not counted, so a box from 20 to 200 covers columns 20
// to 199.
int whitePixelsIn(const Screenshot& s, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            count += s.at(x, y) == example::screenPixel(example::kTextColour);
    }
    return count;
}

TEST_F(ExampleRun, DrawsItsFramesOnTheVirtualClockAndEndsOnAKey) {
    const auto result = runWithScript(
        "wait 1000\n"
        "shot first.png\n"
        "wait 1000\n"
        "shot second.ppm\n"
        "key escape\n"
        "shot last.png\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const Screenshot first = shot("first.png");
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 240);
    EXPECT_EQ(first.at(310, 5), example::screenPixel(example::kBackgroundColour));
    EXPECT_EQ(first.at(160, 235), example::screenPixel(example::kBarColour));
    // 20 ticks of 50 ms in the first second: the square has moved 20 pixels,
    // give or take the tick at either end.
    const int centre = example::kSquareTop + example::kSquareSize / 2;
    // On a screen 320 wide the span is 320 - 40 - 20 = 260, so frame 20 puts the left edge at 20 +
    // 20 = 40. The point tested is x 60, in the middle of the square, and one tick more or less
    // still hits it.
    EXPECT_EQ(first.at(example::squareLeft(20, 320) + example::kSquareSize / 2, centre),
              example::screenPixel(example::kSquareColour));
    // x 22 was inside the square at frame 0 and is left of it now, so blue here shows that the old
    // position was painted over.
    EXPECT_EQ(first.at(example::squareLeft(0, 320) + 2, centre),
              example::screenPixel(example::kBackgroundColour));
    EXPECT_GT(whitePixelsIn(first, example::kTextLeft, example::kTextTop, 200, 130), 20);

    const Screenshot second = shot("second.ppm");
    // Frame 40 puts the left edge at 60 and the point tested at x 80.
    EXPECT_EQ(second.at(example::squareLeft(40, 320) + example::kSquareSize / 2, centre),
              example::screenPixel(example::kSquareColour));
    // x 42 belonged to the square in the first picture and must be blue again.
    EXPECT_EQ(second.at(example::squareLeft(20, 320) + 2, centre),
              example::screenPixel(example::kBackgroundColour));
    // Taken after the program ended: its last frame.
    EXPECT_EQ(shot("last.png").pixels.size(), 320u * 240u);
}

// The script sends no key, so the program doesn't end by itself and 124 is the expected exit code.
// Both runs write a.png, which is why the first picture is read before the second run starts.
TEST_F(ExampleRun, TheSameScriptGivesTheSamePixels) {
    const std::string script = "wait 730\nmove 5 5\nwait 420\nshot a.png\n";
    ASSERT_EQ(runWithScript(script).exitCode, 124);
    const Screenshot once = shot("a.png");
    ASSERT_EQ(runWithScript(script).exitCode, 124);
    EXPECT_EQ(shot("a.png").pixels, once.pixels);
}

// The first line is a valid shot, so the absence of before.png shows that the whole script is
// checked before its first command is carried out. The message must name the file and the line,
// here 3.
TEST_F(ExampleRun, ABadScriptLineStopsTheRunBeforeAnythingRuns) {
    const auto result = runWithScript("shot before.png\nwait 10\nwait soon\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors,
              "vantelle: " + file("run.script") + ":3: bad script line 'wait soon': bad number\n");
    EXPECT_FALSE(std::filesystem::exists(file("before.png")));
}

TEST_F(ExampleRun, AScreenshotThatCannotBeWrittenEndsTheRun) {
    const auto result = runWithScript("shot no/such/folder/a.png\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("no/such/folder/a.png"), std::string::npos) << result.errors;
}

// The test process itself holds the lock during all the runs. Its name contains the root folder,
// the same one the runs get with --root, so they meet this lock and not that of another test.
TEST_F(ExampleRun, OnlyASaverSwitchMeetsTheSaverAlreadyRunning) {
    kernel::configureDrives(root_.path().string());
    ASSERT_TRUE(kernel::acquireSaverLock("headless" + root_.path().string()));
    const int another = example::kExitWhenAnotherSaverRuns;
    // A lone s counts as the saver switch in either case, with a slash, a dash or nothing before
    // it. With a second word, with /c or with no arguments the program starts in spite of the
    // lock, and the script's Escape ends it with 0.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"/s"}, another}, {{"-S"}, another},  {{"s"}, another},
        {{"/c"}, 0},       {{"/s", "now"}, 0}, {{}, 0},
    };
    for (const auto& [commandLine, exitCode] : cases) {
        const auto result = runWithScript("key escape\n", commandLine);
        EXPECT_EQ(result.exitCode, exitCode) << (commandLine.empty() ? "" : commandLine[0]);
    }
}

TEST(HostCommandLine, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int exitCode;
        // Empty when the run must print no errors at all.
        const char* message;
    };
    const Case cases[] = {
        {{"--frobnicate"}, {}, 2, "bad host option '--frobnicate'"},
        {{"--script=x.script"}, {}, 2, "only with --headless"},
        {{"--headless", "--script=/no/such.script"}, {}, 2, "cannot read script"},
        {{"--window"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 2, "try --headless"},
        {{"--version"}, {}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {EXAMPLE_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto result = e2e::runProgram(argv, c.environment);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0];
        // Our message is the last line (SDL may say something of its own first).
        const std::size_t lastLine = result.errors.rfind('\n', result.errors.size() - 2);
        // The search starts at size - 2 to pass over the newline that ends the output: in "a\nb\n"
        // it starts at index 2, finds the newline at 1 and leaves "b\n". For empty output the
        // subtraction wraps round to a huge position, rfind finds nothing and the whole, empty
        // text is taken.
        const std::string last =
            lastLine == std::string::npos ? result.errors : result.errors.substr(lastLine + 1);
        // An empty message is found in any text, so for --version the next check is the one that
        // counts.
        EXPECT_NE(last.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.empty(), *c.message == 0) << result.errors;
    }
}

}  // namespace
