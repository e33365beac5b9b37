#!/usr/bin/env bash
# mouse_look_check.sh GAME (under x_session.sh; GHOSTMAZE_POINTER_GRAB names x_pointer_grab): with
# mouse_look on, the pointer is grabbed (SDL's relative mode) only while a round is live: free on
# the menu, grabbed in play (kept in the window, and the mouse turns the view), free while paused
# (P), while another window has the keyboard (which pauses, and the round stays paused when the
# keyboard comes back, until P), and once a ghost has caught the player. A pause stops the step
# clock and the ghost timer: keys walk nobody and the coins stop spinning. With
# pause_on_focus_loss off, losing the keyboard lets the pointer go (the mouse turns nothing) and
# the round goes on; the keyboard coming back takes the pointer again.
#
# ghost_behind.mzr: a dead-end corridor, the player looking down it at two coins (they spin on
# the ghost timer, low in the picture), the four ghosts shut in the cell behind the player (out
# of sight, never able to move): walking back into them is the catch.
source "$(dirname "$0")/window_lib.sh"
GRAB=${GHOSTMAZE_POINTER_GRAB:?the x_pointer_grab tool}
MAP=$(dirname "$0")/ghost_behind.mzr

pointer_grabbed() { [ "$("$GRAB")" = grabbed ]; }
pointer_free() { [ "$("$GRAB")" = free ]; }
# take_focus ID: another X client takes the keyboard, as a player's click or Alt+Tab gives it:
# through the window manager where one runs, directly where none does.
take_focus() {
  if [ "$WM" = none ]; then
    xdotool windowfocus --sync "$1" 2>/dev/null || true
  else
    xdotool windowactivate --sync "$1" 2>/dev/null || true
  fi
}
game_has_focus() { find_windows; has_focus "$game_id"; }
other_id=""
find_other() {
  other_id=$(xwininfo -root -tree | awk '/"xmessage"/ && !found {print $1; found = 1}')
  [ -n "$other_id" ] && xwininfo -id "$other_id" | grep -q "Map State: IsViewable"
}

# game_shot NAME [TOP_PERCENT]: a screenshot cut to the game window's client area (or to its top
# part: the walls and the sky, above the spinning coins) in $work/NAME.png.
game_shot() {
  shot "$1"
  find_windows
  local w h x y
  read -r w h x y < <(geometry "$game_id")
  [ -z "${2:-}" ] || h=$((h * $2 / 100))
  convert "$work/$1.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/$1.png"
}
same_picture() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
# settled NAME: two game_shots half a second apart are the same; the later one is NAME. (A coin
# that stops spinning is merged into the renderer's still geometry some frames later, which moves
# a few of its edge pixels once: a paused round settles within a second or two, a running one,
# its coins spinning, never.)
settled() {
  game_shot "$1-before"
  sleep 0.5
  game_shot "$1"
  same_picture "$1-before" "$1"
}
# settle NAME WHAT: waits (a few tries) for the round to be settled.
settle() {
  for _ in 1 2 3 4 5 6; do settled "$1" && return 0; done
  fail "$2"
}
# paused_shown NAME: the big white "PAUSED" across the middle of a game_shot.
paused_shown() {
  local share
  share=$(convert "$work/$1.png" -gravity center -crop 50%x20%+0+0 +repage -fuzz 4% \
    -fill black +opaque white -fill white -opaque white -format '%[fx:mean]' info:)
  awk -v s="$share" 'BEGIN {exit !(s > 0.05)}'
}
# walk_back SECONDS: Down held, towards the ghosts.
walk_back() { xdotool keydown Down; sleep "$1"; xdotool keyup Down; }

xmessage -geometry +10+10 "another window" >/dev/null 2>&1 &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null || true; cleanup' EXIT
wait_for 10 "the other X client's window" find_other

