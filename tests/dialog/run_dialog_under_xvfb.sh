#!/usr/bin/env bash
# End to end: the real tessary's start-up dialog under Xvfb.
#   run_dialog_under_xvfb.sh TESSARY DIALOG_LAYOUT SEND_WM_DELETE MODE
# MODE layout-escape: a screenshot shows the controls where the template puts
#   them (checked against dialog_layout); Escape then ends the program with
#   code 0 and no "Tessary" window ever appears.
# MODE enter: Enter starts the show (the "Tessary" window appears); Escape in
#   the show ends it with code 0.
# MODE close: the dialog's close request ends the program with code 0 and no
#   window.
# MODE terminate: SIGTERM (Ctrl-C alike) during the dialog does the same.
# MODE tab: the keyboard alone: Tab reaches v-sync (Space unticks it), the
#   list (typing there changes nothing), fullscreen (unticked), then "Demo!"
#   (Enter starts the show, windowed); the choice is remembered.
# MODE tab-cancel: five Tabs reach "Don't...": Enter ends without a show and
#   remembers nothing.
# The screenshot is kept as $TESSARY_BUILD_DIR/dialog-under-xvfb.png.
set -u
tessary=$1 layout=$2 sender=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # the remembered settings stay out of the user's folder
"$layout" >"$work/layout.txt" || { echo "dialog_layout failed" >&2; exit 1; }
shot_keep=${TESSARY_BUILD_DIR:-$work}/dialog-under-xvfb.png

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  tessary=$1 sender=$2 mode=$3 work=$4 here=$5 keep=$6
  "$tessary" 2>"$work/stderr.log" & pid=$!
  # The first visible window matching the search, within a minute, while
  # tessary runs. GTK keeps an unmapped leader window named "tessary" and
  # xdotool matches names without case: only visible windows count.
  wait_window() {
    local found=""
    for i in $(seq 1 600); do
      found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
      [ -n "$found" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    echo "$found"
  }
  # The dialog is titled "Tessary" too: the show window is any other.
  show_window() { xdotool search --onlyvisible --name "^Tessary$" 2>/dev/null | grep -vx "$dialog" | head -n 1; }
  dialog=$(wait_window --class "^tessary$")
  if [ -z "$dialog" ]; then echo "no dialog appeared" >&2; kill -9 $pid 2>/dev/null; wait $pid; exit 90; fi
  sleep 1
  # The dialog is the only visible window: the show has not started.
  if [ -n "$(show_window)" ]; then echo "a Tessary window before the dialog ended" >&2; kill -9 $pid; exit 92; fi

  case $mode in
    layout-escape)
      eval "$(xdotool getwindowgeometry --shell "$dialog")"
      import -window root "$work/shot.png" && cp "$work/shot.png" "$keep"
      convert "$work/shot.png" "$work/shot.ppm"
      python3 "$here/check_dialog_layout.py" "$work/shot.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/layout.txt" || { kill -9 $pid; wait $pid; exit 93; }
      xdotool key Escape ;;
    close) "$sender" "$dialog" ;;
    terminate) kill -TERM $pid ;;
    enter) xdotool key Return ;;
    tab) xdotool key Tab space Tab 8 0 0 Tab space Tab Return ;;
    tab-cancel) xdotool key Tab Tab Tab Tab Tab Return ;;
  esac

  if [ "$mode" = enter ] || [ "$mode" = tab ]; then
    win=""
    for i in $(seq 1 600); do
      win=$(show_window); [ -n "$win" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$win" ]; then echo "Enter in the dialog started no show" >&2; kill -9 $pid 2>/dev/null; wait $pid; exit 94; fi
    if xdotool search --onlyvisible --class "^tessary$" 2>/dev/null | grep -qx "$dialog"; then
      echo "the dialog is still on screen with the show" >&2; kill -9 $pid; exit 95
    fi
    sleep 2
    xdotool key --window "$win" Escape
  fi

  for i in $(seq 1 300); do
    kill -0 $pid 2>/dev/null || break
    if [ "$mode" != enter ] && [ "$mode" != tab ] && [ -n "$(show_window)" ]; then
      echo "a Tessary window opened after the dialog was cancelled" >&2; kill -9 $pid; wait $pid; exit 96
    fi
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "tessary did not stop" >&2; kill -9 $pid; exit 91; fi
  wait $pid
' _ "$tessary" "$sender" "$mode" "$work" "$here" "$shot_keep"
status=$?
settings=$XDG_CONFIG_HOME/tessary/settings
if [ $status -eq 0 ] && [ "$mode" = tab ]; then
  # Unticked by keyboard, and the desktop size kept (typing chose nothing).
  want=$'width=1280\nheight=720\nfullscreen=0\nvsync=0'
  if [ "$(cat "$settings" 2>/dev/null)" != "$want" ]; then
    echo "remembered settings are not the keyboard's choice:" >&2; cat "$settings" >&2; status=97
  fi
fi
if [ $status -eq 0 ] && [ "$mode" = tab-cancel ] && [ -e "$settings" ]; then
  echo "a cancelled dialog left settings behind" >&2; status=97
fi
cat "$work/stderr.log" >&2 2>/dev/null
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr.log" 2>/dev/null; then
  echo "sanitizer report" >&2
  exit 1
fi
exit $status
