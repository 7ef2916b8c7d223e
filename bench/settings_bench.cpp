// Saving the settings: every save rewrites each of its keys, deletes the
// unused numbered ones, and reaches vantelle.ini as one atomic replacement.
#include <benchmark/benchmark.h>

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
