// One timer tick's calendar work on a full-HD screen: the panel drawn for the
// shown date and the time, then copied to the window through the work
// surface. percent_of_tick is the time per tick as a share of the 50 ms tick
// (printed with a seconds suffix because the counter is an inverted rate).
#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "calendar/calendar_panel.h"
#include "calendar/shown_date.h"
#include "platform/platform.h"
#include "platform/win.h"
#include "settings/settings_store.h"
#include "tests/calendar/panel_surfaces.h"
#include "tests/support/plain_window.h"

namespace {

constexpr double tickSeconds = 0.050;

void BM_CalendarTickFullHd(benchmark::State& state) {
    const int width = 1920, height = 1080;
    headless::HeadlessBackend backend(width, height, 820497600);  // 1 January 1996
    platform::start(backend);
    const HWND window = testing_support::createPlainWindow(width, height);
    settings.reset();
    settings.calendar = 1;
    settings.time = 1;
    shownDate.shownYear = 1996;
    shownDate.shownMonth = 3;  // 31 days over six rows
    shownDate.shownDay = 31;
    {
        const calendar_testing::PanelSurfaces surfaces(window);
        for (auto _ : state) {
            drawPanel(window);
            showPanel(window);
            benchmark::ClobberMemory();
        }
    }
    state.counters["percent_of_tick"] =
        benchmark::Counter(tickSeconds / 100, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);

    DestroyWindow(window);
    settings.reset();
    platform::reset();
}
BENCHMARK(BM_CalendarTickFullHd)->Unit(benchmark::kMicrosecond);

}  // namespace
