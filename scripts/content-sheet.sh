#!/usr/bin/env bash
# A before/after sheet of the show's content: the same frames drawn headless
# by the capture tool from two checkouts (each with its own release build and
# the content it generated), set side by side with their times, one row a frame.
#   scripts/content-sheet.sh BEFORE_CHECKOUT AFTER_CHECKOUT OUT_DIR [T1,T2,...]
# OUT_DIR gets before/, after/ (the PNGs) and sheet.jpg; keep it outside the
# source tree. Needs ImageMagick.
set -euo pipefail
[ $# -ge 3 ] || { sed -n 2,7p "$0" >&2; exit 2; }
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
out=$3
times=${4:-3000,6000,7500,9450,46500,50500,110500,119500,126500,128500,131000}
size=${CONTENT_SHEET_SIZE:-640x360}
for side in before after; do
  checkout=$before
  [ "$side" = after ] && checkout=$after
  capture=$checkout/build/release/tools/capture/capture
  [ -x "$capture" ] || { echo "content-sheet.sh: no release build in $checkout" >&2; exit 1; }
  mkdir -p "$out/$side"
  (cd "$checkout" && "$capture" --width "${size%x*}" --height "${size#*x}" --fps 30 --at "$times" --out "$out/$side")
done
rows=()
for t in ${times//,/ }; do
  name=at_$(printf %06d "$t").png
  montage "$out/before/$name" "$out/after/$name" -tile 2x1 -geometry +4+0 -background black "$out/row_$t.png"
  convert "$out/row_$t.png" -gravity northwest -fill white -pointsize 18 -annotate +8+6 "$t ms  before | after" "$out/row_$t.png"
  rows+=("$out/row_$t.png")
done
convert "${rows[@]}" -append -quality 85 "$out/sheet.jpg"
rm -f "${rows[@]}"
echo "$out/sheet.jpg"
