#!/usr/bin/env bash
# Configure and build one flavour: `release` (default), `asan`, or `demo`
# (the program, the tools and the content only: what scripts/run.sh needs,
# without the test and benchmark libraries).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
# TESSARY_JOBS caps the parallelism on a shared machine.
jobs=${TESSARY_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
# Every test folder, whatever a narrower configure left in the cache.
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TEST_DIRS=) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_TEST_DIRS=) ;;
  demo) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TESTS=OFF -DTESSARY_BENCH=OFF) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release, asan or demo)" >&2; exit 2 ;;
esac
cmake -S . -B "build/$flavour" "${args[@]}" >/dev/null
cmake --build "build/$flavour" -j "$jobs"
