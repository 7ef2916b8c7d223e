// The list controls on the configuration dialog's paths: filling a sorted
// list with a large directory's names, a directory listing through
// DlgDirList, a repaint of the file list, and a step of the selection.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "platform/win.h"
#include "tests/support/plain_window.h"
#include "tests/support/temp_root.h"

namespace {

// A fresh platform with a plain window holding a sorted, extended-selection
// list of the file list's size.
struct ListScreen {
    ListScreen() : backend(640, 480, 0) {
        platform::start(backend);
        window = testing_support::createPlainWindow(640, 480);
        list = CreateWindow("listbox", "",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY |
                                LBS_EXTENDEDSEL,
                            10, 10, 120, 80, window, controlIdMenu(202), HINSTANCE(), nullptr);
    }
    ~ListScreen() {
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
    HWND list;
};

// 8.3 names in a scrambled order, as a directory gives them to a list.
std::vector<std::string> scrambledNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%07d.jpg", (i * 7919) % count);
        names.emplace_back(name);
    }
    return names;
}

void BM_SortedAdd(benchmark::State& state) {
    ListScreen screen;
    const std::vector<std::string> names = scrambledNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SendMessage(screen.list, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : names) {
            SendMessage(screen.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedAdd)->Arg(256)->Arg(4096);

void BM_DlgDirListOfAFolder(benchmark::State& state) {
    testing_support::TempRoot root;
    for (const std::string& name : scrambledNames(static_cast<int>(state.range(0)))) {
        root.writeFile("c/pics/" + name, "x");
    }
    ListScreen screen;
    kernel::configureDrives(root.path().string());
    for (auto _ : state) {
        char pattern[128] = "c:\\pics\\*.jpg";
        benchmark::DoNotOptimize(DlgDirList(screen.window, pattern, 202, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DlgDirListOfAFolder)->Arg(256)->Arg(2048);

void BM_RepaintTheFileList(benchmark::State& state) {
    ListScreen screen;
    for (const std::string& name : scrambledNames(1000)) {
        SendMessage(screen.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessage(screen.list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 999));
    screen.drain();
    for (auto _ : state) {
        InvalidateRect(screen.list, nullptr, TRUE);
        UpdateWindow(screen.list);
    }
}
BENCHMARK(BM_RepaintTheFileList);

// Shift+Down in a long extended list: the range grows by one item.
void BM_ExtendSelectionByKey(benchmark::State& state) {
    ListScreen screen;
    for (const std::string& name : scrambledNames(2000)) {
        SendMessage(screen.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SetFocus(screen.list);
    int step = 0;
    for (auto _ : state) {
        SendMessage(screen.list, WM_KEYDOWN, (++step % 1000) == 0 ? VK_HOME : VK_DOWN, 0);
    }
}
BENCHMARK(BM_ExtendSelectionByKey);

}  // namespace
