/*
 * Drives the help viewer through WinHelp, as a program would, and checks the window, title,
 * context and scroll position it ends with. Several tests write a small help text into the
 * platform's file tree, open it with an index or context command, then send keys or wheel turns
 * and let runFor deliver them before reading the viewer's state. The parser is also checked by
 * itself on the same text. The last two tests open the guide held in the program resources, which
 * have to be installed before the call and are cleared after it.
 */
#include <filesystem>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/user/help/help_file.h"
#include "platform/user/help/help_viewer.h"
#include "platform/user/user_state.h"
#include "resources/program_resources.h"
#include "tests/platform/user/test_window.h"
#include "tests/support/tmpfs_mount.h"

namespace user_test {
namespace {

// One text holds the cases the parser has to cope with: a comment before any topic and one inside
// a topic, a title with spaces around it, and CRLF line ends beside plain LF ones. The parser test
// spells out the exact result, so a change here has to be matched there and in the contexts and
// captions checked below.
constexpr char kHelp[] =
    "; a comment before the first topic\n"
    "#topic 0 Demo Help\n"
    "The index.\n"
    "#topic 9000  Passwords \r\n"
    "First line\r\n"
    "and its paragraph.\r\n"
    "\r\n"
    "; not shown\n"
    "Second paragraph.\n"
    "- a point\n";

class HelpViewerTest : public UserTest {
  protected:
    // The help calls pass the bare name demo.hlp, so the file has to lie where that name is looked
    // up, in the Windows directory under the platform's root.
    void writeHelp(const std::string& text) const {
        platform.root().writeFile("c/windows/demo.hlp", text);
    }
    BOOL help(UINT command, DWORD data = 0) const {
        return WinHelp(HWND(), "demo.hlp", command, data);
    }
    static std::string caption() {
        char text[64] = {};
        GetWindowText(user::helpViewerWindow(), text, sizeof text);
        return text;
    }
};

TEST_F(HelpViewerTest, ParsesTopicsParagraphsAndLines) {
    const std::vector<user::HelpTopic> topics = user::parseHelpFile(kHelp);
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].context, 0);
    EXPECT_EQ(topics[0].title, "Demo Help");
    EXPECT_EQ(topics[1].context, 9000);
    EXPECT_EQ(topics[1].title, "Passwords");
    // Neighbouring lines join with a space, a blank line becomes a paragraph break of two
    // newlines, and a line that starts with a dash keeps a line of its own. The comment line
    // inside the topic leaves no trace.
    EXPECT_EQ(topics[1].text, "First line and its paragraph.\n\nSecond paragraph.\n- a point");
    // Text ahead of the first #topic line belongs to no topic, so the result is an empty list and
    // not one untitled topic.
    EXPECT_TRUE(user::parseHelpFile("no topic here\n").empty());
}

TEST_F(HelpViewerTest, IndexContextAndQuit) {
    writeHelp(kHelp);
    ASSERT_TRUE(help(HELP_INDEX));
    const HWND window = user::helpViewerWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(caption(), "Demo Help");
    EXPECT_EQ(user::helpViewerContext(), 0);

    EXPECT_TRUE(help(HELP_CONTEXT, 9000));
    EXPECT_EQ(user::helpViewerWindow(), window) << "one viewer";
    EXPECT_EQ(user::helpViewerContext(), 9000);
    EXPECT_TRUE(help(HELP_CONTEXT, 1234));
    EXPECT_EQ(user::helpViewerContext(), 0) << "an unknown context shows the index";
    EXPECT_FALSE(help(0x0105)) << "a command the viewer does not know";

    platform.runFor(0);
    EXPECT_TRUE(help(HELP_QUIT));
    EXPECT_FALSE(user::helpViewerWindow());
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_TRUE(help(HELP_QUIT)) << "quitting a closed viewer is harmless";
}

TEST_F(HelpViewerTest, EscapeClosesIt) {
    writeHelp(kHelp);
    ASSERT_TRUE(help(HELP_INDEX));
    // The key is only queued here; the viewer closes once runFor has the message dispatched.
    platform.pressKey(VK_ESCAPE);
    platform.runFor(0);
    EXPECT_FALSE(user::helpViewerWindow());
}

TEST_F(HelpViewerTest, AMissingOrEmptyFileFails) {
    // Nothing has been written yet, so this call meets a missing file, while the next one finds a
    // file without a topic. Neither may leave a window behind.
    EXPECT_FALSE(help(HELP_INDEX));
    writeHelp("");
    EXPECT_FALSE(help(HELP_INDEX));
    EXPECT_FALSE(WinHelp(HWND(), nullptr, HELP_INDEX, 0));
    EXPECT_FALSE(WinHelp(HWND(), "c:\\nothere\\demo.hlp", HELP_CONTEXT, 9000));
    EXPECT_FALSE(user::helpViewerWindow());
}

