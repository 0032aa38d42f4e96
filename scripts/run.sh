#!/usr/bin/env bash
# Installs what the demo needs, builds it and starts it; options are passed on
# (./scripts/run.sh --windowed --width 1280 --height 720).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run
./scripts/build.sh demo
exec ./build/demo/app/tessary "$@"
