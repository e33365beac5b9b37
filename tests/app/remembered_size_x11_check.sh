#!/usr/bin/env bash
# remembered_size_x11_check.sh GHOSTMAZE [WINDOW-MANAGER]: on a 1024 x 768 X display (run under
# xvfb-run), a remembered window size far larger than the screen opens the game window within the
# screen, says so on stderr, and the settings file holds the mended size once the game ends.
set -euo pipefail
game=$1
wm=${2:-}
config=$(mktemp -d)
pid="" wm_pid=""
trap 'for p in $pid $wm_pid; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done; rm -rf "$config"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$config/err" ] && cat "$config/err" >&2; exit 1; }
if [ -n "$wm" ]; then
  "$wm" >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi
printf '[window]\nwidth = 8192\nheight = 8192\n' >"$config/settings.ini"
SDL_VIDEODRIVER=x11 "$game" --skip-splash --config-dir "$config" 2>"$config/err" &
pid=$!

size=""
for _ in $(seq 1 150); do
  # The game window is the one of the two that is not the 477-wide menu.
  size=$(xwininfo -root -tree 2>/dev/null | grep '"Ghost Maze"' |
    grep -o ' [0-9]*x[0-9]*[+-]' | tr -d ' +-' | grep -v '^477x' | head -n1 || true)
  [ -n "$size" ] && break
  sleep 0.2
done
[ -n "$size" ] || fail "the game window did not appear"
width=${size%x*} height=${size#*x}
[ "$width" -le 1024 ] && [ "$height" -le 768 ] || fail "the game window is $size on a 1024x768 screen"
[ "$width" -ge 800 ] && [ "$height" -ge 600 ] || fail "the game window shrank to $size"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
grep -q "the remembered window size 8192 x 8192 does not fit" "$config/err" || fail "no line said so"
grep -q "^width = $width$" "$config/settings.ini" && grep -q "^height = $height$" "$config/settings.ini" ||
  fail "the settings file was not mended: $(cat "$config/settings.ini")"
echo "remembered 8192 x 8192 opened at $size${wm:+ under $wm}; the file now says so"
