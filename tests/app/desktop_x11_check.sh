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

# SDL makes the menu's X window anew on its first paint, so a window found a moment ago may be
# gone by the time it is looked at: every check runs on the windows as listed now, and the whole
# look is repeated (for about half a minute) until it holds. why says what held last time.
why=""
look() {
  local ids id width transient
  ids=$(xwininfo -root -tree 2>/dev/null | grep '"Ghost Maze"' | awk '{print $1}' || true)
  [ "$(echo "$ids" | grep -c .)" -ge 2 ] || { why="the game and menu windows did not appear"; return 1; }
  game_id="" menu_id=""
  for id in $ids; do
    width=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {print $2}' || true)
    [ -n "$width" ] || { why="window $id went away while looked at"; return 1; }
    if [ "$width" = 477 ]; then menu_id=$id; else game_id=$id; fi
  done
  [ -n "$game_id" ] && [ -n "$menu_id" ] || { why="cannot tell the menu (477 wide) from the game"; return 1; }
  [ "$(xwininfo -id "$game_id" 2>/dev/null | awk '/Width:/ {print $2}' || true)" = 800 ] ||
    { why="game window not 800 wide"; return 1; }
  transient=$(xprop -id "$menu_id" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}' || true)
  [[ $transient =~ ^0x[0-9a-fA-F]+$ ]] && [ "$((transient))" = "$((game_id))" ] ||
    { why="menu transient for '$transient', not the game $game_id"; return 1; }
  xprop -id "$menu_id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    { why="the menu has a taskbar entry of its own"; return 1; }
  ! xprop -id "$game_id" _NET_WM_STATE 2>/dev/null | grep -q SKIP_TASKBAR ||
    { why="the game window skips the taskbar"; return 1; }
  # The icon and the hints reach the X server when SDL next flushes its requests: on a busy
  # machine that can come after the windows are mapped.
  xprop -id "$game_id" _NET_WM_ICON 2>/dev/null | grep -q "Icon (64 x 64)" ||
    { why="no 64 x 64 window icon"; return 1; }
  xprop -id "$game_id" WM_CLASS 2>/dev/null | grep -q '"ghostmaze"' ||
    { why="WM_CLASS is not ghostmaze"; return 1; }
}
for _ in $(seq 1 150); do
  if look; then
    echo "menu $menu_id transient for game $game_id; icon and class set"
    exit 0
  fi
  sleep 0.2
done
fail "$why"
