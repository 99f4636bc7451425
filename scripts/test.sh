#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks and fuzz targets included) and runs
# every test with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -f "$root/fuzz/CMakeLists.txt" ]; then
  fuzz_build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
  CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$fuzz_build" -G Ninja >/dev/null
  cmake --build "$fuzz_build" -j "$(nproc)"
  # A short smoke run of every fuzz target; long runs are made by hand (see README).
  (cd "$fuzz_build" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
