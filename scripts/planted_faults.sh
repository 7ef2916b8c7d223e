#!/usr/bin/env bash
# Plants faults that tests are meant to catch, one at a time: each is put in,
# the affected test binary built, the tests that should catch it run, and the
# source put back. Reports each fault as caught or missed; exits 1 if any was
# missed or could not be planted. Uses the normal build (scripts/test.sh
# makes it), which it leaves as it found it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -d "$build" ] || { echo "planted_faults: no $build; run scripts/test.sh or build.sh first" >&2; exit 2; }

export VANTELLE_BINARY="$(pwd)/$build/vantelle"
missed=0
saved=""
restore() {
  if [ -n "$saved" ]; then
    cp "$saved" "$file"
    rm -f "$saved"
    saved=""
  fi
}
trap restore EXIT

# plant NAME FILE FROM TO TARGET TEST_BINARY GTEST_FILTER
# FROM is a line of FILE (or a few, where one is not unique), TO what
# replaces it (fixed strings).
plant() {
  local name=$1 from=$3 to=$4 target=$5 binary=$6 filter=$7
  file=$2
  saved=$(mktemp)
  cp "$file" "$saved"
  if ! FROM=$from TO=$to python3 - "$file" <<'EOF'
import os, sys
path = sys.argv[1]
text = open(path).read()
old, new = os.environ["FROM"], os.environ["TO"]
if text.count(old) != 1:
    sys.exit(1)
open(path, "w").write(text.replace(old, new))
EOF
  then
    echo "NOT PLANTED  $name (the line is not in $file once)"
    missed=1
    restore
    return
  fi
  local result=missed
  if cmake --build "$build" --target "$target" >/dev/null 2>&1; then
    if ! "$build/$binary" --gtest_filter="$filter" >/dev/null 2>&1; then
      result=caught
    fi
  else
    result="missed (did not build)"
  fi
  restore
  [ "$result" = caught ] || missed=1
  printf '%-8s %s\n' "$result" "$name"
}

plant "timers: the due check compares clock values directly (the 49.7-day freeze)" \
  platform/user/messages/timers.cpp \
  "    return platform::msFromTo(ms, now) >= 0;" \
  "    return now >= ms;" \
  platform_user_tests tests/platform/user/platform_user_tests "*Timer*"

plant "file stamps: no settle window after a change" \
  platform/kernel/file_stamp.cpp \
  "    return wholeSeconds ? timespec{2, 0} : timespec{0, 100'000'000};" \
  "    return wholeSeconds ? timespec{0, 0} : timespec{0, 0};" \
  kernel_tests tests/platform/kernel/kernel_tests "FileStamp*:DriveView*:Profile*"

plant "sequencer: a pass that showed nothing does not read the folder again" \
  engine/slide_sequencer.cpp \
  "        wrapList(showedNothing);" \
  "        wrapList(false);" \
  engine_tests tests/engine/engine_tests "SlideSequencer*"

plant "edit control: the wipe clears no bytes" \
  platform/user/controls/edit_control.cpp \
  "    explicit_bzero(text.data(), text.size());" \
  "    (void)text;" \
  edit_wipe_tests tests/platform/user/edit_wipe_tests "*"

plant "edit control: a grown text frees its old copy unwiped" \
  platform/user/controls/edit_control.cpp \
  "    changed = state->text;" \
  "    changed = std::string(state->text);" \
  edit_wipe_tests tests/platform/user/edit_wipe_tests "*"

plant "sdl backend: a key held since before the window showed ends the saver" \
  backends/sdl/sdl_backend.cpp \
  "            if (keyPresses_.pressed(event.key))" \
  "            if (keyPresses_.pressed(event.key) || true)" \
  vantelle tests/e2e/e2e_tests "DesktopSaverOnX.AKeyHeld*"

plant "x11 grab: FocusOut of the cover reaches SDL" \
  backends/sdl/x11_grab.cpp \
  $'                filter.takenAway = true;\n            return False;' \
  $'                filter.takenAway = true;\n            return True;' \
  backends_tests tests/backends/backends_tests "SdlBackendOnX.AnotherClientTakingTheFocus*"

plant "sdl backend: a start tried again loses the hints set before it" \
  backends/sdl/sdl_backend.cpp \
  '            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);' \
  '            SDL_Quit();' \
  backends_tests tests/backends/backends_tests "SdlBackendStart.*"

# Whatever was planted last is out again: rebuild what the faults touched.
cmake --build "$build" >/dev/null
exit $missed
