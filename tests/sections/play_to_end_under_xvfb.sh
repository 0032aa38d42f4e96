#!/usr/bin/env bash
# The whole show by itself: the real tessary under Xvfb, the start-up dialog
# confirmed with Enter, then nothing pressed until the show ends (136 s after
# the music starts). Expects exit code 0 by itself within the time limit.
# Run by hand from the repository root (too slow for the test suite):
#   tests/sections/play_to_end_under_xvfb.sh build-sections/app/tessary
set -u
tessary=${1:?usage: play_to_end_under_xvfb.sh TESSARY}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb for the dialog's GTK
export SUPPORT="$(cd "$(dirname "$0")/../support" && pwd)"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  start=$(date +%s)
  "$1" & pid=$!
  source "$SUPPORT/xvfb_dialog.sh"
  confirm_setup_dialog $pid || { kill -9 $pid 2>/dev/null; wait $pid; exit 90; }
  # The show plays 136 s after loading; allow loading and a slow first frame.
  for i in $(seq 1 2400); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "tessary did not end by itself" >&2; kill -9 $pid; wait $pid; exit 91; fi
  wait $pid
  status=$?
  echo "tessary ended by itself after $(( $(date +%s) - start )) s with exit code $status" >&2
  exit $status
' _ "$tessary"
