#!/usr/bin/env bash
# Installs, only when missing, the Debian packages the build, the tests and the
# real-display check need; `setup.sh run` only those that building and running
# the program need. Safe to run again: it does nothing once all are there.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libx11-dev libxss-dev libxres-dev libxinerama-dev libxrandr-dev libcrypt-dev
  libsystemd-dev libwayland-dev wayland-protocols libxkbcommon-dev libxext-dev libxfixes-dev
)

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev libjpeg-turbo-progs
  libx11-dev libxss-dev libxres-dev libxinerama-dev libxrandr-dev libcrypt-dev
  xvfb xserver-xephyr xdotool imagemagick x11-utils x11-xserver-utils
  feh xss-lock openbox libglib2.0-bin gsettings-desktop-schemas
  libsystemd-dev dbus python3-dbusmock
  libwayland-dev wayland-protocols libxkbcommon-dev sway grim wtype foot
  libxext-dev libxfixes-dev libxcomposite-dev libxtst-dev xcompmgr xwallpaper
  clang-tidy dpkg-dev fakeroot lintian appstream desktop-file-utils
  mate-backgrounds
)

[ "${1:-}" = run ] && packages=("${run_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
