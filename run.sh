#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vemora on its local database.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec build/bin/vemora "$@"
