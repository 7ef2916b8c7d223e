// Headless screenshots of the program's dialog templates, for looking at
// them: dialog_screenshots OUT_DIR writes one PNG per dialog there.
#include <cstdio>
#include <string>

#include "backends/headless/screenshot.h"
#include "platform/win.h"
#include "resources/dialog_templates.h"
#include "resources/program_resources.h"
#include "tests/support/headless_platform.h"

namespace {

struct Shot {
    WORD templateId;    // 0: the Change Password dialog's message box
    LPCSTR icon;        // put into static 108, as the password dialogs do
    const char* typed;  // typed into the focused control
    const char* file;
};

const Shot shots[] = {
    {dialogPasswordPrompt, IDI_EXCLAMATION, "secret", "dialog_2001.png"},
    {dialogConfiguration, nullptr, "", "dialog_2003.png"},
    {dialogChangePassword, nullptr, "abc", "dialog_2000.png"},
    {dialogInvalidPassword, IDI_HAND, "", "dialog_2002.png"},
    {dialogNewCollection, nullptr, "Holidays", "dialog_110.png"},
    {dialogCredits, nullptr, "", "dialog_2004.png"},
    {0, nullptr, "", "message_box.png"},
};

constexpr char wrongOldPassword[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then "
    "try again.";

LPCSTR shownIcon = nullptr;

// Centred on the screen, as the program's own procedures place them.
void centre(HWND dialog) {
    RECT area;
    GetWindowRect(dialog, &area);
    SetWindowPos(dialog, HWND(), (GetSystemMetrics(SM_CXSCREEN) - (area.right - area.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (area.bottom - area.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

BOOL showProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centre(dialog);
        if (shownIcon != nullptr) {
            SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(HINSTANCE(), shownIcon).value(),
                               0);
        }
    }
    if (message == WM_INITDIALOG && GetDlgItem(dialog, 1029)) {
        // The configuration dialog with some options set, as it opens for a
        // user who has chosen them.
        CheckDlgButton(dialog, 1029, BST_CHECKED);
        CheckDlgButton(dialog, 204, BST_CHECKED);
        CheckDlgButton(dialog, 1031, BST_CHECKED);
        SetFocus(GetDlgItem(dialog, 1029));
        return FALSE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, wParam);
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

LRESULT blackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

bool capture(testing_support::HeadlessPlatform& platform, const std::string& file) {
    auto& backend = platform.backend();
    std::string error;
    if (!headless::writeScreenshot(file, backend.screen().data(), backend.width(), backend.height(),
                                   error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

// Opens the dialog over a black screen, types into it, takes the picture and
// closes it with Escape.
bool shoot(const Shot& shot, const std::string& directory) {
    testing_support::HeadlessPlatform platform(640, 480);
    installProgramResources();
    WNDCLASS screenClass{};
    screenClass.lpfnWndProc = blackProc;
    screenClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    screenClass.lpszClassName = "Screen";
    RegisterClass(&screenClass);
    const HWND screen = CreateWindow("Screen", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
    shownIcon = shot.icon;
    bool written = false;
    platform.whenIdle([&] {
        for (const char* c = shot.typed; *c != '\0'; ++c) {
            platform.typeCharacter(*c);
        }
        if (shot.templateId == dialogNewCollection) {  // a selection to see
            platform.keyDown(VK_SHIFT);
            platform.pressKey(VK_LEFT);
            platform.pressKey(VK_LEFT);
            platform.pressKey(VK_LEFT);
            platform.keyUp(VK_SHIFT);
        }
    });
    platform.allowTime(100);
    platform.whenIdle([&] {
        written = capture(platform, directory + "/" + shot.file);
        platform.pressKey(VK_ESCAPE);
    });
    if (shot.templateId == 0) {
        MessageBox(screen, wrongOldPassword, "Change Password", MB_OK | MB_ICONHAND);
    } else {
        DialogBox(HINSTANCE(std::uint16_t{1}), MAKEINTRESOURCE(shot.templateId), screen, showProc);
    }
    DestroyWindow(screen);
    return written;
}

// The help viewer at the program's index, over a black screen.
bool shootHelp(const std::string& directory, const char* file) {
    testing_support::HeadlessPlatform platform(640, 480);
    installProgramResources();
    bool written = false;
    platform.whenIdle([&] { written = capture(platform, directory + "/" + file); });
    WinHelp(HWND(), "vantelle.hlp", HELP_INDEX, 0);
    platform.runFor(100);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_screenshots OUT_DIR\n");
        return 2;
    }
    for (const Shot& shot : shots) {
        if (!shoot(shot, argv[1])) {
            return 1;
        }
        std::printf("%s/%s\n", argv[1], shot.file);
    }
    if (!shootHelp(argv[1], "help_index.png")) {
        return 1;
    }
    std::printf("%s/help_index.png\n", argv[1]);
    return 0;
}
