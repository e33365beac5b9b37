#!/usr/bin/env bash
# desktop_x11_check.sh GHOSTMAZE: on a real X display (run under xvfb-run), the game window
# carries our icon and the class the desktop entry names, and the menu is a transient of the
# game window with no taskbar entry of its own.
set -euo pipefail
game=$1
config=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$config"' EXIT
SDL_VIDEODRIVER=x11 "$game" --skip-splash --config-dir "$config" &
pid=$!
fail() { echo "FAIL: $*" >&2; exit 1; }

# Both windows are up once two windows named "Ghost Maze" exist (the menu comes after start-up).
for _ in $(seq 1 100); do
  ids=$(xwininfo -root -tree | grep '"Ghost Maze"' | awk '{print $1}' || true)
  [ "$(echo "$ids" | grep -c .)" -ge 2 ] && break
  sleep 0.2
done
[ "$(echo "$ids" | grep -c .)" -ge 2 ] || fail "the game and menu windows did not appear"
game_id="" menu_id=""
for id in $ids; do
  width=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
  if [ "$width" = 477 ]; then menu_id=$id; else game_id=$id; fi
done
[ -n "$game_id" ] && [ -n "$menu_id" ] || fail "cannot tell the menu (477 wide) from the game"
[ "$(xwininfo -id "$game_id" | awk '/Width:/ {print $2}')" = 800 ] || fail "game window not 800 wide"

transient=$(xprop -id "$menu_id" WM_TRANSIENT_FOR | awk '{print $NF}')
[ "$((transient))" = "$((game_id))" ] || fail "menu transient for $transient, not the game $game_id"
xprop -id "$menu_id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
  fail "the menu has a taskbar entry of its own"
xprop -id "$game_id" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the game window skips the taskbar"
# The icon and the hints reach the X server when SDL next flushes its requests: on a busy
# machine that can come after the windows are mapped, so give them a few seconds.
for _ in $(seq 1 25); do
  xprop -id "$game_id" _NET_WM_ICON | grep -q "Icon (64 x 64)" && break
  sleep 0.2
done
xprop -id "$game_id" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "no 64 x 64 window icon"
xprop -id "$game_id" WM_CLASS | grep -q '"ghostmaze"' || fail "WM_CLASS is not ghostmaze"
echo "menu $menu_id transient for game $game_id; icon and class set"
