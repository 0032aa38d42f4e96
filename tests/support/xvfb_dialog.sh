# Sourced by the end-to-end scripts that run tessary under Xvfb.
# confirm_setup_dialog PID: waits for the start-up dialog of process PID and
# confirms it with Enter; returns 90 when no dialog appears. GTK keeps an
# unmapped leader window named "tessary" and xdotool matches names without
# case: only visible windows count.
confirm_setup_dialog() {
  local pid=$1 dialog="" i
  for i in $(seq 1 600); do
    dialog=$(xdotool search --onlyvisible --class "^tessary$" 2>/dev/null | head -n 1)
    [ -n "$dialog" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$dialog" ]; then echo "no start-up dialog appeared" >&2; return 90; fi
  sleep 0.5
  xdotool key Return
}
