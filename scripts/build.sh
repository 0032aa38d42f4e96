#!/usr/bin/env bash
# Configure and build one flavour of CMakePresets.json into build/<flavour>:
# `release` (default), `asan`, or `demo` (the program, the tools and the
# content only: what scripts/run.sh needs, without the test and benchmark
# libraries). The content is generated into build/<flavour>/data.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release|asan|demo) ;;
  *) echo "build.sh: unknown flavour '$flavour' (release, asan or demo)" >&2; exit 2 ;;
esac
# TESSARY_JOBS caps the parallelism on a shared machine.
jobs=${TESSARY_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
cmake --preset "$flavour" >/dev/null
cmake --build --preset "$flavour" -j "$jobs"
