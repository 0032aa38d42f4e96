#!/usr/bin/env bash
# Installs what is missing, builds both flavours and runs every test in each.
# The sanitizer options and the leak suppressions come with the presets
# (CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh all
# TESSARY_JOBS caps the parallelism on a shared machine.
jobs=${TESSARY_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
for flavour in release asan; do
  ./scripts/build.sh "$flavour"
  ctest --preset "$flavour" -j "$jobs"
done
