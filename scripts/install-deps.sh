#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs needs:
#   install-deps.sh            the programs (what ./run.sh needs)
#   install-deps.sh --package  and what makes the Debian package (scripts/package.sh)
#   install-deps.sh --tests    and the tests' toolchain and peers, the benchmarks' and the
#                              package's (./test.sh)
# A build/ configured with its tests counts as --tests, since building it needs them. Does
# nothing when everything is present, so every script may call it.
set -euo pipefail
cd "$(dirname "$0")/.."

programs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  zlib1g-dev libsodium-dev libgsf-1-dev libxml2-dev qtkeychain-qt6-dev
)
package=(dpkg-dev)
tests=(
  clang clang-format libgtest-dev libbenchmark-dev libclang-rt-14-dev libsqlite3-dev
  python3 python3-dbfread python3-dbf python3-xlrd python3-xlwt
  libreoffice-writer-nogui libreoffice-calc-nogui
  xvfb xauth fonts-dejavu-core pigz poppler-utils
  libxml2-utils pandoc
  lintian appstream desktop-file-utils dbus dbus-x11 gnome-keyring libsecret-tools shared-mime-info libglib2.0-bin
)

case "${1:-}" in
  "") packages=("${programs[@]}") ;;
  --package) packages=("${programs[@]}" "${package[@]}") ;;
  --tests) packages=("${programs[@]}" "${package[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [--package | --tests]" >&2; exit 2 ;;
esac
if grep -qx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
  packages=("${programs[@]}" "${package[@]}" "${tests[@]}")
fi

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
