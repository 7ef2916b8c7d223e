// The calendar over a real slideshow run of the executable on a 1024 x 768
// headless screen: the panel's glide, the hold it adds to every picture, and
// the keys that browse it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

// Panel geometry on this screen: x 789, glide bounds 69 to 519.
constexpr int panelLeft = 789;
constexpr int panelRight = panelLeft + 168;
constexpr int firstY = 71;
constexpr int topBound = 69;
constexpr int bottomBound = 519;

constexpr std::uint32_t pictureA = 0xC86432;
constexpr std::uint32_t pictureB = 0x3264C8;
constexpr std::uint32_t cyan = 0x00FFFF;

struct Shot {
    headless::Screenshot screen;

    std::uint32_t pixel(int x, int y) const { return screen.at(x, y) & 0xFFFFFF; }
    bool cyanIn(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (pixel(x, y) == cyan) {
                    return true;
                }
            }
        }
        return false;
    }
    // The first screen row of the panel's strip with cyan text, -1 for none.
    int topOfPanelText() const {
        for (int y = 0; y < screen.height; ++y) {
            if (cyanIn(panelLeft, y, panelRight, y + 1)) {
                return y;
            }
        }
        return -1;
    }
};

Shot readShot(const TempRoot& root, const std::string& name) {
    Shot shot;
    std::string error;
    if (!headless::readScreenshot((root.path() / name).string(), shot.screen, error) ||
        shot.screen.width != 1024 || shot.screen.height != 768) {
        ADD_FAILURE() << "no 1024 x 768 screenshot " << name << ": " << error;
        shot.screen = headless::Screenshot{1024, 768, std::vector<std::uint32_t>(1024 * 768)};
    }
    return shot;
}

std::string solidPicture(std::uint32_t colour) {
    testing_support::BmpImage image;
    image.width = 1024;
    image.height = 768;
    image.bitCount = 24;
    image.pixels =
        testing_support::packRows(1024, 768, 24, false, [colour](int, int) { return colour; });
    const testing_support::Bytes file = testing_support::bmpFile(image);
    return {file.begin(), file.end()};
}

// Two pictures in C:\PICTURES, no effect, a pause of one minute, the time
// shown; calendar as given.
void prepare(const TempRoot& root, int calendar) {
    root.writeFile("c/pictures/a.bmp", solidPicture(pictureA));
    root.writeFile("c/pictures/b.bmp", solidPicture(pictureB));
    root.writeFile("c/windows/vantelle.ini",
                   "[ScreenSaver.Vantelle]\r\n"
                   "Image Directory=c:\\pictures\r\n"
                   "Image Effects=0\r\n"
                   "Image Pauses=9\r\n"
                   "Time=1\r\n"
                   "Calendar=" +
                       std::to_string(calendar) + "\r\n");
}

// Runs the saver with a script of lines and screenshots named by "shot N";
// the exit code.
int runSaver(const TempRoot& root, const std::string& clock, const std::string& script) {
    std::string lines;
    for (std::size_t at = 0; at < script.size();) {
        std::size_t end = script.find('\n', at);
        std::string line = script.substr(at, end - at);
        if (line.rfind("shot ", 0) == 0) {
            line = "shot " + (root.path() / (line.substr(5) + ".ppm")).string();
        }
        lines += line + "\n";
        at = end == std::string::npos ? script.size() : end + 1;
    }
    return e2e::runHeadlessSaver(root.path().string(), lines,
                                 {"--screen=1024x768", "--clock=" + clock, "/s"})
        .exitCode;
}

// The middle of the area left of the panel's strip, where pictures are fitted.
std::uint32_t pictureShown(const Shot& shot) {
    return shot.pixel(350, 380);
}

