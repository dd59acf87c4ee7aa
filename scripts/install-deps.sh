#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Does nothing when they are all present, so every ./run.sh and ./test.sh may call it.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  zlib1g-dev libsodium-dev libsqlite3-dev libgsf-1-dev
  libgtest-dev libbenchmark-dev libclang-rt-14-dev
  python3 python3-dbfread python3-dbf python3-xlrd python3-xlwt
  libreoffice-writer-nogui libreoffice-calc-nogui
  xvfb xauth fonts-dejavu-core pigz poppler-utils
  libxml2-dev libxml2-utils qtkeychain-qt6-dev pandoc
  lintian appstream desktop-file-utils dbus dbus-x11 gnome-keyring libsecret-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
