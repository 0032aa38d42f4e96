#!/usr/bin/env bash
# The install as a user meets it: `cmake --install` into a scratch prefix,
# then the installed tessary started from an unrelated folder with no options
# under Xvfb (the dialog confirmed, the show ended by Escape, status 0) and
# the installed capture tool writing a frame from there too; then the Debian
# package built by CPack, read back with dpkg-deb.
#   install_under_xvfb.sh BUILD_DIR
set -u
build=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1
export SUPPORT="$here/../support"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
for f in bin/tessary bin/tessary-capture bin/tessary-assetgen share/tessary/data/music.mp3 \
         share/tessary/data/postprocess_PS.hlsl share/tessary/data/jupiter.c4e share/applications/tessary.desktop \
         share/icons/hicolor/256x256/apps/tessary.png share/man/man6/tessary.6; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
grep -qx "Exec=tessary" "$prefix/share/applications/tessary.desktop" || { echo "the menu entry runs something else" >&2; exit 1; }
grep -qx "Icon=tessary" "$prefix/share/applications/tessary.desktop" || { echo "the menu entry names another icon" >&2; exit 1; }
# Only the build's files: no test scratch folders in the installed data.
[ -z "$(find "$prefix/share/tessary/data" -mindepth 1 -type d)" ] || { echo "folders in the installed data" >&2; exit 1; }

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$1" 2>"$2/stderr.log" & pid=$!
  source "$SUPPORT/xvfb_dialog.sh"
  confirm_setup_dialog $pid || { kill -9 $pid 2>/dev/null; wait $pid; exit 90; }
  win=$(wait_show_window $pid)
  if [ -z "$win" ]; then echo "no show window appeared" >&2; kill -9 $pid 2>/dev/null; wait $pid; exit 90; fi
  sleep 2
  xdotool key --window "$win" Escape
  for i in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "the installed tessary did not stop" >&2; kill -9 $pid; exit 91; fi
  wait $pid
' _ "$prefix/bin/tessary" "$work"
status=$?
cat "$work/stderr.log" >&2
[ $status -eq 0 ] || { echo "the installed tessary ended with status $status" >&2; exit 1; }

# The installed capture tool, from the same unrelated folder, finds the
# installed data too; headless, no display needed.
unset TESSARY_DATA
"$prefix/bin/tessary-capture" --width 64 --height 36 --at 1000 --out "$work/frames" >"$work/capture.log" 2>&1 ||
  { cat "$work/capture.log" >&2; echo "the installed capture tool failed" >&2; exit 1; }
[ -s "$work/frames/at_001000.png" ] || { echo "the installed capture tool wrote no frame" >&2; exit 1; }
[ ! -e "$work/elsewhere/data" ] || { echo "a data folder appeared in the current folder" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/package/tessary_*.deb)
dpkg-deb --info "$deb" | tee "$work/info.txt"
grep -q "Package: tessary" "$work/info.txt" && grep -q "Depends: .*libsdl2" "$work/info.txt" || { echo "package metadata incomplete" >&2; exit 1; }
dpkg-deb --contents "$deb" >"$work/contents.txt"
for f in ./usr/bin/tessary ./usr/share/tessary/data/music.mp3 ./usr/share/applications/tessary.desktop \
         ./usr/share/icons/hicolor/256x256/apps/tessary.png ./usr/share/man/man6/tessary.6; do
  grep -q " $f\$" "$work/contents.txt" || { echo "not in the package: $f" >&2; exit 1; }
done
echo "installed, started from elsewhere, packaged"