TEST(CalendarRun, PanelGlidesOncePerPictureAndEachHoldLastsThePauseAndTheGlide) {
    TempRoot root;
    prepare(root, 1);
    // The logo's second, then picture A held from about 1.05 s: its minute of
    // pause, then the panel's 224 steps of 50 ms down to the bottom bound.
    // B follows at about 72.35 s and the panel glides back up after its
    // minute, until about 143.6 s.
    const std::string script =
        "wait 30000\nshot hold_a\n"
        "wait 30800\nshot pause_over_a\n"
        "wait 11000\nshot glide_a\n"
        "wait 1000\nshot hold_b\n"
        "wait 59000\nshot pause_over_b\n"
        "wait 11500\nshot glide_b\n"
        "wait 1000\nshot hold_a_again\n"
        "key escape\n";
    ASSERT_EQ(runSaver(root, "1996-03-31T10:00:00", script), 0);

    const Shot holdA = readShot(root, "hold_a.ppm");
    const int textDrop = holdA.topOfPanelText() - (firstY + 2);  // drawn 2 rows down
    ASSERT_GT(textDrop, 0);
    const struct {
        const char* name;
        std::uint32_t picture;
        int panelRow0;  // the screen row of the panel's row 0, or -1 while gliding
    } expected[] = {
        {"hold_a.ppm", pictureA, firstY + 2},
        {"pause_over_a.ppm", pictureA, firstY + 2},
        {"glide_a.ppm", pictureA, -1},
        {"hold_b.ppm", pictureB, bottomBound + 2},
        {"pause_over_b.ppm", pictureB, bottomBound + 2},
        {"glide_b.ppm", pictureB, -1},
        {"hold_a_again.ppm", pictureA, topBound - 2},  // rising, drawn 2 rows up
    };
    for (const auto& e : expected) {
        const Shot shot = readShot(root, e.name);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(pictureShown(shot), e.picture);
        const int row0 = shot.topOfPanelText() - textDrop;
        if (e.panelRow0 >= 0) {
            EXPECT_EQ(row0, e.panelRow0);
        } else {
            EXPECT_GT(row0, topBound + 2);
            EXPECT_LT(row0, bottomBound);
        }
    }
}

// Whether a grid cell of the panel whose row 0 is on screen row row0 shows a
// cyan (marked) number.
bool cellMarked(const Shot& shot, int row0, int cell) {
    const int left = panelLeft + 24 * (cell % 7);
    const int top = row0 + 54 + 18 * (cell / 7);
    return shot.cyanIn(left, top, left + 24, top + 18);
}

TEST(CalendarRun, ARightKeyMarksTheNextDayAndAfterFifteenSecondsTodayAgain) {
    TempRoot root;
    prepare(root, 1);
    // 1 March 1996 is a Friday: the 15th is cell 19, the 16th cell 20. The
    // key's hold replaces the minute's pause, so the glide starts when it ends.
    const std::string script =
        "wait 5000\nshot today\n"
        "key right\nwait 500\nshot browsed\n"
        "wait 14000\nshot still_browsed\n"
        "wait 1000\nshot today_again\n"
        "key escape\n";
    ASSERT_EQ(runSaver(root, "1996-03-15T10:00:00", script), 0);
    const int textDrop = readShot(root, "today.ppm").topOfPanelText() - (firstY + 2);
    const struct {
        const char* name;
        int markedCell;
        bool gliding;
    } expected[] = {{"today.ppm", 19, false},
                    {"browsed.ppm", 20, false},
                    {"still_browsed.ppm", 20, false},
                    {"today_again.ppm", 19, true}};
    for (const auto& e : expected) {
        const Shot shot = readShot(root, e.name);
        SCOPED_TRACE(e.name);
        const int row0 = shot.topOfPanelText() - textDrop;
        EXPECT_EQ(row0 > firstY + 2, e.gliding);
        for (int cell : {19, 20}) {
            EXPECT_EQ(cellMarked(shot, row0, cell), cell == e.markedCell) << cell;
        }
    }
}

TEST(CalendarRun, WithTheCalendarOffNavigationKeysCloseTheSaverAndPauseDoesNot) {
    const struct {
        int calendar;
        const char* key;
        int exitCode;  // 124: still running when the script ends
    } cases[] = {
        {1, "right", 124}, {1, "ctrl+next", 124}, {1, "pause", 124}, {0, "right", 0},
        {0, "home", 0},    {0, "control", 0},     {0, "pause", 124},
    };
    for (const auto& c : cases) {
        TempRoot root;
        prepare(root, c.calendar);
        EXPECT_EQ(runSaver(root, "1996-03-15T10:00:00",
                           std::string("wait 3000\nkey ") + c.key + "\nwait 500\n"),
                  c.exitCode)
            << c.calendar << " " << c.key;
    }
}

}  // namespace