printf '[controls]\nmouse_look = true\n' >"$cfg/settings.ini"
start_game --skip-splash "$MAP"
wait_for 20 "the menu over the game window" menu_shown
sleep 0.5
pointer_free || fail "the pointer is grabbed while the menu is up"
click_play
wait_for 20 "the round to start (the menu to close)" menu_gone
wait_for 10 "the game window to have the keyboard" game_has_focus
wait_for 10 "the pointer to be captured in play" pointer_grabbed
find_windows
read -r gw gh gx gy < <(geometry "$game_id")
xdotool mousemove 5 5
sleep 0.3
read -r px py < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
[ "$px" -ge "$gx" ] && [ "$py" -ge "$gy" ] && [ "$px" -lt $((gx + gw)) ] && [ "$py" -lt $((gy + gh)) ] ||
  fail "the captured pointer left the game window (it is at $px $py)"

game_shot still-1 45
sleep 0.5
game_shot still-2 45
same_picture still-1 still-2 || fail "the view changes in play with no input"
xdotool mousemove_relative -- 40 0
sleep 0.5
game_shot turned 45
same_picture still-2 turned && fail "moving the mouse right does not turn the view"
note "the pointer is captured in play, and the mouse turns the view"

keys p
wait_for 5 "P to let the pointer go" pointer_free
settle paused "the paused round does not stand still (the coins spin on)"
paused_shown paused || fail "P does not show PAUSED"
walk_back 0.5
sleep 0.5
game_shot paused-later
same_picture paused paused-later || fail "the paused round moved (a step or a ghost tick)"
keys p
wait_for 5 "P again to capture the pointer again" pointer_grabbed
note "P lets the pointer go and stops the round; P again captures it"

take_focus "$other_id"
wait_for 5 "the pointer to go when another window takes the keyboard" pointer_free
sleep 0.3
game_shot unfocused
paused_shown unfocused || fail "losing the keyboard does not pause (no PAUSED)"
settle unfocused "the round paused by the focus loss does not stand still (the coins spin on)"
find_windows
take_focus "$game_id"
wait_for 10 "the game window to have the keyboard back" game_has_focus
sleep 0.5
pointer_free || fail "the pointer is captured again while the round stays paused"
game_shot refocused
paused_shown refocused || fail "the keyboard coming back resumed the round by itself"
keys p
wait_for 5 "P to resume after the focus loss and capture the pointer" pointer_grabbed
note "losing the keyboard pauses and lets the pointer go; the round stays paused until P"

walk_back 0.5
wait_for 5 "the pointer to go once the ghosts have caught the player" pointer_free
shot caught
keys Escape
wait_game_end
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
note "the pointer is free once the round is over"

printf '[controls]\nmouse_look = true\npause_on_focus_loss = false\n' >"$cfg/settings.ini"
start_game --skip-splash --play "$MAP"
wait_for 20 "the round to start at once" menu_gone
wait_for 10 "the game window to have the keyboard" game_has_focus
wait_for 10 "the pointer to be captured in play" pointer_grabbed
take_focus "$other_id"
wait_for 5 "the pointer to go when another window takes the keyboard" pointer_free
game_shot going-1
sleep 1
game_shot going-2
paused_shown going-2 && fail "the round paused on losing the keyboard with pause_on_focus_loss off"
same_picture going-1 going-2 && fail "the round stood still on losing the keyboard with pause_on_focus_loss off"
# The mouse, now over the game window, belongs to the window with the keyboard: no turn.
find_windows
read -r gw gh gx gy < <(geometry "$game_id")
game_shot unfocused-view 45
xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2))
sleep 0.2
xdotool mousemove_relative -- 40 0
sleep 0.5
game_shot unfocused-moved 45
same_picture unfocused-view unfocused-moved || fail "the mouse turns the view while another window has the keyboard"
find_windows
take_focus "$game_id"
wait_for 10 "the pointer to be captured again when the keyboard comes back" pointer_grabbed
keys Escape
wait_game_end
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
note "with pause_on_focus_loss off the round goes on; the pointer follows the keyboard"
