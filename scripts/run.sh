#!/usr/bin/env bash
# Builds the saver (only it and the sample maker, no tests) and runs it on the
# pictures of its default image directory, C:\VANTELLE, filled with sample
# pictures the first time: full screen where there is a display, otherwise
# headless with screenshots in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELLE_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target vantelle make_samples

# Drive C: is this folder unless the host says otherwise.
pictures="${XDG_DATA_HOME:-$HOME/.local/share}/vantelle/c/vantelle"
if [ ! -e "$pictures" ]; then
  build/tools/make_samples "$pictures"
  echo "sample pictures written to $pictures"
fi

# On a Wayland session the saver runs on the compositor natively.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/vantelle /s
fi
mkdir -p out
build/vantelle --headless --screen=1024x768 --script=scripts/demo.script /s
echo "no display: screenshots written to $(pwd)/out/"
ls out/
