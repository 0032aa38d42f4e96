#!/usr/bin/env bash
# End to end: tessary --no-dialog --windowed at 640 x 360 on one software
# rendering thread, so that a frame takes long, ended while the show plays:
#   quit_under_xvfb.sh TESSARY SEND_WM_DELETE DESTROY_WINDOW escape|close|sigint|sigterm|destroy|sigint-twice
# escape, close, sigint and sigterm must end it with status 0 within the
# limit (0.5 s, QUIT_LIMIT_MS to change it); a window destroyed from outside
# must end it with a non-zero status and our one line saying so. sigint-twice: during the loading, which
# a first Ctrl-C only ends once it is done, a second one ends it at once
# (status 130). QUIT_SIZE=1920x1080 runs the same at that size by hand (the
# screen grows to fit); the suite keeps the small size, whose frames are slow
# enough on one rendering thread and whose timing a loaded machine disturbs
# least.
set -u
tessary=$1 sender=$2 destroyer=$3 how=$4
limit_ms=${QUIT_LIMIT_MS:-500}
size=${QUIT_SIZE:-640x360}
width=${size%x*} height=${size#*x}
screen="$(( width > 1280 ? width : 1280 ))x$(( height > 720 ? height : 720 ))x24"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
export LP_NUM_THREADS=1
# The disk driver writes the sound to a file: silence from the moment the
# device opens, music once the show runs.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw

xvfb-run -a -s "-screen 0 $screen" bash -c '
  tessary=$1 sender=$2 destroyer=$3 how=$4 work=$5 limit=$6 width=$7 height=$8
  "$tessary" --no-dialog --windowed --width $width --height $height 2>"$work/stderr.log" & pid=$!
  if [ "$how" = sigint-twice ]; then
    for i in $(seq 1 600); do
      [ -n "$(xdotool search --onlyvisible --name "^Tessary$" 2>/dev/null)" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    kill -INT $pid; sleep 0.2
    start=$(date +%s%N)
    kill -INT $pid
    for i in $(seq 1 3000); do kill -0 $pid 2>/dev/null || break; sleep 0.01; done
    wait $pid; status=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    echo "$how: status $status after $took ms"
    [ $status -eq 130 ] || { echo "a forced quit gave status $status, not 130" >&2; exit 92; }
    [ $took -le $limit ] || { echo "the second Ctrl-C took $took ms" >&2; exit 93; }
    exit 0
  fi
  # The show runs once the sound file holds more than silence.
  started=""
  for i in $(seq 1 1200); do
    kill -0 $pid 2>/dev/null || break
    if [ -s "$work/sound.raw" ] && [ "$(tail -c 8192 "$work/sound.raw" | tr -d "\000" | head -c 1 | wc -c)" -gt 0 ]; then
      started=yes; break
    fi
    sleep 0.1
  done
  if [ -z "$started" ]; then echo "the show never started" >&2; kill -9 $pid 2>/dev/null; wait $pid; exit 90; fi
  win=$(xdotool search --onlyvisible --name "^Tessary$" 2>/dev/null | head -n 1)
  if [ -z "$win" ]; then echo "no Tessary window" >&2; kill -9 $pid; wait $pid; exit 90; fi
  # Into the middle of a frame.
  sleep 1.3
  # Timed from the moment the request is sent (the sending tool has done its
  # part), to the process gone.
  case $how in
    escape) xdotool key --window "$win" Escape ;;
    close) "$sender" "$win" ;;
    sigint) kill -INT $pid ;;
    sigterm) kill -TERM $pid ;;
    destroy) "$destroyer" "$win" ;;
  esac
  start=$(date +%s%N)
  for i in $(seq 1 3000); do kill -0 $pid 2>/dev/null || break; sleep 0.01; done
  if kill -0 $pid 2>/dev/null; then echo "tessary did not stop within 30 s" >&2; kill -9 $pid; wait $pid; exit 91; fi
  wait $pid; status=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "$how: status $status after $took ms"
  case $how in
    destroy)
      [ $status -ne 0 ] || { echo "a lost window ended with status 0" >&2; exit 92; } ;;
    *)
      [ $status -eq 0 ] || { echo "ending the show gave status $status" >&2; exit 92; }
      [ $took -le $limit ] || { echo "quitting took $took ms (limit $limit ms)" >&2; exit 93; } ;;
  esac
' _ "$tessary" "$sender" "$destroyer" "$how" "$work" "$limit_ms" "$width" "$height"
status=$?
cat "$work/stderr.log" >&2 2>/dev/null
# A lost window is told in the program's own words, not in Xlib's dump.
if [ "$how" = destroy ] && [ $status -eq 0 ]; then
  grep -q "^tessary: the window was closed by the system$" "$work/stderr.log" ||
    { echo "no message saying the window was closed" >&2; exit 94; }
  ! grep -qE "X Error of failed request|BadWindow|BadDrawable" "$work/stderr.log" ||
    { echo "Xlib's own error text reached the user" >&2; exit 95; }
fi
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/stderr.log" 2>/dev/null; then
  echo "sanitizer report" >&2
  exit 1
fi
exit $status
