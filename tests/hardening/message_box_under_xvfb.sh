#!/usr/bin/env bash
# End to end under Xvfb without a window manager, where nobody but the program
# raises or focuses a window: a scene file cut short makes the start-up fail
# while the show's window is up. Its message box must be above that window in
# the stacking order, hold the keyboard focus, and end the program (status 1)
# on Enter typed at the keyboard.
#   message_box_under_xvfb.sh TESSARY DATA_DIR fullscreen|windowed
set -u
tessary=$1 data=$2 mode=$3
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb for GTK
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
cp -r "$data" "$work/data"
head -c 40 "$data/alien.c4e" >"$work/data/alien.c4e"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  tessary=$1 mode=$2 work=$3
  "$tessary" --no-dialog --$mode --width 1280 --height 720 --data "$work/data" 2>"$work/stderr.log" & pid=$!
  box=""
  for i in $(seq 1 1200); do
    box=$(xdotool search --onlyvisible --name "^alien\.c4e$" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$box" ]; then echo "no message box appeared" >&2; kill -9 $pid 2>/dev/null; wait $pid; exit 90; fi
  sleep 0.5
  show=$(xdotool search --onlyvisible --name "^Tessary$" 2>/dev/null | head -n 1)
  if [ -z "$show" ]; then echo "the show window is not on screen with the box" >&2; kill -9 $pid; exit 91; fi
  # The root window'\''s children as xwininfo lists them: top first.
  stack=$(xwininfo -root -children | awk '\''$1 ~ /^0x/ {print $1}'\'')
  place() { echo "$stack" | grep -nx "$(printf 0x%x "$1")" | cut -d: -f1; }
  below=$(place "$show") above=$(place "$box")
  if [ -z "$below" ] || [ -z "$above" ] || [ "$above" -ge "$below" ]; then
    echo "the box (at $above) is not above the show window (at $below) in the stacking order" >&2
    xwininfo -root -children >&2; kill -9 $pid; exit 92
  fi
  focus=$(xdotool getwindowfocus 2>/dev/null)
  if [ "$focus" != "$box" ]; then
    echo "the keyboard focus is on $focus, not on the box $box" >&2; kill -9 $pid; exit 93
  fi
  # Typed at the keyboard: it goes where the focus is.
  xdotool key Return
  for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "Enter did not close the box" >&2; kill -9 $pid; exit 94; fi
  wait $pid
  echo $? >"$work/status"
' _ "$tessary" "$mode" "$work"
status=$?
# xvfb-run has failures of its own (cleaning up its folder): the program's
# status is the one that counts once it ran to the end.
[ -s "$work/status" ] && status=$(cat "$work/status")
cat "$work/stderr.log" >&2 2>/dev/null
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr.log" 2>/dev/null; then
  echo "sanitizer report" >&2; exit 1
fi
if ! grep -q '^alien\.c4e: ' "$work/stderr.log"; then echo "the reason is not on standard error" >&2; exit 1; fi
# The failed start-up ends with status 1, once the box is closed.
[ $status -eq 1 ] && exit 0
echo "tessary ended with status $status, not 1" >&2
exit 1
