// The sample pictures that make_samples writes, loaded as the saver loads
// them: every kind the saver shows, each looking as it should.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/saver_state.h"
#include "images/compressed_pictures.h"
#include "images/load_picture.h"
#include "tests/images/images_fixture.h"

extern char** environ;

using namespace images_testing;

namespace {

class SamplePictures : public ImagesTest {
  protected:
    // Runs make_samples into C:\VANTELLE; its host folder.
    std::filesystem::path makeSamples() {
        const std::filesystem::path folder = platform.root().drive('c') / "vantelle";
        std::string program = MAKE_SAMPLES, target = folder.string();
        char* argv[] = {program.data(), target.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        EXPECT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return folder;
    }
};

bool isLowerCaseShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot != std::string::npos && dot >= 1 && dot <= 8 && name.size() - dot - 1 == 3 &&
           std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); });
}

}  // namespace

TEST_F(SamplePictures, EveryKindIsThereUnderAShortLowerCaseNameAndLoads) {
    HWND window = makeWindow(1024, 768);
    saver.sequencerBusy = 1;
    const LiveCounts before = liveCounts();
    std::set<std::string> extensions;
    for (const auto& entry : std::filesystem::directory_iterator(makeSamples())) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(isLowerCaseShortName(name));
        extensions.insert(entry.path().extension().string());
        Picture picture{};
        EXPECT_EQ(loadPicture(window, picture, ("C:\\vantelle\\" + name).c_str(), 1, 0), 0);
        releasePicture(picture);
        EXPECT_EQ(liveCounts(), before);
    }
    EXPECT_EQ(extensions, (std::set<std::string>{".bmp", ".imj", ".jpg", ".pic"}));
}

TEST_F(SamplePictures, TurnedGreyAndTransparentSamplesShowAsMeant) {
    HWND window = makeWindow(1024, 768);
    makeSamples();
    auto decoded = [&](const char* name, auto loader) {
        Picture picture{};
        EXPECT_EQ(loader(window, picture, (std::string("C:\\vantelle\\") + name).c_str(), 0), 0);
        std::vector<std::uint32_t> pixels =
            bitmapPixels(picture.bitmap, picture.width, picture.height);
        const int width = picture.width, height = picture.height;
        releasePicture(picture);
        return std::tuple{width, height, pixels};
    };
    auto channels = [](std::uint32_t pixel) {
        return std::vector<int>{static_cast<int>(pixel >> 16 & 0xFF),
                                static_cast<int>(pixel >> 8 & 0xFF),
                                static_cast<int>(pixel & 0xFF)};
    };

    // Stored on its side; shown upright, the sun stands just above the horizon
    // right of the middle.
    const auto [towerWidth, towerHeight, tower] = decoded("tower.jpg", loadJpegPicture);
    ASSERT_EQ(towerWidth, 960);
    ASSERT_EQ(towerHeight, 1280);
    for (int channel :
         channels(tower[static_cast<std::size_t>(towerHeight * 54 / 100) * towerWidth +
                        towerWidth * 68 / 100])) {
        EXPECT_GT(channel, 170);
    }

    const auto [mistyWidth, mistyHeight, misty] = decoded("misty.jpg", loadJpegPicture);
    EXPECT_TRUE(std::all_of(misty.begin(), misty.end(), [&](std::uint32_t pixel) {
        const std::vector<int> c = channels(pixel);
        return c[0] == c[1] && c[1] == c[2];
    }));

    // Transparency is composed over black: the corners outside the disc.
    const auto [portWidth, portHeight, port] = decoded("porthole.imj", loadImjPicture);
    EXPECT_EQ(port.front(), 0u);
    EXPECT_EQ(port.back(), 0u);
    EXPECT_NE(port[static_cast<std::size_t>(portHeight / 2) * portWidth + portWidth / 2], 0u);
}
