#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a minute each, the tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the normal build,
# whose CTest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELLE_TESTS=ON
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTELLE_SANITIZE=ON
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELLE_FUZZ=ON

status=0
echo "== fuzzing the picture readers (60 seconds each, side by side)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/tests/fuzz/imaging_fuzz_seeds "$corpus"
mkdir -p "$corpus/bmp"
build-fuzz/tests/fuzz/bmp_reader_seeds "$corpus/bmp"
mkdir -p build-fuzz/artifacts
pids=()
for target in jpeg:jpeg_expander_fuzz png:png_expander_fuzz bmp:bmp_reader_fuzz \
  picture:compressed_picture_fuzz; do
  build-fuzz/tests/fuzz/${target#*:} -max_total_time=60 -artifact_prefix=build-fuzz/artifacts/ \
    "$corpus/${target%%:*}" > "build-fuzz/${target#*:}.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
# A finding is reported in full; a clean run by its last line.
for log in build-fuzz/*_fuzz.log; do
  if [ $status -ne 0 ]; then cat "$log"; else echo "$(basename "$log" .log): $(tail -n 1 "$log")"; fi
done

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" || status=1
echo "== tests"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1
exit $status
