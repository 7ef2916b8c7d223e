#!/usr/bin/env bash
# What the idle watcher costs while it waits: on an Xvfb of its own, with a
# timeout it never reaches, its CPU time and wake-ups over SECONDS (default
# 30), and the X server's CPU time meanwhile against the same span without a
# watcher (the anchor, measured in the same run), and its resident memory.
# bash scripts/watcher_cost.sh [SECONDS]   (after a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-30}
work=$(mktemp -d)
finish() {
  [ -z "${watcher:-}" ] || { kill "$watcher"; wait "$watcher" || true; }
  [ -z "${xvfb:-}" ] || kill "$xvfb"
  rm -rf "$work"
}
trap finish EXIT

mkdir -p "$work/root/c/windows"
printf '[windows]\nScreenSaveTimeOut=3600\n' > "$work/root/c/windows/win.ini"
printf '[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n' > "$work/root/c/windows/system.ini"

exec 3> "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY  # the X server above, not the session's compositor

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

x_start=$(cpu_ns $xvfb); sleep "$span"; x_anchor=$(( $(cpu_ns $xvfb) - x_start ))

build/vantelle --root="$work/root" --watch &
watcher=$!
sleep 1
w_start=$(cpu_ns $watcher); s_start=$(switches $watcher); x_start=$(cpu_ns $xvfb)
sleep "$span"
w_cpu=$(( $(cpu_ns $watcher) - w_start )); wakes=$(( $(switches $watcher) - s_start ))
x_watched=$(( $(cpu_ns $xvfb) - x_start ))
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$watcher/status")

awk -v span="$span" -v w="$w_cpu" -v k="$wakes" -v xa="$x_anchor" -v xw="$x_watched" \
  -v rss="$rss" 'BEGIN {
  printf "watcher: %.3f ms CPU in %d s = %.1f parts per million of the time,\n", w / 1e6, span,
         w / (span * 1e3)
  printf "  %.2f voluntary context switches a second, %d KiB resident\n", k / span, rss
  printf "X server: %.3f ms CPU with the watcher, %.3f ms without%s\n", xw / 1e6, xa / 1e6,
         (xa > 0 ? sprintf(": ratio %.2f", xw / xa) : "")
}'
