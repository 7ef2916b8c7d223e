#!/usr/bin/env bash
# How long another client's window shows over a protected saver on Xvfb,
# with xcompmgr compositing and without a compositor (bench/x11/window_on_top_ms
# waits for the saver to hold the keyboard, then measures).
#   scripts/cover_under_compositor.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rounds=${2:-30}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -br -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
touch "$work/display"
until grep -q . "$work/display"; do sleep 0.05; done
export DISPLAY=:$(cat "$work/display") HOME=$work XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
mkdir -p "$work/root/c/windows"
printf '[ScreenSaver.Vantelle]\nPWProtected=1\n' >"$work/root/c/windows/vantelle.ini"

measure() {
    "$build/vantelle" "--root=$work/root" /s &
    local saver=$!
    "$build/bench/window_on_top_ms" "$rounds"
    kill "$saver"
    wait "$saver" || true
}

echo "without a compositor:"
measure
xcompmgr 2>/dev/null &
pids+=($!)
echo "under xcompmgr:"
measure
