#!/usr/bin/env bash
# Builds the project into build/, configuring it first when it is new:
#   build.sh           the programs only when build/ is new; an existing build/ keeps its choice
#   build.sh --tests   with the tests and the benchmarks, turning them on in an existing build/
set -euo pipefail
cd "$(dirname "$0")/.."
testing=OFF
[ "${1:-}" = --tests ] && testing=ON
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DBUILD_TESTING=$testing
elif [ $testing = ON ] && ! grep -qx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt; then
  cmake -S . -B build -DBUILD_TESTING=ON
fi
cmake --build build --parallel "$(nproc)"
