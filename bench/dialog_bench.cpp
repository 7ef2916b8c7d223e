// The dialog manager's costs: opening the configuration dialog (35
// controls) and painting it, and one Tab through the dialog keys.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/win.h"
#include "resources/dialog_templates.h"
#include "resources/program_resources.h"

namespace {

// Returning TRUE to WM_INITDIALOG lets the dialog manager set the initial focus; FALSE leaves
// every other message to its default handling.
BOOL quietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The destructor resets the platform before it clears the backend, and the member `backend` is
// destroyed only after that body, so it outlives both calls.
struct DialogScreen {
    DialogScreen() : backend(640, 480, 0) {
        platform::start(backend);
        installProgramResources();
    }
    ~DialogScreen() {
        platform::reset();
        platform::setBackend(nullptr);
    }
    // Runs until the queue is empty, pending paints included. Dialog keys go to IsDialogMessage
    // first, and only what it declines is dispatched.
    void drain(HWND dialog) {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &msg)) {
                DispatchMessage(&msg);
            }
        }
    }
    HWND open() {
        const HWND dialog =
            CreateDialog(HINSTANCE(std::uint16_t{1}), MAKEINTRESOURCE(dialogConfiguration), HWND(),
                         quietDialogProc);
        drain(dialog);  // painted and presented
        return dialog;
    }

    headless::HeadlessBackend backend;
};

void BM_OpenAndPaintConfigurationDialog(benchmark::State& state) {
    DialogScreen screen;
    for (auto _ : state) {
        const HWND dialog = screen.open();
        benchmark::DoNotOptimize(dialog);
        DestroyWindow(dialog);
        // The dialog is gone, so a null handle is passed; emptying the queue here keeps leftovers
        // out of the next pass.
        screen.drain(HWND());
    }
}
BENCHMARK(BM_OpenAndPaintConfigurationDialog);

void BM_TabThroughTheConfigurationDialog(benchmark::State& state) {
    DialogScreen screen;
    const HWND dialog = screen.open();
    for (auto _ : state) {
        // Built anew each pass because the Tab before it moved the focus.
        MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, POINT{}};
        benchmark::DoNotOptimize(IsDialogMessage(dialog, &msg));
        screen.drain(dialog);  // the two controls painted again
    }
    DestroyWindow(dialog);
}
BENCHMARK(BM_TabThroughTheConfigurationDialog);

}  // namespace
