#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
scripts/build.sh --tests
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
