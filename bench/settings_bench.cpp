// Saving the settings: every save rewrites each of its keys, deletes the
// unused numbered ones, and reaches vantelle.ini as one atomic replacement.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "resources/program_resources.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "tests/support/temp_root.h"

namespace {

void startSettings(const testing_support::TempRoot& root) {
    kernel::reset();
    kernel::configureDrives(root.path().string());
    installProgramResources();
    app.reset();
    copyText(app.appSectionName, "ScreenSaver.Vantelle");
    loadStrings();
    settings.reset();
    readSettings();
}

void fillSettings(int collections, int selections, LPCSTR directory, LPCSTR picture) {
    settings.numberOfCollections = static_cast<std::int16_t>(collections);
    for (int i = 0; i < collections; ++i) {
        setCollection(settings.collections[i], "Collection", directory);
    }
    settings.numberOfSelections = static_cast<std::int16_t>(selections);
    for (int i = 0; i < selections; ++i) {
        copyText(settings.selections[i], picture);
    }
}

// The same settings saved again: nothing changes, so the file stays.
void BM_WriteSettings(benchmark::State& state) {
    const testing_support::TempRoot root;
    startSettings(root);
    fillSettings(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 "c:\\pictures\\holiday", "picture.jpg");
    for (auto _ : state) {
        writeSettings();
    }
    kernel::reset();
}
BENCHMARK(BM_WriteSettings)
    ->Args({0, 0})
    ->Args({4, 20})
    ->Args({64, 256})
    ->Unit(benchmark::kMillisecond);

// Every value changes at each save, as after the user changed all of them.
void BM_WriteChangedSettings(benchmark::State& state) {
    const testing_support::TempRoot root;
    startSettings(root);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        fillSettings(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     odd ? "c:\\pictures\\one" : "c:\\pictures\\two", odd ? "one.jpg" : "two.jpg");
        writeSettings();
    }
    kernel::reset();
}
BENCHMARK(BM_WriteChangedSettings)
    ->Args({4, 20})
    ->Args({64, 256})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// Other programs' sections before ours, as a shared profile file grows to
// 14.6 MB, then the saver's own settings.
std::string largeSettingsFile() {
    std::string text;
    for (int s = 0; s < 2700; ++s) {
        text += "[Other " + std::to_string(s) + "]\n";
        for (int k = 0; k < 120; ++k) {
            text += "Key " + std::to_string(k) + "=a value of other programs, 1234567890\n";
        }
    }
    text += "[ScreenSaver.Vantelle]\nNumber of Collections=64\n";
    for (int i = 1; i <= 64; ++i) {
        text += "Collection Number " + std::to_string(i) + "=Trip, c:\\trips\\trip\n";
    }
    text += "Number of Selections=256\n";
    for (int i = 1; i <= 256; ++i) {
        text += "Selection Number " + std::to_string(i) + "=photo.jpg\n";
    }
    return text;
}

// OK in the dialog with a large vantelle.ini: every value changed, so the
// whole file is written again.
void BM_SaveIntoLargeFile(benchmark::State& state) {
    const testing_support::TempRoot root;
    root.writeFile("c/windows/vantelle.ini", largeSettingsFile());
    startSettings(root);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        fillSettings(64, 256, odd ? "c:\\pictures\\one" : "c:\\pictures\\two",
                     odd ? "one.jpg" : "two.jpg");
        if (writeSettings() != 0) {
            state.SkipWithError("the save failed");
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(largeSettingsFile().size()));
    kernel::reset();
}
BENCHMARK(BM_SaveIntoLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the same file read and written whole once, as a copy flushed
// to disk, which no save can beat.
void BM_CopyLargeFile(benchmark::State& state) {
    const testing_support::TempRoot root;
    const std::string text = largeSettingsFile();
    root.writeFile("c/windows/vantelle.ini", text);
    const std::filesystem::path source = root.path() / "c/windows/vantelle.ini";
    const std::filesystem::path copy = root.path() / "c/windows/copy.ini";
    for (auto _ : state) {
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const int descriptor = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0 ||
            ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(descriptor) != 0) {
            state.SkipWithError("the copy failed");
        }
        ::close(descriptor);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CopyLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
