/*
 * Supplies the shared set-up, recording procedure and input helpers for dialog tests. The
 * constructor clears the recorder, installs the resources and notes how many windows and drawing
 * objects exist; the destructor checks that the counts are the same again. In between, steps
 * queued through then run while a dialog's loop is idle, and recordingProc stores the WM_COMMANDs
 * it handles in the one recorder that tests read.
 */
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/gdi/gdi_state.h"
#include "resources/program_resources.h"

namespace dialog_test {

namespace {

int liveDrawingObjects() {
    using gdi::ObjectKind;
    int count = 0;
    for (ObjectKind kind : {ObjectKind::Context, ObjectKind::Bitmap, ObjectKind::Palette,
                            ObjectKind::Brush, ObjectKind::Font}) {
        count += gdi::liveObjects(kind);
    }
    return count;
}

}  // namespace

Recorder& recorder() {
    // One shared instance, because a dialog procedure is a plain function and has no fixture to
    // reach.
    static Recorder instance;
    return instance;
}

std::vector<Command> clicks() {
    std::vector<Command> result;
    for (const Command& command : recorder().commands) {
        if (command.code == BN_CLICKED) {
            result.push_back(command);
        }
    }
    return result;
}

BOOL recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder& record = recorder();
    BOOL answer = FALSE;
    if (record.before && record.before(dialog, message, wParam, lParam, answer)) {
        return answer;
    }
    switch (message) {
        case WM_INITDIALOG:
            return record.initAnswer;
        case WM_COMMAND:
            // The command's lParam holds the control's handle in the low word and the notification
            // code in the high word. The signed cast keeps an id of -1 as -1.
            record.commands.push_back(
                Command{static_cast<std::int16_t>(wParam), HIWORD(lParam), HWND(LOWORD(lParam))});
            if (record.endOnOkAndCancel && (wParam == IDOK || wParam == IDCANCEL)) {
                EndDialog(dialog, wParam + 100);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

DialogTest::DialogTest() {
    // The counts are taken after the resources are installed, so objects made by that step are not
    // reported as leaks.
    recorder() = Recorder{};
    installProgramResources();
    windowsAtStart = user::liveWindows();
    gdiObjectsAtStart = liveDrawingObjects();
}

DialogTest::~DialogTest() {
    // The destructor's body runs before the platform member is destroyed, so the counts are still
    // those of the running platform.
    EXPECT_EQ(user::liveWindows(), windowsAtStart) << "a dialog's windows outlived it";
    EXPECT_EQ(liveDrawingObjects(), gdiObjectsAtStart) << "a dialog's drawing objects outlived it";
    recorder() = Recorder{};
}

void DialogTest::then(std::function<void()> action) {
    platform.whenIdle(std::move(action));
}

void DialogTest::clickAt(HWND control, int dx, int dy) {
    RECT area;
    GetWindowRect(control, &area);
    // A negative offset means the middle: with edges 10 and 50, x is 30.
    const int x = dx >= 0 ? area.left + dx : (area.left + area.right) / 2;
    const int y = dy >= 0 ? area.top + dy : (area.top + area.bottom) / 2;
    platform.click(x, y);
}

void DialogTest::press(int key) {
    platform.pressKey(key);
}

void DialogTest::pressWith(int modifier, int key) {
    platform.keyDown(modifier);
    platform.pressKey(key);
    platform.keyUp(modifier);
}

void DialogTest::type(const std::string& text) {
    for (char c : text) {
        platform.typeCharacter(c);
    }
}

std::string DialogTest::textOf(HWND dialog, int id) {
    // Texts over 255 characters come back cut short.
    char text[256];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

TEXTMETRIC DialogTest::fontMetricsOf(HWND window) {
    const HDC dc = GetDC(window);
    const HFONT font(HGDIOBJ(static_cast<std::uint16_t>(SendMessage(window, WM_GETFONT, 0, 0))));
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The previous font goes back in before the DC is released.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics;
}

}  // namespace dialog_test
