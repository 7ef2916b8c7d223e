#!/usr/bin/env bash
# Headless screenshots of the program's dialogs: dialog_screenshots.sh [OUT_DIR]
# (default out/dialogs), one PNG per dialog template.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out/dialogs}
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p "$out"
build/tests/platform/user/dialog_screenshots "$out"
