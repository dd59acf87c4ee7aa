#!/usr/bin/env bash
# Builds the Debian package build/vemora_VERSION_amd64.deb from build/ (built first), with the
# programs stripped and its dependencies found from the libraries they link.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
scripts/build.sh
cd build
cpack --config CPackConfig.cmake
