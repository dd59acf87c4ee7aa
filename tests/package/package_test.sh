#!/usr/bin/env bash
# The Debian package as a user gets it: built from the build tree, clean under lintian, and
# unpacked into a scratch root whose programs run there, against a scratch home.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'kill "${program:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$scratch/out/vemora_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
lintian --fail-on error "$deb" || fail "lintian reports errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
for program in vemora vemora-admin vemora-sql; do
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version"
done
# Outputs are read whole before they are searched: grep -q leaving early would end the writer
# with SIGPIPE, which pipefail takes for a failure.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/vemora" --help)
grep -q '^usage: vemora' <<<"$help" || fail "vemora --help"

"$bin/vemora-admin" init "$scratch/db" >/dev/null
[ "$("$bin/vemora-sql" -e "SELECT IDUNIT FROM \"$scratch/db/Unitati.DBF\"")" = IDUNIT ] ||
  fail "the installed tools do not read the database they made"

desktop-file-validate "$root/usr/share/applications/vemora.desktop" || fail "desktop entry"
metainfo=$root/usr/share/metainfo/ro.vemora.vemora.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release"

# What the desktop makes of the installed files once the triggers of its packages have run: a
# backup file, in any letter case, is the program's to open.
share=$root/usr/share
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
printf '\1\0\0\0' >"$scratch/COPIE.SLR"
cp "$scratch/COPIE.SLR" "$scratch/copie.slr"
desktop() { env -i PATH="$bin:/usr/bin:/bin" HOME="$scratch/desktop" XDG_DATA_DIRS="$share:/usr/share" "$@"; }
for file in COPIE.SLR copie.slr; do
  type=$(desktop gio info -a standard::content-type "$scratch/$file")
  grep -q 'content-type: application/x-vemora-backup$' <<<"$type" || fail "$file is not a backup file"
done
opener=$(desktop gio mime application/x-vemora-backup)
grep -q 'Default application.*: vemora.desktop$' <<<"$opener" ||
  fail "backup files do not open with the program"

# A home where a build tree registered itself before it was deleted: the installed program
# removes that entry and writes none of its own.
home=$scratch/home
applications=$home/.local/share/applications
mkdir -p "$applications" "$home/run"
chmod 700 "$home/run"
sed 's|^Exec=.*|Exec=/nonexistent/build/bin/vemora %f|' \
  "$root/usr/share/applications/vemora.desktop" >"$applications/vemora.desktop"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
  "$bin/vemora" >"$scratch/vemora.log" 2>&1 &
program=$!
# The start ends by writing the version into the database's settings (lines end in CR LF).
started() {
  { tr -d '\r' <"$home/.local/share/Vemora/Data/Vemora.set"; } 2>/dev/null | grep -qx "VER=$version"
}
for _ in $(seq 600); do
  started && break
  kill -0 "$program" 2>/dev/null || { cat "$scratch/vemora.log"; fail "vemora ended at start"; }
  sleep 0.1
done
started || fail "vemora did not finish starting"
kill "$program"
wait "$program" || true
program=
leftover=$(find "$home/.local/share" \( -name '*.desktop' -o -path '*/mime/*' -o -path '*/icons/*' \))
[ -z "$leftover" ] || fail "the installed program left desktop files in the home: $leftover"
echo "package $deb: built, clean, installed programs run"
