#!/usr/bin/env bash
# Renders the icons of icons/*.mvg (drawn on a 48 x 48 grid) into the PNG and ICO files that
# the program carries, and into the SVG of the scalable ones. A development-time step: the
# outputs are committed, so a build needs no image tools. Needs ImageMagick and Python.
set -euo pipefail
cd "$(dirname "$0")/icons"

render() { # source size output
  local s
  s=$(awk "BEGIN{print $2/48}")
  convert -size "$2x$2" xc:none -draw "scale $s,$s $(grep -v '^#' "$1.mvg")" \
    -define png:color-type=6 "$3"
}

for icon in evidenta rapoarte utilitare admin admin_open iesire; do
  render "$icon" 48 "$icon.png"
done
render program 96 program.png

# The desktop's icons of the program and of backup files, as the hicolor theme lays them out
# (the package installs this tree as it stands).
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x$size/apps" "hicolor/${size}x$size/mimetypes"
  render program "$size" "hicolor/${size}x$size/apps/vemora.png"
  render backup "$size" "hicolor/${size}x$size/mimetypes/application-x-vemora-backup.png"
done
mkdir -p hicolor/scalable/apps hicolor/scalable/mimetypes
./mvg-to-svg.py program.mvg > hicolor/scalable/apps/vemora.svg
./mvg-to-svg.py backup.mvg > hicolor/scalable/mimetypes/application-x-vemora-backup.svg

# The backup-file icon, with the sizes a file manager asks for.
render backup 16 /tmp/vemora-ico16.png
render backup 32 /tmp/vemora-ico32.png
render backup 48 /tmp/vemora-ico48.png
convert /tmp/vemora-ico16.png /tmp/vemora-ico32.png /tmp/vemora-ico48.png ico1.ico
rm -f /tmp/vemora-ico16.png /tmp/vemora-ico32.png /tmp/vemora-ico48.png
