#!/usr/bin/env bash
# Builds the saver and runs it on the sample pictures: full screen where there
# is a display, otherwise headless with a screenshot in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/vantelle /s
fi
mkdir -p out
build/vantelle --headless --screen=1024x768 --script=scripts/demo.script /s || [ $? -eq 124 ]
echo "no display: screenshots written to out/"
