/*
 * Checks sndPlaySound from the call down to what reaches the backend. The headless backend records
 * each play or stop, and the tests look at the last record. Sounds come from files under a
 * temporary root, whose folder c serves as drive C:, or straight from memory.
 */
#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include "tests/platform/sound/wave_images.h"
#include "tests/support/headless_platform.h"

namespace {

using testing_support::waveImage;
using testing_support::WaveShape;

std::string bytesOf(const std::vector<std::uint8_t>& image) {
    return std::string(image.begin(), image.end());
}

class SndPlaySound : public testing::Test {
  protected:
    // Must stay the first member: the two references below are bound to parts of it, and members
    // are initialized in order of declaration.
    testing_support::HeadlessPlatform platform_{64, 48, 0};
    headless::HeadlessBackend& backend_ = platform_.backend();
    const testing_support::TempRoot& root_ = platform_.root();
};

TEST_F(SndPlaySound, PlaysAWaveFileOfTheDriveViewWhateverTheLetterCase) {
    root_.writeFile("c/pics/sunset.wav", bytesOf(waveImage(WaveShape{2, 11025, 16, 400})));
    EXPECT_TRUE(sndPlaySound("c:\\PICS\\Sunset.wav", SND_ASYNC | SND_NODEFAULT));
    ASSERT_FALSE(backend_.soundCalls().empty());
    const auto& played = backend_.soundCalls().back();
    ASSERT_FALSE(played.stop);
    EXPECT_EQ(played.clip.channels, 2);
    EXPECT_EQ(played.clip.sampleRate, 11025);
    EXPECT_EQ(played.clip.bitsPerSample, 16);
    // Only the sample bytes reach the clip, not the header.
    EXPECT_EQ(played.clip.data.size(), 400u);
}

TEST_F(SndPlaySound, PlaysFromMemoryAndANullSoundStops) {
    const auto image = waveImage(WaveShape{1, 22050, 8, 8820});
    // With SND_MEMORY the pointer is the image itself, not a path. No length goes with it, so the
    // size has to come from the image's header.
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()),
                             SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    ASSERT_FALSE(backend_.soundCalls().empty());
    EXPECT_EQ(backend_.soundCalls().back().clip.data.size(), 8820u);
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_TRUE(backend_.soundCalls().back().stop);
}

TEST_F(SndPlaySound, AMissingOrMalformedFilePlaysNothingAndStopsTheSoundPlaying) {
    auto truncated = waveImage(WaveShape{1, 22050, 8, 100});
    // The header still promises 100 sample bytes, but only 90 are left.
    truncated.resize(truncated.size() - 10);
    root_.writeFile("c/short.wav", bytesOf(truncated));
    root_.writeFile("c/text.wav", "not a sound at all");
    root_.writeFile("c/good.wav", bytesOf(waveImage(WaveShape{1, 8000, 8, 10})));
    for (const char* path : {"C:\\SHORT.WAV", "C:\\TEXT.WAV", "C:\\MISSING.WAV", "Q:\\A.WAV"}) {
        // Started anew for each path, so that the stop found afterwards comes from the failed
        // call.
        ASSERT_TRUE(sndPlaySound("C:\\GOOD.WAV", SND_ASYNC));
        EXPECT_FALSE(sndPlaySound(path, SND_ASYNC | SND_NODEFAULT)) << path;
        EXPECT_TRUE(backend_.soundCalls().back().stop) << path;
    }
}

}  // namespace
