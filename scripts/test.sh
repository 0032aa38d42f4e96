#!/usr/bin/env bash
# Installs what is missing, builds both flavours and runs every test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
for flavour in release asan; do
  ./scripts/build.sh "$flavour"
  ctest --test-dir "build/$flavour" -j "$jobs" --output-on-failure --timeout 900
done
