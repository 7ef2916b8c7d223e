// Saving the settings: every save rewrites each of its keys, deletes the
// unused numbered ones, and each profile write replaces the file atomically.
#include <benchmark/benchmark.h>

#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "resources/program_resources.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "tests/support/temp_root.h"

static void BM_WriteSettings(benchmark::State& state) {
    const testing_support::TempRoot root;
    kernel::reset();
    kernel::configureDrives(root.path().string());
    installProgramResources();
    app.reset();
    copyText(app.appSectionName, "ScreenSaver.Vantelle");
    loadStrings();
    settings.reset();
    readSettings();
    settings.numberOfCollections = static_cast<std::int16_t>(state.range(0));
    for (int i = 0; i < settings.numberOfCollections; ++i) {
        setCollection(settings.collections[i], "Collection", "c:\\pictures\\holiday");
    }
    settings.numberOfSelections = static_cast<std::int16_t>(state.range(1));
    for (int i = 0; i < settings.numberOfSelections; ++i) {
        copyText(settings.selections[i], "picture.jpg");
    }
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
