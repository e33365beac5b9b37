#!/usr/bin/env bash
# focus_check.sh GAME (under x_session.sh): the menu takes the keyboard when it opens and opens
# with nothing highlighted (the same on every desktop); Enter there is PLAY, and the game window
# then has the keyboard (Esc ends the game) also where no window manager hands it over. Under a
# window manager: minimising the menu, which has no taskbar entry, takes the game window down
# too, and activating the game window brings the menu back with the keyboard.
source "$(dirname "$0")/window_lib.sh"

menu_has_focus() { find_windows; [ -n "$menu_id" ] && has_focus "$menu_id"; }
game_has_focus() { find_windows; [ -n "$game_id" ] && [ -z "$menu_id" ] && has_focus "$game_id"; }
both_minimised() {
  find_windows
  [ -z "$game_id" ] && [ -z "$menu_id" ] && xprop -id "$game" WM_STATE 2>/dev/null | grep -q Iconic
}

start_game --skip-splash
wait_for 20 "the menu over the game window" menu_shown
wait_for 10 "the menu to have the keyboard (it has $(focused_window))" menu_has_focus
sleep 0.5
shot menu-open
share=$(red_share "$menu_id" menu-open)
awk -v s="$share" 'BEGIN {exit !(s < 0.0005)}' || fail "a command is highlighted as the menu opens (red share $share)"
keys Return
wait_for 20 "Enter at the opening menu to start the round" menu_gone
wait_for 10 "the game window to have the keyboard in play (it is $(focused_window))" game_has_focus
sleep 1
shot play
keys Escape
wait_game_end
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
note "the menu, then the game window, had the keyboard"

# The splash: Space leaves it for the menu long before its ten seconds.
start_game
wait_for 20 "the game window's splash" game_size_is 800 600
sleep 1
keys space
wait_for 4 "Space to leave the splash for the menu" menu_shown
keys Escape  # QUIT on the menu
wait_game_end
note "Space skipped the splash"

if [ "$WM" != none ]; then
  start_game --skip-splash
  wait_for 20 "the menu over the game window" menu_shown
  wait_for 10 "the menu to have the keyboard" menu_has_focus
  game=$game_id
  xdotool windowminimize "$menu_id"
  wait_for 10 "the game window to go down with the minimised menu" both_minimised
  sleep 1
  both_minimised || fail "the menu or the game window came back by itself"
  shot menu-minimised
  xdotool windowactivate "$game" 2>/dev/null || true
  wait_for 10 "the menu to come back when the game window is activated" menu_shown
  wait_for 10 "the menu back to have the keyboard" menu_has_focus
  shot menu-back
  keys Escape  # QUIT on the menu's first screen
  wait_game_end
  note "a minimised menu came back with the game window"
fi