TEST_F(HelpViewerTest, LongTopicsScrollByKeys) {
    std::string text = "#topic 0 Long\n";
    // Sixty wrapped paragraphs are far more than the viewer shows at once. The wheel check below
    // needs at least 96 units of room to scroll.
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        text += "A paragraph of words that wraps across the width of the viewer.\n\n";
    }
    writeHelp(text);
    ASSERT_TRUE(help(HELP_INDEX));
    platform.runFor(0);
    platform.pressKey(VK_DOWN);
    platform.runFor(0);
    // One arrow press moves one line, and a line is 16 units; the wheel checks multiply the same
    // step.
    EXPECT_EQ(user::helpViewerScroll(), 16);
    platform.pressKey(VK_END);
    platform.runFor(0);
    const int end = user::helpViewerScroll();
    EXPECT_GT(end, 16);
    platform.pressKey(VK_NEXT);
    platform.runFor(0);
    EXPECT_EQ(user::helpViewerScroll(), end) << "held to the end";
    platform.pressKey(VK_HOME);
    platform.runFor(0);
    EXPECT_EQ(user::helpViewerScroll(), 0);
    // The wheel over the viewer: three lines a notch.
    RECT frame;
    GetWindowRect(user::helpViewerWindow(), &frame);
    // The wheel goes to the window under the pointer, and the middle of the frame lies over the
    // viewer wherever it was placed.
    const int x = (frame.left + frame.right) / 2, y = (frame.top + frame.bottom) / 2;
    platform.turnWheel(x, y, -2);
    platform.runFor(0);
    // Two notches towards the end are 2 x 3 lines x 16 = 96; one notch back takes off 48 and
    // leaves 48.
    EXPECT_EQ(user::helpViewerScroll(), 2 * 3 * 16);
    platform.turnWheel(x, y, 1);
    platform.runFor(0);
    EXPECT_EQ(user::helpViewerScroll(), 3 * 16);
}

// The guide is the running program's own: a copy an earlier version wrote
// to the Windows directory is not shown, and a Windows directory that
// cannot be written does not keep Help from opening.
TEST_F(HelpViewerTest, TheProgramsOwnGuideIsShownWhateverTheWindowsDirectoryHolds) {
    const std::filesystem::path windows = platform.root().path() / "c/windows";
    // A separate file system over the Windows directory can be made read-only as a whole.
    // Permission bits would not hold back root, which the mount needs anyway.
    const testing_support::TmpfsMount folder(windows, "64k");
    if (!folder.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    // The writable pass has to come first: the old copy must be written, and then removed, before
    // the folder turns read-only, and nothing in the loop turns it back.
    for (const bool readOnly : {false, true}) {
        if (!readOnly) {
            platform.root().writeFile("c/windows/vantelle.hlp",
                                      "#topic 0 Vantelle Help of an earlier version\nOld.\n");
        } else {
            std::filesystem::remove(windows / "vantelle.hlp");
            ASSERT_TRUE(folder.makeReadOnly());
        }
        installProgramResources();
        const BOOL shown = WinHelp(HWND(), "vantelle.hlp", HELP_INDEX, 0);
        const std::string title = caption();
        // Clears what this pass installed, so that the next pass installs its resources anew.
        kernel::installResources(nullptr, 0, nullptr, 0);
        EXPECT_TRUE(shown) << readOnly;
        EXPECT_EQ(title, "Vantelle Help") << readOnly;
        EXPECT_EQ(user::helpViewerContext(), 0);
        // An open viewer is reused by the next WinHelp call, so it is closed here to make the
        // second pass open the guide afresh.
        WinHelp(HWND(), "vantelle.hlp", HELP_QUIT, 0);
    }
}

TEST_F(HelpViewerTest, TheProgramsHelpFileHasAnIndexAndThePasswordTopic) {
    installProgramResources();
    const BOOL index = WinHelp(HWND(), "vantelle.hlp", HELP_INDEX, 0);
    // Read between the two calls, because the second one moves the same viewer on to topic 9000.
    const long indexContext = user::helpViewerContext();
    const BOOL passwords = WinHelp(HWND(), "vantelle.hlp", HELP_CONTEXT, 9000);
    kernel::installResources(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(index);
    EXPECT_EQ(indexContext, 0);
    // Topic 9000 is showing by now, so this also checks that moving to a topic keeps the guide's
    // title in the caption.
    EXPECT_EQ(caption(), "Vantelle Help");
    EXPECT_TRUE(passwords);
    EXPECT_EQ(user::helpViewerContext(), 9000);
}

}  // namespace
}  // namespace user_test
