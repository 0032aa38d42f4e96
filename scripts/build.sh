#!/usr/bin/env bash
# Configure and build one flavour: `release` (default) or `asan`.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
# TESSARY_JOBS caps the parallelism on a shared machine.
jobs=${TESSARY_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
# Every test folder, whatever a narrower configure left in the cache.
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TEST_DIRS=) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_TEST_DIRS=) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release or asan)" >&2; exit 2 ;;
esac
cmake -S . -B "build/$flavour" "${args[@]}" >/dev/null
cmake --build "build/$flavour" -j "$jobs"
