// The kernel's file-system paths: profile reads and writes, listings and
// opening a picture through the drive view, in a small folder and a huge one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_state.h"
#include "tests/support/temp_root.h"

namespace {

// What a benchmark makes has just changed, and for two seconds the kernel
// reads such a file or folder again at every lookup (its timestamps could
// hide a further change); the saver's files have long been as they are.
void waitUntilSettled() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
}

// C:\WINDOWS\VANTELLE.INI of a saved settings set, a picture folder of 256
// long names and one of 256 host photos of mixed kinds and names.
void writeSmallRoot(const testing_support::TempRoot& root) {
    std::string ini = "[ScreenSaver.Vantelle]\n";
    for (int i = 1; i <= 256; ++i) {
        ini += "Selection Number " + std::to_string(i) + "=photo" + std::to_string(i) + ".jpg\n";
    }
    root.writeFile("c/windows/vantelle.ini", ini);
    for (int i = 0; i < 256; ++i) {
        root.writeFile("c/pics/Holiday Photo " + std::to_string(i) + ".jpg", "");
    }
    const char* const kinds[] = {".JPG", ".jpeg", ".png", ".JPE"};
    for (int i = 0; i < 256; ++i) {
        const std::string base = i % 2 == 0 ? "IMG_" + std::to_string(1000 + i)
                                            : "Holiday at the lake " + std::to_string(i);
        root.writeFile("c/photos/" + base + kinds[i % 4], "");
    }
}

// The small root, made once, for the benchmarks that only read.
const testing_support::TempRoot& settledSmallRoot() {
    static const testing_support::TempRoot root;
    static const bool made = [] {
        writeSmallRoot(root);
        waitUntilSettled();
        return true;
    }();
    (void)made;
    return root;
}

// A fresh kernel on a root's drives while it lives.
class BenchDrives {
  public:
    explicit BenchDrives(const testing_support::TempRoot& root) {
        kernel::reset();
        kernel::configureDrives(root.path().string());
    }
    ~BenchDrives() { kernel::reset(); }
    BenchDrives(const BenchDrives&) = delete;
    BenchDrives& operator=(const BenchDrives&) = delete;
};

// A small root of its own, for the benchmarks that write.
class BenchRoot {
  public:
    BenchRoot() { writeSmallRoot(root_); }

  private:
    testing_support::TempRoot root_;
    BenchDrives drives_{root_};
};

void BM_ProfileReadString(benchmark::State& state) {
    const BenchDrives drives(settledSmallRoot());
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
    const BenchDrives drives(settledSmallRoot());
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::listDirectory("c:\\pics\\*.jpg", 0));
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_ListPicturesWithAliases)->Unit(benchmark::kMicrosecond);

// The image list's patterns over host photos, as the saver lists them.
void BM_ListHostPhotos(benchmark::State& state) {
    const BenchDrives drives(settledSmallRoot());
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::listDirectory("c:\\photos\\*.jpg", 0));
        benchmark::DoNotOptimize(kernel::listDirectory("c:\\photos\\*.imj", 0));
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_ListHostPhotos)->Unit(benchmark::kMicrosecond);

void BM_OpenPictureByAlias(benchmark::State& state) {
    const BenchDrives drives(settledSmallRoot());
    for (auto _ : state) {
        _lclose(_lopen("c:\\pics\\holida~9.jpg", OF_READ));
    }
}
BENCHMARK(BM_OpenPictureByAlias)->Unit(benchmark::kMicrosecond);

// A --root folder whose picture folder holds 100,000 long names, made once
// for every benchmark of it.
const testing_support::TempRoot& hugeFolderRoot() {
    static const testing_support::TempRoot root;
    static const bool made = [] {
        const auto folder = root.path() / "c" / "huge";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 100000; ++i) {
            const auto name = folder / ("Holiday Photo " + std::to_string(i) + ".jpg");
            ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
        waitUntilSettled();
        return true;
    }();
    (void)made;
    return root;
}

// One picture change: the picture opened by its alias, then its sound file
// looked for (there is none). The saver listed the folder at its start.
void BM_PictureChangeInHugeFolder(benchmark::State& state) {
    const BenchDrives drives(hugeFolderRoot());
    benchmark::DoNotOptimize(kernel::listDirectory("c:\\huge\\*.jpg", 0));
    for (auto _ : state) {
        const HFILE picture = _lopen("c:\\huge\\holida~9.jpg", OF_READ);
        if (picture == HFILE_ERROR) {
            state.SkipWithError("the alias did not open");
            break;
        }
        _lclose(picture);
        benchmark::DoNotOptimize(_lopen("c:\\huge\\holida~9.wav", OF_READ));
    }
}
BENCHMARK(BM_PictureChangeInHugeFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
