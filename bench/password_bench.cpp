// Checking a typed password against the stored value, as the prompt does on
// OK: the salted hash against the old scrambled form, the anchor.
#include <benchmark/benchmark.h>

#include "shell/password_encoding.h"
#include "shell/password_hash.h"

static void BM_PasswordCheck(benchmark::State& state) {
    char stored[storedPasswordSize] = "SECRET PASSWORD";
    if (state.range(0) == 0) {
        encodePassword(stored);
    } else {
        hashPassword("secret password", stored);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(passwordMatches("secret password", stored));
    }
}
// 0: the old scrambled form; 1: the yescrypt hash.
BENCHMARK(BM_PasswordCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
