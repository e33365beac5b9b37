#!/usr/bin/env bash
# x_session.sh WM COMMAND [ARG...]: runs COMMAND on a fresh X display of its own (Xvfb,
# 1280 x 1024 x 24) under the window manager WM (none, openbox or icewm), then stops the
# display and the window manager. COMMAND's exit status is the script's.
#   GHOSTMAZE_X_DISPLAYS=FIRST-LAST  take the first free display number of that range (for
#                                    machines where people share the numbers); default: the
#                                    X server picks a free one itself
#   GHOSTMAZE_WINDOW_SHOTS=FOLDER    window tests keep their screenshots there
set -euo pipefail
wm=$1
shift
case "$wm" in
  none | openbox | icewm) ;;
  *) echo "x_session.sh: unknown window manager '$wm' (none, openbox, icewm)" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid="" wm_pid=""
stop() {
  [ -z "$wm_pid" ] || { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap stop EXIT

start_xvfb() {  # start_xvfb ARGS...: Xvfb on the display ARGS name; its number in $work/display
  Xvfb "$@" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 3>"$work/display" &
  xvfb_pid=$!
}
display=""
if [ -n "${GHOSTMAZE_X_DISPLAYS:-}" ]; then
  first=${GHOSTMAZE_X_DISPLAYS%-*} last=${GHOSTMAZE_X_DISPLAYS#*-}
  for n in $(seq "$first" "$last"); do
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] || continue
    start_xvfb ":$n" -displayfd 3
    for _ in $(seq 1 100); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$work/display" ]; then display=":$n"; break; fi
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
else
  start_xvfb -displayfd 3
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] && display=":$(head -n1 "$work/display")"
fi
[ -n "$display" ] || { echo "x_session.sh: no X display could be started" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=$display
unset WAYLAND_DISPLAY

# A window manager has taken the screen once it names its check window on the root.
case "$wm" in
  openbox) HOME=$work openbox --sm-disable >"$work/wm.log" 2>&1 & wm_pid=$! ;;
  icewm) HOME=$work icewm >"$work/wm.log" 2>&1 & wm_pid=$! ;;
esac
if [ -n "$wm_pid" ]; then
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || { echo "x_session.sh: $wm stopped" >&2; cat "$work/wm.log" >&2; exit 1; }
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "x_session.sh: $wm did not take the screen" >&2; exit 1; }
fi

export GHOSTMAZE_TEST_WM=$wm
status=0
"$@" || status=$?
exit "$status"
