/*
 * Checks SystemParametersInfo and GetSystemMetrics against a fresh headless platform. Settings are
 * changed through the API, then looked for in three places: the value read back, the text of
 * win.ini under the platform's root, and the messages a test window logged. This separates a
 * change kept in the file from one that lasts only for the session, and from one that failed.
 */
#include <string>

#include "platform/faults.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class SystemParametersTest : public UserTest {
  protected:
    std::string winIni() { return platform.root().readFile("c/windows/win.ini"); }
};

TEST_F(SystemParametersTest, TheTimeoutDefaultsToTwoMinutesAndIsKeptInWinIni) {
    int seconds = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0));
    EXPECT_EQ(seconds, 120);

    const HWND window = makeTestWindow({0, 0, 10, 10});
    // Drops the messages of the window's creation, so that the count below covers only the
    // broadcast of the change.
    messageLog().clear();
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 300, nullptr,
                                     SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
    EXPECT_NE(winIni().find("ScreenSaveTimeOut=300"), std::string::npos);
    EXPECT_EQ(messagesTo(window, {WM_WININICHANGE}).size(), 1u);
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    EXPECT_EQ(seconds, 300);

    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr, 0));
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    EXPECT_EQ(seconds, 60);  // for this session, not the file
    // With no flags the file keeps the earlier 300 while the session already answers 60.
    EXPECT_NE(winIni().find("ScreenSaveTimeOut=300"), std::string::npos);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, nullptr, 0));
}

TEST_F(SystemParametersTest, TheTimeoutIsReadFromAnExistingWinIni) {
    // Written before the first query, so the value comes from the file and not from the default of
    // 120.
    platform.root().writeFile("c/windows/win.ini", "[windows]\nScreenSaveTimeOut=45\n");
    int seconds = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    EXPECT_EQ(seconds, 45);
}

TEST_F(SystemParametersTest, TheWallpaperIsWrittenUnderDesktopAndAFailedWriteIsReported) {
    // The parameter is a non-const pointer that serves for both getting and setting, hence the
    // cast on a literal.
    EXPECT_TRUE(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0,
                                     const_cast<char*>("C:\\WINDOWS\\VANTELLE.BMP"),
                                     SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
    EXPECT_NE(winIni().find("[desktop]"), std::string::npos);
    EXPECT_NE(winIni().find("Wallpaper=C:\\WINDOWS\\VANTELLE.BMP"), std::string::npos);

    // Makes the next profile write fail, so the call must return FALSE.
    platform::failAfter(platform::Fault::ProfileWrite, 0);
    EXPECT_FALSE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 30, nullptr, SPIF_UPDATEINIFILE));
    platform::clearFaults();
    int seconds = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    // The refused 30 was not kept for the session either: the default still answers.
    EXPECT_EQ(seconds, 120);
}

TEST_F(SystemParametersTest, MetricsComeFromTheScreenAndTheFixedSizes) {
    // The size UserTest gives its platform, 320 x 240.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
}

}  // namespace
}  // namespace user_test
