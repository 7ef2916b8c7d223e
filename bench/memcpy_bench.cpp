// The machine's memory bandwidth, the yardstick the drawing figures are read against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Copies one 1920 x 1080 frame of 32-bit pixels per pass, 8,294,400 bytes, between two buffers
// filled beforehand. Reporting pixels as items lets its rate be compared with benchmarks that
// count pixels too.
static void BM_MemcpyFullHdFrame(benchmark::State& state) {
    const std::size_t pixels = 1920 * 1080;
    std::vector<std::uint32_t> from(pixels, 0x00336699), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(std::uint32_t));
}
BENCHMARK(BM_MemcpyFullHdFrame);
