#!/usr/bin/env bash
# End to end: the real tessary under Xvfb, ended by Escape or by the window's
# close request. Expects exit code 0 and no sanitizer report.
#   run_under_xvfb.sh TESSARY SEND_WM_DELETE escape|close
set -u
tessary=$1 sender=$2 how=$3
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb for the dialog's GTK
export SUPPORT="$(cd "$(dirname "$0")/../support" && pwd)"
log=$(mktemp)
config=$(mktemp -d)
trap 'rm -rf "$log" "$config"' EXIT
export XDG_CONFIG_HOME=$config  # the remembered settings stay out of the user's folder

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$1" 2>"$4" & pid=$!
  source "$SUPPORT/xvfb_dialog.sh"
  confirm_setup_dialog $pid || { kill -9 $pid 2>/dev/null; wait $pid; exit 90; }
  # Wait for the window (loading may take a while in a sanitizer build).
  win=$(wait_show_window $pid)
  if [ -z "$win" ]; then echo "no Tessary window appeared" >&2; kill $pid 2>/dev/null; wait $pid; exit 90; fi
  sleep 2
  if [ "$3" = escape ]; then xdotool key --window "$win" Escape; else "$2" "$win"; fi
  for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "tessary did not stop" >&2; kill -9 $pid; exit 91; fi
  wait $pid
' _ "$tessary" "$sender" "$how" "$log"
status=$?
cat "$log" >&2
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "sanitizer report" >&2
  exit 1
fi
exit $status
