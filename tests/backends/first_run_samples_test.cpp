// An installed program's new user gets the sample pictures as C:\VANTELLE;
// a user who has that folder, in any letter case, keeps it as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/host/first_run_samples.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstRunSamples, ANewUsersPictureFolderIsACopyOfTheSamples) {
    const testing_support::TempRoot root;
    root.writeFile("samples/sunset.bmp", "BM sunset");
    root.writeFile("samples/harbour.jpg", "harbour");
    ASSERT_TRUE(host::copySamplesIfMissing(root.path() / "samples", root.drive('c')));
    EXPECT_EQ(root.readFile("c/vantelle/sunset.bmp"), "BM sunset");
    EXPECT_EQ(root.readFile("c/vantelle/harbour.jpg"), "harbour");
    // Nothing but the folder and the Windows folder is left on the drive.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root.drive('c'))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"vantelle", "windows"}));
}

TEST(FirstRunSamples, AnExistingPictureFolderIsLeftAlone) {
    for (const char* folder : {"vantelle", "VanTelle"}) {
        const testing_support::TempRoot root;
        root.writeFile("samples/sunset.bmp", "BM sunset");
        root.writeFile(fs::path("c") / folder / "mine.jpg", "mine");
        EXPECT_FALSE(host::copySamplesIfMissing(root.path() / "samples", root.drive('c')));
        EXPECT_FALSE(fs::exists(root.drive('c') / folder / "sunset.bmp")) << folder;
        EXPECT_EQ(root.readFile(fs::path("c") / folder / "mine.jpg"), "mine");
    }
}

TEST(FirstRunSamples, ACopyThatFailsLeavesNoFolder) {
    const testing_support::TempRoot root;
    EXPECT_FALSE(host::copySamplesIfMissing(root.path() / "no samples", root.drive('c')));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root.drive('c'))) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);  // the Windows folder only
}

TEST(FirstRunSamples, ABuildsExecutableHasNoInstalledSamples) {
    EXPECT_FALSE(host::installedSamples());
}

}  // namespace
