// The window manager's costs on the saver's paths: a message's round trip
// through the queue, a tick of a 10 ms timer, and a full-screen repaint
// composed and presented.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/win.h"

namespace {

LRESULT quietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A fresh platform with one full-screen window on a free-running clock.
struct Screen {
    explicit Screen(int width, int height) : backend(width, height, 0) {
        platform::start(backend);
        WNDCLASS description{};
        description.lpfnWndProc = quietProc;
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = "Bench";
        RegisterClass(&description);
        window = CreateWindowEx(WS_EX_TOPMOST, "Bench", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, HWND(), HMENU(), HINSTANCE(), nullptr);
        drain();
    }
    ~Screen() {
        platform::reset();
        platform::setBackend(nullptr);
    }

    void drain() {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
    }

    headless::HeadlessBackend backend;
    HWND window;
};

void BM_PostAndDispatch(benchmark::State& state) {
    Screen screen(640, 480);
    MSG msg;
    for (auto _ : state) {
        PostMessage(screen.window, WM_USER, 0, 0);
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
}
BENCHMARK(BM_PostAndDispatch);

void BM_TimerTick(benchmark::State& state) {
    Screen screen(640, 480);
    SetTimer(screen.window, 200, 10, nullptr);
    MSG msg;
    for (auto _ : state) {
        GetMessage(&msg, HWND(), 0, 0);  // waits the 50 ms on the virtual clock
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
}
BENCHMARK(BM_TimerTick);

void BM_FullScreenRepaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    Screen screen(width, width * 3 / 4);
    for (auto _ : state) {
        InvalidateRect(screen.window, nullptr, TRUE);
        screen.drain();  // erases, then composes and presents the frame
    }
    state.SetItemsProcessed(state.iterations() * width * (width * 3 / 4));
}
BENCHMARK(BM_FullScreenRepaint)->Arg(640)->Arg(1024)->Arg(1920);

}  // namespace
