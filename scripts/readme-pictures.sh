#!/usr/bin/env bash
# The README's pictures of the show: three frames drawn headless by the capture
# tool at 1280 x 720, kept as small JPEGs in docs/ (the PNGs stay in out/).
# Needs a release build (./scripts/build.sh release) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
capture=build/release/tools/capture/capture
[ -x "$capture" ] || { echo "readme-pictures.sh: build first: ./scripts/build.sh release" >&2; exit 1; }
"$capture" --width 1280 --height 720 --at 20000,75000,111000 --out out/readme
for t in 20000 75000 111000; do
  convert "out/readme/at_$(printf %06d "$t").png" -resize 640x360 -quality 82 "docs/show-$t.jpg"
done
ls -l docs/show-*.jpg
