/*
 * Sends sound requests through a headless backend that logs them to a file, then compares the
 * whole file, so a missing, extra or reordered line fails as well.
 */
#include "backends/headless/sound_log.h"

#include <gtest/gtest.h>

#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "platform/sound/sound.h"
#include "tests/platform/sound/wave_images.h"
#include "tests/support/temp_root.h"

namespace {

TEST(SoundLog, OneLinePerRequestAtItsVirtualTime) {
    testing_support::TempRoot root;
    const auto image = testing_support::waveImage(testing_support::WaveShape{1, 22050, 8, 20});
    root.writeFile("c/pics/a.wav", std::string(image.begin(), image.end()));
    std::FILE* log = std::fopen((root.path() / "sound.log").c_str(), "w");
    ASSERT_NE(log, nullptr);
    {
        headless::SoundLoggingBackend backend(64, 48, 0, 0, log);
        platform::start(backend);
        kernel::configureDrives(root.path().string());
        sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_ASYNC | SND_MEMORY);
        backend.waitUntil(150);
        // The file was written as c/pics/a.wav, so finding it here shows that case does not
        // matter. B.WAV does not exist and is logged as no-file.
        sndPlaySound("C:\\PICS\\A.WAV", SND_ASYNC);
        sndPlaySound("C:\\PICS\\B.WAV", SND_ASYNC | SND_NODEFAULT);
        // The newline in the name must come out as '?', or one request would take two lines.
        sndPlaySound("C:\\PICS\\\nX.WAV", SND_ASYNC);
        backend.waitUntil(400);
        sndPlaySound(nullptr, 0);
        platform::setBackend(nullptr);
    }
    // Closing flushes the buffered lines, so it has to come before the file is read back.
    std::fclose(log);
    EXPECT_EQ(root.readFile("sound.log"),
              "0 play-memory\n"
              "150 play-file C:\\PICS\\A.WAV\n"
              "150 no-file C:\\PICS\\B.WAV\n"
              "150 no-file C:\\PICS\\?X.WAV\n"
              "400 stop\n");
}

}  // namespace
