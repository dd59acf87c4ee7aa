#!/usr/bin/env bash
# With BUILD_TESTING=OFF the three programs configure while no test framework can be found, so
# a machine without GoogleTest, Qt Test or Google Benchmark builds them.
#   programs_alone_test.sh SOURCE_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -S "$1" -B "$scratch" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
for program in vemora vemora-admin vemora-sql; do
  grep -q "^build bin/$program:" "$scratch/build.ninja" || { echo "FAIL: no $program" >&2; exit 1; }
done
echo "the programs configure without the test frameworks"
