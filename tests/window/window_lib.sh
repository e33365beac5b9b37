# Helpers for the window tests: sourced by a check script that runs under x_session.sh, with the
# game binary as its first argument. They drive the game as a player does (the pointer and the
# keyboard through the X server's test extension, so the window manager sees real input) and
# look at it as the desktop sees it (xwininfo, xprop, screenshots).
set -euo pipefail
GAME=$1
TEST_NAME=$(basename "$0" .sh)
WM=${GHOSTMAZE_TEST_WM:-none}
work=$(mktemp -d)
cfg=$work/cfg
mkdir -p "$cfg"
game_pid=""
cleanup() {
  [ -z "$game_pid" ] || { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# shot NAME: a screenshot of the whole screen, kept in GHOSTMAZE_WINDOW_SHOTS when it is set.
shot() {
  import -window root "$work/$1.png" 2>/dev/null || return 0
  if [ -n "${GHOSTMAZE_WINDOW_SHOTS:-}" ]; then
    mkdir -p "$GHOSTMAZE_WINDOW_SHOTS"
    cp "$work/$1.png" "$GHOSTMAZE_WINDOW_SHOTS/$TEST_NAME-$WM-$1.png"
  fi
}
fail() {
  echo "FAIL ($TEST_NAME under ${WM}): $*" >&2
  shot failed
  [ ! -s "$work/game.log" ] || { echo "-- the game said:" >&2; cat "$work/game.log" >&2; }
  exit 1
}
note() { echo "$TEST_NAME under $WM: $*"; }

# wait_for SECONDS DESCRIPTION COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  for _ in $(seq 1 "$tries"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "$what (waited ${seconds} s)"
}

start_game() {
  SDL_VIDEODRIVER=x11 "$GAME" --config-dir "$cfg" "$@" >>"$work/game.log" 2>&1 &
  game_pid=$!
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# wait_game_end: the game ends by itself (after Esc or QUIT); its exit status in $game_status.
wait_game_end() {
  wait_for 20 "the game to end" game_ended
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=""
}

# The game's shown windows: game_id (the game window) and menu_id (its transient, the menu; empty
# when not shown). SDL may make a window's X window anew, so they are looked up every time.
find_windows() {
  game_id="" menu_id=""
  local id ids=() transient
  for id in $(xwininfo -root -tree 2>/dev/null | grep '"Ghost Maze"' | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && ids+=("$id")
  done
  for id in "${ids[@]}"; do
    transient=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ {print $NF}')
    if [ -n "$transient" ] && printf '%s\n' "${ids[@]}" | grep -qx "$transient"; then
      menu_id=$id
    else
      game_id=$id
    fi
  done
}
menu_shown() { find_windows; [ -n "$game_id" ] && [ -n "$menu_id" ]; }
menu_gone() { find_windows; [ -n "$game_id" ] && [ -z "$menu_id" ]; }

# geometry ID: "WIDTH HEIGHT X Y" of the window's client area, in root coordinates.
geometry() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h, x, y}'
}
game_size_is() { find_windows; [ -n "$game_id" ] && [ "$(geometry "$game_id" | cut -d' ' -f1-2)" = "$1 $2" ]; }
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }

# click_in ID X Y: the pointer to a client point of the window, then a left click.
click_in() {
  local w h x y
  read -r w h x y < <(geometry "$1")
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}
# The menu's commands, at the centres of their labels (client pixels).
click_play() { find_windows; click_in "$menu_id" 248 176; }
# keys KEY...: each key held for 150 ms, as a player's finger does (the game reads Esc and the
# arrows as held keys), then 100 ms to the next.
keys() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.15
    xdotool keyup "$k"
    sleep 0.1
  done
}

# The focused X window (decimal), or 0 for none.
focused_window() { xdotool getwindowfocus 2>/dev/null || echo 0; }
has_focus() { find_windows; [ -n "$1" ] && [ "$(focused_window)" = "$(($1))" ]; }

# setting SECTION NAME: a value the game saved.
setting() { sed -n "/^\[$1\]/,/^\[/ s/^$2 = //p" "$cfg/settings.ini" 2>/dev/null; }

# picture_fills ID SHOT: in the screenshot, the game's picture fills the window at its scale:
# its top and bottom rows are the scene's (no black margin a smaller picture leaves), and the
# HUD's white "Coins left" line is centred in the window (a picture made for another size shows
# it off-centre or cut off).
picture_fills() {
  local w h x y png=$work/$2.png
  read -r w h x y < <(geometry "$1")
  local row
  for row in 1 $((h - 2)); do
    local mean
    mean=$(convert "$png" -crop "${w}x1+${x}+$((y + row))" +repage -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN {exit !(m > 0.08)}' || { why="row $row of the window is black"; return 1; }
  done
  local box
  box=$(convert "$png" -crop "${w}x$((h / 8))+${x}+${y}" +repage -fill black -fuzz 8% +opaque white \
    -trim -format '%w %h %X %Y' info: 2>/dev/null)
  local bw bx
  read -r bw _ bx _ <<<"$box"
  bx=${bx#+}
  [ "$bw" -gt 40 ] || { why="no HUD line at the top of the window"; return 1; }
  local centre=$((bx + bw / 2)) half=$((w / 2))
  [ $((centre - half)) -le $((w / 40)) ] && [ $((half - centre)) -le $((w / 40)) ] ||
    { why="the HUD line is centred at x $centre of a window $w wide"; return 1; }
}

# red_share ID SHOT: the share of the window's pixels in the menu's hover red, RGB(255, 0, 0).
red_share() {
  local w h x y
  read -r w h x y < <(geometry "$1")
  convert "$work/$2.png" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 12% -fill black +opaque "#ff0000" \
    -fill white -opaque "#ff0000" -format '%[fx:mean]' info:
}
