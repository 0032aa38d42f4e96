#!/usr/bin/env bash
# Installs what is missing, builds and starts the demo (from the folder that holds data/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release
exec ./build/release/app/tessary
