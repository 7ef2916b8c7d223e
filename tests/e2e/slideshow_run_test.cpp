// The real executable's slideshow on the headless backend: it goes on across
// the clock's wrap, past a collection without pictures and past a picture
// larger than the memory it may have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "tests/e2e/harness.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t blue = 0x0000FF;

void writePicture(const TempRoot& root, const std::string& path, std::uint32_t colour) {
    std::filesystem::create_directories((root.path() / path).parent_path());
    ASSERT_TRUE(testing_support::writeBytes(root.path() / path,
                                            testing_support::solidBmpFile(8, 8, colour)));
}

// Plain copies, no calendar, a one-second pause.
void writeProfile(const TempRoot& root, const std::string& more) {
    root.writeFile("c/windows/vantelle.ini",
                   "[ScreenSaver.Vantelle]\nImage Effects=0\nCalendar=0\nImage Pauses=2\n" + more);
}

// Runs the saver with a shot of the screen after each wait; the colour at
// the centre of each shot.
std::vector<std::uint32_t> centresAfter(const TempRoot& root, const std::vector<int>& waits,
                                        const std::vector<std::string>& arguments) {
    std::string script;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        script += "wait " + std::to_string(waits[i]) + "\nshot " +
                  (root.path() / ("shot" + std::to_string(i) + ".ppm")).string() + "\n";
    }
    script += "key escape\n";
    std::vector<std::string> all = arguments;
    all.push_back("/s");
    EXPECT_EQ(e2e::runHeadlessSaver(root.path().string(), script, all).exitCode, 0);
    std::vector<std::uint32_t> centres;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        headless::Screenshot shot;
        std::string error;
        const auto file = root.path() / ("shot" + std::to_string(i) + ".ppm");
        EXPECT_TRUE(headless::readScreenshot(file.string(), shot, error)) << error;
        centres.push_back(shot.at(shot.width / 2, shot.height / 2) & 0xFFFFFF);
    }
    return centres;
}

// The millisecond clock wraps 5 seconds into the run, as after 49.7 days.
TEST(SlideshowRun, GoesOnAcrossTheMillisecondClocksWrap) {
    TempRoot root;
    writePicture(root, "c/vantelle/a.bmp", red);
    writePicture(root, "c/vantelle/b.bmp", blue);
    writeProfile(root, "");
    const std::vector<int> waits = {6000, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250};
    const auto centres = centresAfter(root, waits, {"--clock-ms=4294962296"});
    int changes = 0;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        changes += centres[i] != centres[i - 1] ? 1 : 0;
    }
    EXPECT_GE(changes, 3);
    EXPECT_NE(std::find(centres.begin(), centres.end(), red), centres.end());
    EXPECT_NE(std::find(centres.begin(), centres.end(), blue), centres.end());
}

// Collections one, an empty one and three, shown in turn: the empty one is
// black for the pause of an empty list, then three's picture follows.
TEST(SlideshowRun, SequentiallyPassesOverACollectionWithoutPictures) {
    TempRoot root;
    writePicture(root, "c/one/a.bmp", red);
    std::filesystem::create_directories(root.path() / "c/empty");
    writePicture(root, "c/three/c.bmp", blue);
    writeProfile(root,
                 "Image Directory=c:\\one\nImage Changes=1\nNumber of Collections=3\n"
                 "Current Collection=1\nCollection Number 1=One, c:\\one\n"
                 "Collection Number 2=Empty, c:\\empty\nCollection Number 3=Three, c:\\three\n");
    // Red from 1.05 s, black from 2.2 s, blue from 4.25 s, red again from 5.4 s.
    const auto centres = centresAfter(root, {1500, 1500, 1800, 1200}, {});
    EXPECT_EQ(centres, (std::vector<std::uint32_t>{red, 0, blue, red}));
}

// A 66-byte file whose header claims 8192 x 8192 at 32 bits: a 256 MB bitmap,
// under an address-space limit of 150 MB that the headless saver itself is
// far below. The picture is skipped like any broken one, the next one shows.
TEST(SlideshowRun, APictureBeyondTheMemoryLeftIsSkipped) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
#endif
    TempRoot root;
    writePicture(root, "c/vantelle/b.bmp", blue);
    testing_support::BmpImage claims;
    claims.width = 8192;
    claims.height = 8192;
    claims.bitCount = 32;
    claims.pixels = testing_support::Bytes(12, 0);
    ASSERT_TRUE(testing_support::writeBytes(root.path() / "c/vantelle/a.bmp",
                                            testing_support::bmpFile(claims)));
    writeProfile(root, "");
    const std::string shot = (root.path() / "shot.ppm").string();
    const std::string script = "wait 2500\nshot " + shot + "\nkey escape\n";
    std::ofstream(root.path() / "run.script") << script;
    const e2e::RunResult run = e2e::runProgram(
        {"/bin/sh", "-c", "ulimit -v 150000 && exec \"$@\"", "sh", std::getenv("VANTELLE_BINARY"),
         "--headless", "--root=" + root.path().string(),
         "--script=" + (root.path() / "run.script").string(), "/s"},
        {"XDG_CONFIG_HOME=" + (root.path() / "config").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    headless::Screenshot screen;
    std::string error;
    ASSERT_TRUE(headless::readScreenshot(shot, screen, error)) << error;
    EXPECT_EQ(screen.at(screen.width / 2, screen.height / 2) & 0xFFFFFF, blue);
}

}  // namespace
