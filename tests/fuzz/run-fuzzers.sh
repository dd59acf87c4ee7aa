#!/usr/bin/env bash
# Builds every fuzz_* target in a separate clang build and runs each one for a short while.
#   run-fuzzers.sh [FUZZ_BUILD_DIR] [SECONDS]
# The build folder defaults to build-fuzz at the top of the source tree. Seeds come from
# tests/fuzz/corpus/<target>/ when present; new inputs go to a scratch corpus in the build
# folder, never into the source tree. A crash leaves its input in the build folder and
# makes the script fail.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$src/build-fuzz}"
seconds="${2:-15}"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1"
if [ ! -f "$build/build.ninja" ]; then
  mkdir -p "$build"
  cmake -S "$src" -B "$build" -G Ninja -DVEMORA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
fi

# Executables named fuzz_*, not the helper targets CMake adds beside them.
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' |
  grep -Ev '_autogen(_timestamp_deps)?$' | sort -u || true)
if [ -z "$targets" ]; then
  echo "no fuzz targets" >&2
  exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

# Each target runs in its own process at the same time, so the whole run takes about SECONDS.
run_one() {
  local t="$1" exe corpus seeds=()
  exe=$(find "$build" -type f -name "$t" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then
    echo "$t: no executable built" >"$build/$t.log"
    return 1
  fi
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/crashes/$t"
  [ -d "$src/tests/fuzz/corpus/$t" ] && seeds=("$src/tests/fuzz/corpus/$t")
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$t/" "$corpus" "${seeds[@]}" >"$build/$t.log" 2>&1
}

declare -A pids
for t in $targets; do
  run_one "$t" &
  pids[$t]=$!
done
status=0
for t in $targets; do
  echo "== $t: ${seconds}s"
  if wait "${pids[$t]}"; then
    tail -n 2 "$build/$t.log"
  else
    tail -n 60 "$build/$t.log"
    status=1
  fi
done
exit $status
