#!/usr/bin/env bash
# tessary's command lines as a user meets them: each line with the exit status
# and a part of the message it must give. Cases that get past the data check
# end at the first thing that needs a display (none is given), which shows
# which data folder each rule found without playing the show.
#   command_lines.sh TESSARY
set -u
tessary=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY TESSARY_DATA

# A data folder that passes the check: every file the show cannot start
# without (their content is only read later).
complete() {
  mkdir -p "$1"
  for f in billboard_VS.hlsl billboard_PS.hlsl c4e_VS.hlsl c4e_PS.hlsl depth_VS.hlsl \
           depth_PS.hlsl instance_VS.hlsl instance_PS.hlsl line_VS.hlsl line_PS.hlsl postprocess_VS.hlsl \
           postprocess_PS.hlsl alien.c4e balls.c4e jupiter.c4e blob.c4e greeble.c4e mengerL1.c4o music.mp3; do
    : >"$1/$f"
  done
}
complete "$work/good"
complete "$work/partial" && rm "$work/partial/music.mp3"
mkdir -p "$work/nowhere-near" "$work/cwd-rule"
complete "$work/cwd-rule/data"
# The rules that look beside the program need copies of it.
mkdir -p "$work/beside" "$work/prefix/bin"
cp "$tessary" "$work/beside/tessary" && complete "$work/beside/data"
cp "$tessary" "$work/prefix/bin/tessary" && complete "$work/prefix/share/tessary/data"
# A copy away from any build tree finds nothing; one inside a build tree (a
# folder above it holds CMakeCache.txt) finds that tree's data/.
mkdir -p "$work/lone" "$work/tree/app"
cp "$tessary" "$work/lone/tessary"
: >"$work/tree/CMakeCache.txt"
cp "$tessary" "$work/tree/app/tessary" && complete "$work/tree/data"

failures=0
# check WHAT STATUS MESSAGE FOLDER [ENV=VALUE...] -- ARGS...
check() {
  local what=$1 status=$2 message=$3 folder=$4
  shift 4
  local envs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  local out="$work/out.txt" got
  (cd "$folder" && env "${envs[@]}" timeout 60 "$@" >"$out" 2>&1)
  got=$?
  if [ "$got" != "$status" ] || ! grep -qF -- "$message" "$out"; then
    echo "FAIL: $what: status $got (want $status), output:" >&2
    sed 's/^/    /' "$out" >&2
    echo "    (wanted: $message)" >&2
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

t=$tessary
nodisplay="cannot open the start-up dialog"
check "help" 0 "Usage: tessary [OPTION]..." "$work" -- "$t" --help
check "short help" 0 "--no-dialog" "$work" -- "$t" -h
check "version" 0 "tessary 1.0.0" "$work" -- "$t" --version
check "unknown option: usage, status 2" 2 "tessary: unknown option '--bogus'" "$work" -- "$t" --bogus
check "the usage follows the error" 2 "Usage: tessary" "$work" -- "$t" --bogus
check "stray argument" 2 "unexpected argument 'now'" "$work" -- "$t" now
check "width without height" 2 "--width and --height go together" "$work" -- "$t" --width 640
check "a size of 0" 2 "--width takes a whole number from 1 to 16384, not '0'" "$work" -- "$t" --width 0 --height 9
check "a missing value" 2 "--start needs a value" "$work" -- "$t" --start
check "start after the show" 2 "--start takes a whole number from 0 to 136000" "$work" -- "$t" --start 200000
check "audio offset too far" 2 "--audio-offset takes a whole number from -2000 to 2000" "$work" -- "$t" --audio-offset 9000
check "a switch with a value" 2 "--no-dialog takes no value" "$work" -- "$t" --no-dialog=1
# The data check comes first, before any window or dialog.
check "no data anywhere" 1 "no complete data folder found (data does not exist" "$work/nowhere-near" -- "$work/lone/tessary"
check "--data missing" 1 "the data folder $work/none (--data) does not exist" "$work" -- "$t" --data "$work/none"
check "--data incomplete" 1 "(--data) is incomplete: it lacks music.mp3" "$work" -- "$t" --data "$work/partial"
check "\$TESSARY_DATA incomplete" 1 "(\$TESSARY_DATA) is incomplete: it lacks music.mp3" "$work" \
  TESSARY_DATA="$work/partial" -- "$t"
check "an incomplete data/ is named" 1 "$work/partial" "$work" -- "$t" --data "$work/partial"
# Each rule finds its folder (then the missing display stops the run).
check "found by --data" 1 "$nodisplay" "$work" -- "$t" --data "$work/good"
check "found by \$TESSARY_DATA" 1 "$nodisplay" "$work" TESSARY_DATA="$work/good" -- "$t"
check "--data wins over \$TESSARY_DATA" 1 "(--data) is incomplete" "$work" TESSARY_DATA="$work/good" -- \
  "$t" --data "$work/partial"
check "found in the current folder" 1 "$nodisplay" "$work/cwd-rule" -- "$t"
check "found beside the program" 1 "$nodisplay" "$work/nowhere-near" -- "$work/beside/tessary"
check "found installed" 1 "$nodisplay" "$work/nowhere-near" -- "$work/prefix/bin/tessary"
check "found in the build tree" 1 "$nodisplay" "$work/nowhere-near" -- "$work/tree/app/tessary"
# Every option is taken (the run then stops at the missing display).
check "all options" 1 "cannot open a window:" "$work" -- "$t" --data "$work/good" --no-dialog --windowed \
  --width 640 --height 360 --no-vsync --audio-offset 40 --start 1000
check "fullscreen and v-sync" 1 "$nodisplay" "$work" -- "$t" --data "$work/good" --fullscreen --vsync \
  --width 1280 --height 720
# No display: one message in words, status 1.
check "no display for the dialog" 1 "no display could be reached" "$work" -- "$t" --data "$work/good"
check "no display for the window" 1 "cannot open a window: cannot reach the display (neither DISPLAY nor WAYLAND_DISPLAY is set)" \
  "$work" -- "$t" --data "$work/good" --no-dialog
check "a video driver that cannot start" 1 "cannot open a window: cannot reach the wayland display" "$work" \
  SDL_VIDEODRIVER=wayland XDG_RUNTIME_DIR="$work" -- "$t" --data "$work/good" --no-dialog --windowed

if [ "$failures" -ne 0 ]; then
  echo "$failures command line(s) misbehaved" >&2
  exit 1
fi
