#!/usr/bin/env bash
# The saver on a real X display against feh on the same one: a 1920 x 1080
# Xvfb of its own (black root, no window manager), 12-megapixel JPEG
# photographs made in code, HOME and the XDG folders in a temporary folder.
#   scripts/bench_desktop.sh [BUILD_DIR] [RUNS] [HOLD_SECONDS] [SHOW_SECONDS]
# VANTELLE=PROGRAM measures that executable instead of BUILD_DIR's (another
# build, to compare against).
# Prints one table: the first pixel (the saver's logo and its first photo;
# feh's photo), the CPU share of one core while a photo is held (the saver
# with its calendar and clock) and during a slideshow with a 10 s pause
# (the saver's Random effects, calendar off; feh --slideshow-delay 10), each
# with the X server's share beside it, and the peak resident size. First
# pixels are medians of RUNS runs (default 5); the CPU windows default to
# 10 s while holding and 30 s of slideshow.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
hold_seconds=${3:-10}
show_seconds=${4:-30}
for tool in Xvfb feh; do
    command -v "$tool" >/dev/null || { echo "bench_desktop: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
saver=${VANTELLE:-$build/vantelle}
[ -x "$saver" ] || { echo "bench_desktop: $saver is missing; build first" >&2; exit 2; }
for program in bench/first_pixel_ms bench/make_photos; do
    [ -x "$build/$program" ] || { echo "bench_desktop: $build/$program is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -br -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
    grep -q . "$work/display" && break
    sleep 0.05
done
grep -q . "$work/display" || { echo "bench_desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY  # the X server above, not the session's compositor
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_CACHE_HOME=$work/cache SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

"$build/bench/make_photos" "$work/photos" 3
photo=$work/photos/photo1.jpg

# A drive root for the saver: its photos in C:\PHOTOS and vantelle.ini
# with the option rows given.
#   saver_root NAME EFFECT PAUSE CALENDAR PHOTO...
saver_root() {
    local root=$work/$1
    mkdir -p "$root/c/windows" "$root/c/photos"
    printf '[ScreenSaver.Vantelle]\r\nImage Directory=c:\\photos\r\nImage Effects=%s\r\nImage Pauses=%s\r\nCalendar=%s\r\nTime=1\r\n' \
        "$2" "$3" "$4" >"$root/c/windows/vantelle.ini"
    shift 4
    cp "$@" "$root/c/photos/"
    echo "$root"
}
# Effect None, pause Forever, calendar and clock on.
hold_root=$(saver_root hold 0 18 1 "$photo")
# Random effects, a pause of 10 seconds, calendar off.
show_root=$(saver_root show 1 6 0 "$work"/photos/*.jpg)

source scripts/bench_helpers.sh
# Milliseconds to the first lit pixel of the box X Y W H, median of RUNS.
#   first_pixel X Y W H COMMAND...
first_pixel() {
    for _ in $(seq "$runs"); do
        "$build/bench/first_pixel_ms" "$@" 2>/dev/null || echo nan
    done | median
}


ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Starts COMMAND, waits SETTLE seconds, then prints the CPU share of one
# core (percent) of it and of the X server over SECONDS and its peak
# resident size in MiB; ends it.
#   cpu_share SETTLE SECONDS COMMAND...
cpu_share() {
    local settle=$1 seconds=$2
    shift 2
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local p0 x0 t0 p1 x1 t1 peak
    p0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xvfb") t0=$(date +%s.%N)
    sleep "$seconds"
    p1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xvfb") t1=$(date +%s.%N)
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    stop "$pid"
    awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v kb="$peak" \
        'BEGIN {s = t1 - t0; printf "%.1f %.1f %.0f\n", 100 * p / hz / s, 100 * x / hz / s, kb / 1024}'
}

# The logo (359 x 105) is centred; the photo, fitted to the screen (1440 x
# 1080 in the middle), covers the box left of it too, where the logo never is.
logo_box=(781 490 357 100)
photo_box=(500 500 120 80)
saver_logo=$(first_pixel "${logo_box[@]}" "$saver" "--root=$hold_root" /s)
saver_photo=$(first_pixel "${photo_box[@]}" "$saver" "--root=$hold_root" /s)
feh_photo=$(first_pixel "${photo_box[@]}" feh --fullscreen --auto-zoom "$photo")

read -r saver_hold x_saver_hold saver_hold_peak < <(cpu_share 8 "$hold_seconds" "$saver" "--root=$hold_root" /s)
read -r feh_hold x_feh_hold feh_hold_peak < <(cpu_share 5 "$hold_seconds" feh --fullscreen --auto-zoom "$photo")
read -r saver_show x_saver_show saver_show_peak < <(cpu_share 3 "$show_seconds" "$saver" "--root=$show_root" /s)
read -r feh_show x_feh_show feh_show_peak < <(cpu_share 3 "$show_seconds" \
    feh --fullscreen --auto-zoom --slideshow-delay 10 "$work/photos")

row() { printf '%-44s %18s %18s\n' "$@"; }
row "1920 x 1080 Xvfb, 12 MP photos" "vantelle" "feh"
row "first pixel, ms (vantelle: its logo)" "$saver_logo" "$feh_photo"
row "first photo pixel, ms" "$saver_photo" "$feh_photo"
row "CPU holding a photo, % of a core (X server)" "$saver_hold ($x_saver_hold)" "$feh_hold ($x_feh_hold)"
row "CPU, slideshow, 10 s pause, % (X server)" "$saver_show ($x_saver_show)" "$feh_show ($x_feh_show)"
row "peak resident size, MiB (hold / slideshow)" "$saver_hold_peak / $saver_show_peak" "$feh_hold_peak / $feh_show_peak"
