#!/usr/bin/env bash
# Makes the Debian package vantelle_VERSION_ARCH.deb from this tree:
#   scripts/package.sh [--build DIR] [--output DIR] [--xz-level N]
# Without --build it configures and builds build-package/ (Release, at the
# optimisation and with the hardening flags dpkg-buildflags gives, no tests);
# with it, it packages that build as it is. The package is what
# `cmake --install --strip` puts under /usr, with Debian's copyright and
# changelog, and the run-time dependencies dpkg-shlibdeps finds for the
# executable. It is written to the output folder (default: here), compressed
# with xz at dpkg-deb's level or at --xz-level N (0-9; tests take 0, which
# packs the same files many times faster).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=
output=$PWD
xz_level=
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --output) output=$(cd "$2" && pwd); shift 2 ;;
        --xz-level)
            [[ ${2-} =~ ^[0-9]$ ]] || { echo "package.sh: --xz-level takes 0 to 9, not '${2-}'" >&2; exit 2; }
            xz_level=$2; shift 2 ;;
        *) echo "usage: package.sh [--build DIR] [--output DIR] [--xz-level N]" >&2; exit 2 ;;
    esac
done

if [ -z "$build" ]; then
    bash "$source_dir/scripts/setup.sh" run
    build=$source_dir/build-package
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVANTELLE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
        -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
        "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
fi

work=$(mktemp -d)
manifest=$build/install_manifest.txt
# Installing writes the build's manifest; one of a real installation, which
# its uninstall goes by, is put back.
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest"
restore_manifest() {
    if [ -e "$work/manifest" ]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
}
trap 'restore_manifest; rm -rf "$work"' EXIT

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
restore_manifest
# As Debian's own packaging strips: the compiler's notes go too.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/vantelle"

docs=$root/usr/share/doc/vantelle
mkdir -p "$docs"
cp "$source_dir/install/debian/copyright" "$docs/copyright"
gzip -9n -c "$source_dir/install/debian/changelog" >"$docs/changelog.gz"

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/vantelle"

# dpkg-shlibdeps reads the package's name from a debian/control of its own.
mkdir -p "$work/shlibs/debian"
printf 'Source: vantelle\n\nPackage: vantelle\nArchitecture: any\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/vantelle" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
architecture=$(dpkg --print-architecture)
mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
    -e "s/@INSTALLED_SIZE@/$(du -sk "$root/usr" | cut -f1)/" -e "s/@DEPENDS@/$depends/" \
    "$source_dir/install/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

package=$output/vantelle_${version}_${architecture}.deb
dpkg-deb --root-owner-group -Zxz ${xz_level:+-z"$xz_level"} --build "$root" "$package" >/dev/null
echo "$package"
