#!/usr/bin/env bash
# The saver's load of the 12- and 24-megapixel photographs against djpeg on
# the same files, in one run: the benchmarks interleaved at random, repeated
# (5 times unless told), then the medians and their ratios to djpeg, and the
# memory a load adds to the driver's own peak.
#   scripts/bench_screen_jpeg.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
repetitions=${2:-5}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$build/bench/vantelle_bench" \
  --benchmark_filter='^BM_(LoadJpegPicture|Djpeg256|DjpegScaled256|PeakDriverAlone|PeakLoadJpegPicture|PeakDjpeg256|PeakDjpegScaled256)/' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out_format=json --benchmark_out="$results" > /dev/null
python3 - "$results" <<'PY'
import json, statistics, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or "error_occurred" in b:
        continue
    name = b["run_name"].split("/")
    key = (name[0], "/".join(n for n in name[1:3] if n.isdigit()))
    entry = runs.setdefault(key, {"ms": [], "kB": [], "label": b.get("label", "")})
    entry["ms"].append(b["real_time"])
    if "peak_kB" in b:
        entry["kB"].append(b["peak_kB"])
def median(kind, size, field):
    values = runs.get((kind, size), {}).get(field)
    return statistics.median(values) if values else float("nan")
driver = median("BM_PeakDriverAlone", "", "kB")
for size, title in (("4000/3000", "12 MP"), ("6000/4000", "24 MP")):
    load = median("BM_LoadJpegPicture", size, "ms")
    full = median("BM_Djpeg256", size, "ms")
    scaled = median("BM_DjpegScaled256", size, "ms")
    scale = runs.get(("BM_DjpegScaled256", size), {}).get("label", "")
    print(f"{title}: load {load:.0f} ms; djpeg -colors 256 {full:.0f} ms (load {load / full:.2f} x);"
          f" djpeg {scale} -colors 256 {scaled:.0f} ms (load {load / scaled:.2f} x)")
    peak = median("BM_PeakLoadJpegPicture", size, "kB")
    print(f"{title}: peak {peak / 1024:.1f} MB, {(peak - driver) / 1024:.1f} MB over the driver's"
          f" {driver / 1024:.1f} MB; djpeg -colors 256 {median('BM_PeakDjpeg256', size, 'kB') / 1024:.1f} MB,"
          f" djpeg {scale} -colors 256 {median('BM_PeakDjpegScaled256', size, 'kB') / 1024:.1f} MB")
PY
