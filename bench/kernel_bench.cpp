// The kernel's file-system paths: profile reads and writes, listings and
// opening a picture through the drive view.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_state.h"
#include "tests/support/temp_root.h"

namespace {

// A --root folder with C:\WINDOWS\VANTELLE.INI of a saved settings set and
// a picture folder of 256 long names.
class BenchRoot {
  public:
    BenchRoot() {
        std::string ini = "[ScreenSaver.Vantelle]\n";
        for (int i = 1; i <= 256; ++i) {
            ini +=
                "Selection Number " + std::to_string(i) + "=photo" + std::to_string(i) + ".jpg\n";
        }
        root_.writeFile("c/windows/vantelle.ini", ini);
        for (int i = 0; i < 256; ++i) {
            root_.writeFile("c/pics/Holiday Photo " + std::to_string(i) + ".jpg", "");
        }
        kernel::reset();
        kernel::configureDrives(root_.path().string());
    }
    ~BenchRoot() { kernel::reset(); }

  private:
    testing_support::TempRoot root_;
};

void BM_ProfileReadString(benchmark::State& state) {
    BenchRoot root;
    char buffer[16];
    for (auto _ : state) {
        GetPrivateProfileString("ScreenSaver.Vantelle", "Selection Number 200", "", buffer,
                                sizeof buffer, "vantelle.ini");
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_ProfileReadString);

// One changed value: a whole atomic replacement with its two flushes.
void BM_ProfileWriteChangedValue(benchmark::State& state) {
    BenchRoot root;
    int value = 0;
    for (auto _ : state) {
        WritePrivateProfileString("ScreenSaver.Vantelle", "Image Pauses",
                                  std::to_string(value++ % 19).c_str(), "vantelle.ini");
    }
}
BENCHMARK(BM_ProfileWriteChangedValue)->Unit(benchmark::kMillisecond);

// Deleting a key that is not there leaves the file alone.
void BM_ProfileDeleteMissingKey(benchmark::State& state) {
    BenchRoot root;
    for (auto _ : state) {
        WritePrivateProfileString("ScreenSaver.Vantelle", "Collection Number 64", nullptr,
                                  "vantelle.ini");
    }
}
BENCHMARK(BM_ProfileDeleteMissingKey);

void BM_ListPicturesWithAliases(benchmark::State& state) {
    BenchRoot root;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::listDirectory("c:\\pics\\*.jpg", 0));
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_ListPicturesWithAliases)->Unit(benchmark::kMicrosecond);

void BM_OpenPictureByAlias(benchmark::State& state) {
    BenchRoot root;
    for (auto _ : state) {
        _lclose(_lopen("c:\\pics\\holida~9.jpg", OF_READ));
    }
}
BENCHMARK(BM_OpenPictureByAlias)->Unit(benchmark::kMicrosecond);

}  // namespace
