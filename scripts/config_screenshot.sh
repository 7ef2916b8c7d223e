#!/usr/bin/env bash
# Headless pictures of the configuration dialog, its lists filled from the
# sample pictures (also at 192 dpi), of its help and Credits, and of the saver showing them, as
# the README shows them:
# config_screenshot.sh [OUT_DIR] (default docs/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$out" "$root/c/windows" "$root/c/vantelle/bitmaps"
build/tools/make_samples "$root/c/vantelle" >/dev/null
# The bitmaps in a folder of their own, a collection with two of them selected.
mv "$root"/c/vantelle/*.bmp "$root/c/vantelle/bitmaps/"
cat >"$root/c/windows/vantelle.ini" <<'INI'
[ScreenSaver.Vantelle]
Image Display=1
Image Directory=c:\vantelle\bitmaps
Selection Directory=c:\vantelle\bitmaps
Number of Selections=2
Selection Number 1=hills.bmp
Selection Number 2=sunset.bmp
Number of Collections=2
Current Collection=1
Collection Number 1=Bitmaps, c:\vantelle\bitmaps
Collection Number 2=Samples, c:\vantelle
Time=1
INI
# The dialog with its preview; then F1's help over it; then Credits, three
# Shift+Tabs back from the collection list (Demonstration, Password
# Protected, Credits).
shots=$(realpath "$out")
cat >"$root/dialog.script" <<SCRIPT
wait 300
shot $shots/configuration.png
key f1
wait 300
shot $shots/help.png
key escape
wait 100
key shift+tab
key shift+tab
key shift+tab
key space
wait 300
shot $shots/credits.png
key escape
key escape
SCRIPT
build/vantelle --headless --root="$root" --script="$root/dialog.script" /c || [ $? -eq 1 ]
# The same dialog on a desktop of 192 dots per inch, on a screen twice as large.
printf 'wait 300\nshot %s\nkey escape\n' "$shots/configuration_192dpi.png" >"$root/large.script"
build/vantelle --headless --dpi=192 --screen=1280x960 --root="$root" --script="$root/large.script" \
  /c || [ $? -eq 1 ]
printf 'wait 5000\nshot %s\nkey escape\n' "$(realpath "$out")/saver.png" >"$root/saver.script"
build/vantelle --headless --screen=480x360 --root="$root" --clock=2026-12-20T16:30:00 \
  --script="$root/saver.script" /s
ls -l "$out"/configuration.png "$out"/configuration_192dpi.png "$out"/help.png "$out"/credits.png "$out"/saver.png
