#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a minute each (side by side), the tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the normal build,
# whose CTest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELLE_TESTS=ON -DVANTELLE_WERROR=ON
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTELLE_SANITIZE=ON -DVANTELLE_WERROR=ON
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTELLE_FUZZ=ON -DVANTELLE_WERROR=ON

status=0
echo "== includes across the layers' boundaries"
bash scripts/check_layers.sh || status=1
echo "== clang-tidy (the checks of .clang-tidy) over every source file"
run-clang-tidy -p build -quiet -j "$(nproc)" \
  "^$(pwd)/(backends|calendar|config|engine|images|platform|resources|settings|shell|tools)/" \
  > build/clang-tidy.log 2>&1 || { status=1; grep -E "error:|warning:" -A3 build/clang-tidy.log; }
echo "== fuzzing the picture readers (60 seconds each, side by side)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/tests/fuzz/imaging_fuzz_seeds "$corpus"
mkdir -p "$corpus/bmp"
build-fuzz/tests/fuzz/bmp_reader_seeds "$corpus/bmp"
# The text parsers start from files of the project's own.
for seed in profile:install/vantelle.desktop.in script:scripts/demo.script \
  help:resources/vantelle_hlp.txt wave: names: options: monitors:; do
  mkdir -p "$corpus/${seed%%:*}"
  [ -z "${seed#*:}" ] || cp "${seed#*:}" "$corpus/${seed%%:*}/"
done
mkdir -p build-fuzz/artifacts
pids=()
for target in jpeg:jpeg_expander_fuzz png:png_expander_fuzz bmp:bmp_reader_fuzz \
  picture:compressed_picture_fuzz profile:profile_text_fuzz wave:wave_format_fuzz \
  names:short_names_fuzz script:headless_script_fuzz options:host_options_fuzz \
  monitors:monitor_layout_fuzz help:help_file_fuzz; do
  build-fuzz/tests/fuzz/${target#*:} -max_total_time=60 -artifact_prefix=build-fuzz/artifacts/ \
    "$corpus/${target%%:*}" > "build-fuzz/${target#*:}.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
# A finding is reported in full; a clean run by its last line.
for log in build-fuzz/*_fuzz.log; do
  if [ $status -ne 0 ]; then cat "$log"; else echo "$(basename "$log" .log): $(tail -n 1 "$log")"; fi
done

echo "== planted faults: each must be caught by the tests named after it"
bash scripts/planted_faults.sh || status=1

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" || status=1
echo "== tests"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1
exit $status
