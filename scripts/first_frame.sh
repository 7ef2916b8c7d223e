#!/usr/bin/env bash
# Time from exec to the first picture pixel on a bare X server (Xvfb, black
# root, no window manager): the saver's logo against feh showing a picture.
#   scripts/first_frame.sh [BUILD_DIR] [RUNS]
# Prints the median milliseconds of each and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -br -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
touch "$work/display"
until grep -q . "$work/display"; do sleep 0.05; done
number=$(cat "$work/display")
export DISPLAY=:$number HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
unset WAYLAND_DISPLAY  # the X server above, not the session's compositor
export SDL_AUDIODRIVER=dummy

# The logo's box, centred on the screen; feh's picture covers the same box.
mkdir -p "$work/root/c/vantelle"
"$build/tools/make_samples" "$work/samples" >/dev/null
picture=$(ls "$work"/samples/*.jpg | head -n 1)
box=(460 460 360 100)

source scripts/bench_helpers.sh
measure() {
    for _ in $(seq "$runs"); do
        "$build/bench/first_pixel_ms" "${box[@]}" "$@"
    done | median
}
saver=$(measure "$build/vantelle" "--root=$work/root" /s)
feh=$(measure feh --fullscreen --auto-zoom "$picture" 2>/dev/null)
echo "vantelle /s first logo pixel: ${saver} ms (median of $runs)"
echo "feh --fullscreen first pixel: ${feh} ms (median of $runs)"
awk -v s="$saver" -v f="$feh" 'BEGIN {printf "ratio vantelle/feh: %.2f\n", s / f}'
