#!/usr/bin/env bash
# The saver on a headless sway of its own (1920 x 1080, pixman, run as
# nobody), beside the same saver on a 1920 x 1080 Xvfb: the first pixel of
# its logo and of its first photo (a 12-megapixel JPEG that bench/make_photos
# writes), and the CPU share of one core while it holds that photo with the
# calendar and clock, the display server's share beside it.
#   scripts/bench_wayland.sh [BUILD_DIR] [RUNS] [HOLD_SECONDS]
# On sway a pixel is seen by grim polling a small box (about 17 ms a
# capture); on Xvfb by bench/first_pixel_ms. First pixels are medians of
# RUNS runs (default 5). It is a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
hold_seconds=${3:-10}
for tool in sway grim setpriv Xvfb; do
    command -v "$tool" >/dev/null || { echo "bench_wayland: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
for program in vantelle bench/first_pixel_ms bench/make_photos; do
    [ -x "$build/$program" ] || { echo "bench_wayland: $build/$program is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
chmod 755 "$work"
sway_pid= xvfb=
cleanup() {
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/home" "$work/data" "$work/config"
chown nobody:nogroup "$work/run"
chmod 700 "$work/run"
printf 'xwayland disable\noutput HEADLESS-1 resolution 1920x1080\n' >"$work/sway.config"
chmod 644 "$work/sway.config"
env -i PATH="$PATH" XDG_RUNTIME_DIR="$work/run" HOME="$work/home" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=nobody --regid=nogroup --clear-groups sway -c "$work/sway.config" \
    >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 200); do
    socket=$(ls "$work/run" | grep -E '^wayland-[0-9]+$' || true)
    [ -n "$socket" ] && break
    sleep 0.05
done
[ -n "$socket" ] || { echo "bench_wayland: sway did not start" >&2; exit 1; }

Xvfb -displayfd 3 -br -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
    grep -q . "$work/display" && break
    sleep 0.05
done
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
wayland=(env -u DISPLAY XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket")
x11=(env -u WAYLAND_DISPLAY DISPLAY=":$(cat "$work/display")")

"$build/bench/make_photos" "$work/photos" 1
root=$work/root
mkdir -p "$root/c/windows" "$root/c/photos"
cp "$work/photos/photo1.jpg" "$root/c/photos/"
# Effect None, pause Forever, calendar and clock on.
printf '[ScreenSaver.Vantelle]\r\nImage Directory=c:\\photos\r\nImage Effects=0\r\nImage Pauses=18\r\nCalendar=1\r\nTime=1\r\n' \
    >"$root/c/windows/vantelle.ini"

source scripts/bench_helpers.sh
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Whether the box X Y W H of sway's output shows the saver's pixels, by
# grim: the PPM has more bytes that are neither black nor sway's own grey
# (0x3f) than its three header lines.
lit_on_sway() {
    "${wayland[@]}" grim -g "$1,$2 $3x$4" -t ppm "$work/box.ppm" 2>/dev/null || return 1
    [ "$(tr -d '\000\077' <"$work/box.ppm" | wc -c)" -gt "$(head -n 3 "$work/box.ppm" | tr -d '\077' | wc -c)" ]
}
first_pixel_sway() {
    local box=("$1" "$2" "$3" "$4")
    for _ in $(seq "$runs"); do
        local start
        start=$(now_ms)
        "${wayland[@]}" "$build/vantelle" "--root=$root" /s >/dev/null 2>&1 &
        local pid=$!
        until lit_on_sway "${box[@]}"; do :; done
        echo $(($(now_ms) - start))
        stop "$pid"
    done | median
}
first_pixel_x() {
    for _ in $(seq "$runs"); do
        "${x11[@]}" "$build/bench/first_pixel_ms" "$@" "$build/vantelle" "--root=$root" /s 2>/dev/null || echo nan
    done | median
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The saver's and the server's CPU share over HOLD_SECONDS, 8 s after the
# start (the photo is up by then).
cpu_share() {
    local server=$1
    shift
    "$@" "$build/vantelle" "--root=$root" /s >/dev/null 2>&1 &
    local pid=$!
    sleep 8
    local p0 s0 t0 p1 s1 t1
    p0=$(cpu_ticks "$pid") s0=$(cpu_ticks "$server") t0=$(date +%s.%N)
    sleep "$hold_seconds"
    p1=$(cpu_ticks "$pid") s1=$(cpu_ticks "$server") t1=$(date +%s.%N)
    stop "$pid"
    awk -v p="$((p1 - p0))" -v x="$((s1 - s0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
        'BEGIN {s = t1 - t0; printf "%.1f (%.1f)\n", 100 * p / hz / s, 100 * x / hz / s}'
}

logo_box=(781 490 357 100)
photo_box=(500 500 120 80)
sway_logo=$(first_pixel_sway "${logo_box[@]}")
sway_photo=$(first_pixel_sway "${photo_box[@]}")
x_logo=$(first_pixel_x "${logo_box[@]}")
x_photo=$(first_pixel_x "${photo_box[@]}")
sway_hold=$(cpu_share "$sway_pid" "${wayland[@]}")
x_hold=$(cpu_share "$xvfb" "${x11[@]}")

row() { printf '%-48s %16s %16s\n' "$@"; }
row "1920 x 1080, 12 MP photo" "headless sway" "Xvfb"
row "first logo pixel, ms" "$sway_logo" "$x_logo"
row "first photo pixel, ms" "$sway_photo" "$x_photo"
row "CPU holding a photo, % of a core (server)" "$sway_hold" "$x_hold"
