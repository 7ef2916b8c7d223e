#!/usr/bin/env bash
# Fails on any include that crosses a layer's boundary, naming the file and
# the include. The program sees platform/win.h and the standard library; the
# platform sees only itself; a backend sees the backends, platform/backend.h
# and the host interface platform/host.h; only the backends named below
# include the display libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

program="shell settings engine images calendar config resources"
status=0

refuse() {
  echo "$1: includes $2 ($3)"
  status=1
}

# Every quoted and angled include of the files below a folder, as
# "file:include" lines.
includes_of() {
  grep -rHo --include='*.cpp' --include='*.h' -E '^#include [<"][^>"]+[>"]' "$@" |
    sed -E 's/:#include /:/'
}

while IFS=: read -r file include; do
  name=${include:1:-1}
  case $include in
    \"*)
      case $name in
        */*)
          folder=${name%%/*}
          [ "$name" = platform/win.h ] && continue
          [[ " $program " == *" $folder "* ]] && continue
          refuse "$file" "$include" "the program sees platform/win.h only"
          ;;
      esac
      ;;
    \<*)
      case $name in
        */*) refuse "$file" "$include" "the program uses the standard library only" ;;
        crypt.h) [ "$file" = shell/password_hash.cpp ] || refuse "$file" "$include" "only the password hash uses libcrypt" ;;
      esac
      ;;
  esac
done < <(includes_of $program)

while IFS=: read -r file include; do
  name=${include:1:-1}
  case $name in
    */*) [ "${name%%/*}" = platform ] || refuse "$file" "$include" "the platform sees nothing above it" ;;
  esac
done < <(includes_of platform | grep ':"')

while IFS=: read -r file include; do
  name=${include:1:-1}
  case $include in
    \"*)
      case $name in
        backends/* | platform/backend.h | platform/types.h | platform/host.h | platform/virtual_keys.h | \
          platform/us_keyboard.h) ;;
        # main() joins the program's entry point to the host.
        shell/entry_point.h | resources/program_resources.h) [ "$file" = backends/host/main.cpp ] ||
          refuse "$file" "$include" "only main() sees the program's entry point" ;;
        */*) refuse "$file" "$include" "a backend sees platform/backend.h and platform/host.h only" ;;
      esac
      ;;
    \<SDL*)
      [[ $file == backends/sdl/* ]] || refuse "$file" "$include" "only backends/sdl includes SDL"
      ;;
  esac
done < <(includes_of backends)

[ $status -eq 0 ] && echo "check_layers: every include keeps to its layer"
exit $status
