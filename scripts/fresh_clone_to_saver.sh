#!/usr/bin/env bash
# Seconds from a fresh clone to the saver on screen: clones COMMIT of this
# repository into a temporary folder and runs its `bash scripts/run.sh` on an
# Xvfb of its own, without ccache, until a window covers the whole screen.
#   scripts/fresh_clone_to_saver.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
work=$(mktemp -d)
xvfb=
run=
cleanup() {
    [ -n "$run" ] && kill -- -"$run" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
until grep -q . "$work/display" 2>/dev/null; do sleep 0.05; done
export DISPLAY=:$(cat "$work/display") HOME=$work/home SDL_AUDIODRIVER=dummy CCACHE_DISABLE=1
unset XDG_DATA_HOME XDG_CONFIG_HOME CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
mkdir -p "$HOME"

start=$(date +%s.%N)
git clone -q . "$work/clone"
git -C "$work/clone" checkout -q "$commit"
setsid bash "$work/clone/scripts/run.sh" >"$work/run.log" 2>&1 &
run=$!
# The saver's window is the one child of the root as large as the screen.
until xwininfo -root -children 2>/dev/null | grep -q '1280x1024+0+0'; do
    if ! kill -0 "$run" 2>/dev/null; then
        cat "$work/run.log"
        exit 1
    fi
    sleep 0.1
done
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN {printf "fresh clone to saver on screen: %.1f s\n", e - s}'
