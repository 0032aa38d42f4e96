# Sourced by the end-to-end scripts that run tessary under Xvfb.
# confirm_setup_dialog PID: waits for the start-up dialog of process PID and
# confirms it with Enter; returns 90 when no dialog appears. GTK keeps an
# unmapped leader window named "tessary" and xdotool matches names without
# case: only visible windows count. The dialog's window id stays in
# SETUP_DIALOG (the dialog is titled "Tessary" like the show's window).
confirm_setup_dialog() {
  local pid=$1 dialog="" i
  for i in $(seq 1 600); do
    dialog=$(xdotool search --onlyvisible --class "^tessary$" 2>/dev/null | head -n 1)
    [ -n "$dialog" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$dialog" ]; then echo "no start-up dialog appeared" >&2; return 90; fi
  SETUP_DIALOG=$dialog
  sleep 0.5
  xdotool key Return
}

# wait_show_window PID: prints the show's window ("Tessary", not the dialog)
# once it is visible, within a minute, while PID runs; nothing when none came.
wait_show_window() {
  local pid=$1 win="" i
  for i in $(seq 1 600); do
    win=$(xdotool search --onlyvisible --name "^Tessary$" 2>/dev/null | grep -vx "${SETUP_DIALOG:-none}" | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$win"
}
