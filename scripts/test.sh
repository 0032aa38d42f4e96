#!/usr/bin/env bash
# Installs what is missing, builds both flavours and runs every test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh all
# TESSARY_JOBS caps the parallelism on a shared machine.
jobs=${TESSARY_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
# Sanitizer settings for every test; leaks inside system libraries are
# suppressed by name in tests/sanitizer/lsan.supp. The leak checker misreads
# the GL driver's dynamic thread-local storage unless told not to intercept it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for flavour in release asan; do
  ./scripts/build.sh "$flavour"
  ctest --test-dir "build/$flavour" -j "$jobs" --output-on-failure --timeout 900
done
