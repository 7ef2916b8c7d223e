#!/usr/bin/env bash
# Start-up of a saver run with a 10 MB vantelle.ini against the same run with
# a small one, the anchor: the real executable, headless, with a script that
# ends the run at once. Runs alternate; the medians and their ratio are
# printed.
#   bench/saver_start.sh [BINARY [RUNS]]   (default build/vantelle, 11 runs)
set -euo pipefail
binary=${1:-build/vantelle}
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

settings() {
  echo "[ScreenSaver.Vantelle]"
  echo "Number of Collections=64"
  for i in $(seq 1 64); do echo "Collection Number $i=Trip $i, c:\\trips\\trip$i"; done
  echo "Number of Selections=256"
  for i in $(seq 1 256); do echo "Selection Number $i=photo$i.jpg"; done
}
for size in small huge; do
  mkdir -p "$work/$size/c/windows" "$work/$size/c/vantelle" "$work/$size/home"
  ini="$work/$size/c/windows/vantelle.ini"
  if [ "$size" = huge ]; then
    # Other programs' sections before ours, 10 MB in all.
    awk 'BEGIN { for (s = 0; s < 2000; ++s) { print "[Other " s "]";
         for (k = 0; k < 120; ++k) printf "Key %d=%s\n", k, "a value of other programs, 1234567890" } }' \
      >"$ini"
  fi
  settings >>"$ini"
done
printf 'key escape\n' >"$work/run.script"
# A file changed within the last two seconds is read again at every lookup.
sleep 2.2

run_once() {
  local start end
  start=$(date +%s%N)
  HOME="$work/$1/home" XDG_DATA_HOME="$work/$1/home" XDG_CONFIG_HOME="$work/$1/home" \
    "$binary" --headless --root="$work/$1" --script="$work/run.script" /s >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/small.ms"
: >"$work/huge.ms"
for _ in $(seq 1 "$runs"); do
  run_once small >>"$work/small.ms"
  run_once huge >>"$work/huge.ms"
done
small=$(median <"$work/small.ms")
huge=$(median <"$work/huge.ms")
echo "ini size: $(stat -c %s "$work/huge/c/windows/vantelle.ini") bytes"
echo "start-up, small ini (anchor): ${small} ms"
echo "start-up, 10 MB ini:          ${huge} ms"
awk -v h="$huge" -v s="$small" 'BEGIN { printf "extra for the 10 MB ini: %d ms, ratio %.2f\n", h - s, h / s }'
