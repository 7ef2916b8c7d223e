#include "engine/image_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathHelpers, JoinPathAddsOneBackslashAndRefusesWhatWouldNotFit) {
    const std::string deep(114, 'd');  // with "\" and an 8.3 name: 127 characters
    const struct {
        std::string directory;
        std::string name;
        std::string joined;
    } cases[] = {
        {"c:\\", "a.bmp", "c:\\a.bmp"},
        {"", "a.bmp", "a.bmp"},
        {"c:\\pics", "a.bmp", "c:\\pics\\a.bmp"},
        {"c:\\pics\\", "*.jpg", "c:\\pics\\*.jpg"},
        {deep, "abcdefgh.jpg", deep + "\\abcdefgh.jpg"},
        {deep + "d", "abcdefgh.jpg", ""},
        {deep + "\\", "abcdefgh.jpg", deep + "\\abcdefgh.jpg"},
        {std::string(300, 'd'), "a.bmp", ""},
    };
    for (const auto& c : cases) {
        imageFiles.reset();
        joinPath("c:\\earlier", "result.bmp");
        EXPECT_EQ(joinPath(c.directory.c_str(), c.name.c_str()), c.joined)
            << c.directory << " + " << c.name;
    }
}

TEST(PathHelpers, SoundPathReplacesTheExtensionOfPathsLongerThanFive) {
    const std::string long127 = "c:\\" + std::string(120, 'p') + ".jpg";
    const struct {
        std::string path;
        std::string sound;
    } cases[] = {
        {"c:\\pics\\sunset.jpg", "c:\\pics\\sunset.wav"},
        {"ab.bmp", "ab.wav"},
        {"a.bmp", "a.bmp"},
        {"", ""},
        {long127, long127.substr(0, 123) + ".wav"},
        {long127 + "x", ""},
    };
    for (const auto& c : cases) {
        imageFiles.reset();
        EXPECT_EQ(soundPathFor(c.path.c_str()), c.sound) << c.path;
    }
}

TEST(PathHelpers, EachHelperKeepsItsOwnBufferAndTakesItsOwnResult) {
    imageFiles.reset();
    LPSTR picture = joinPath(joinPath("c:\\pics", "trips"), "rome.jpg");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    LPSTR sound = soundPathFor(picture);
    EXPECT_STREQ(sound, "c:\\pics\\trips\\rome.wav");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    EXPECT_STREQ(soundPathFor(sound), "c:\\pics\\trips\\rome.wav");
}

}  // namespace
