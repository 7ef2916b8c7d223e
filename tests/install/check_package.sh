#!/usr/bin/env bash
# Packages the build, checks what the package holds and says of itself,
# installs it into a throwaway root with dpkg, runs it there, removes it
# again and runs lintian on it.
#   check_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package check: $*" >&2
    exit 1
}

# The lowest xz level packs the same files as the release's, many times faster.
package=$(bash "$source_dir/scripts/package.sh" --build "$build" --output "$work" --xz-level 0)
[ "$(basename "$package")" = "vantelle_0.1_$(dpkg --print-architecture).deb" ] ||
    fail "the package is named $(basename "$package")"

# lintian, the slowest check, reads the package while the others run.
lintian --tag-display-limit 0 "$package" >"$work/lintian.log" 2>/dev/null &
lintian_pid=$!
trap 'kill "$lintian_pid" 2>/dev/null || true; wait "$lintian_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

contents=$(dpkg-deb --contents "$package" | awk '{print $6}' | sed 's|^\./|/|')
expected=(/usr/bin/vantelle /usr/share/man/man1/vantelle.1.gz
    /usr/share/bash-completion/completions/vantelle /usr/share/vantelle/vantelle.hlp
    /usr/share/applications/vantelle.desktop /usr/share/metainfo/org.vantelle.Vantelle.metainfo.xml
    /usr/share/doc/vantelle/copyright /usr/share/doc/vantelle/changelog.gz
    /usr/share/vantelle/samples/sunset.bmp /usr/share/vantelle/samples/harbour.jpg)
for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/vantelle.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done

depends=$(dpkg-deb --field "$package" Depends)
for library in libsdl2-2.0-0 libjpeg62-turbo libpng16-16 libfreetype6 libcrypt1 fonts-dejavu-core; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
! grep -qE -- '-dev\b|gcc |g\+\+|cmake|googletest|lintian' <<<"$depends" ||
    fail "Depends names a build or test tool: $depends"

# dpkg with a database of its own; the libraries are the host's.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$package" \
    >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
"$root/usr/bin/vantelle" --version | grep -qi vantelle || fail "the installed program does not run"
for size in 16 256; do
    header=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantelle.png" | tr -d ' \n')
    [ "$header" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}x${size} icon is $header"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vantelle.Vantelle.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml)"
desktop-file-validate "$root/usr/share/applications/vantelle.desktop" || fail "the desktop entry is not valid"
warnings=$(man --warnings -l "$root/usr/share/man/man1/vantelle.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"

dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -r vantelle \
    >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "removing the package leaves $left"

wait "$lintian_pid" || true
report=$(cat "$work/lintian.log")
[ -n "$report" ] && echo "$report"
! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
echo "package check: $(basename "$package") is whole, installs, runs, removes and has no lintian error"
