#!/usr/bin/env bash
# fullscreen_check.sh GAME (under x_session.sh): F11 and Alt+Enter in play give a full-screen
# window that stays (a window manager once took it back 15 ms later, and with none the window
# kept its size), the picture fills the window at either size, the saved full_screen is what
# was on the screen at the end, and the next start opens full screen and stays so in play.
source "$(dirname "$0")/window_lib.sh"

focus_game() {  # the focus itself is another test's business: here it is only made sure of
  find_windows
  has_focus "$game_id" || xdotool windowfocus --sync "$game_id" 2>/dev/null || true
}
full_screen_shown() {
  game_size_is 1280 1024 || return 1
  [ "$WM" = none ] || net_wm_state "$game_id" | grep -q _NET_WM_STATE_FULLSCREEN
}
expect_full_screen() {  # expect_full_screen NAME
  wait_for 10 "a full-screen game window ($1)" full_screen_shown
  sleep 1  # long after a window manager's answer: it must still be full screen
  full_screen_shown || fail "the game window left full screen by itself ($1): $(geometry "$game_id")"
  sleep 0.5
  shot "$1"
  picture_fills "$game_id" "$1" || fail "$1: the picture does not fill the window: $why"
}
expect_windowed() {  # expect_windowed NAME
  wait_for 10 "an 800 x 600 game window ($1)" game_size_is 800 600
  sleep 1
  game_size_is 800 600 || fail "the game window changed size by itself ($1)"
  ! net_wm_state "$game_id" | grep -q _NET_WM_STATE_FULLSCREEN || fail "still marked full screen ($1)"
  shot "$1"
  picture_fills "$game_id" "$1" || fail "$1: the picture does not fill the window: $why"
}

start_game --skip-splash
wait_for 20 "the menu over the game window" menu_shown
# In the menu too F11 and Alt+Enter switch the game window, and Alt+Enter never clicks PLAY;
# the menu stays over the full-screen game window.
find_windows
has_focus "$menu_id" || xdotool windowfocus --sync "$menu_id" 2>/dev/null || true
keys F11
wait_for 10 "F11 in the menu to make the game window full screen" full_screen_shown
wait_for 5 "the menu over the full-screen game window" menu_shown
shot menu-over-full-screen
keys alt+Return
wait_for 10 "Alt+Enter in the menu to bring the game window back" game_size_is 800 600
sleep 0.5
menu_shown || fail "Alt+Enter in the menu acted as Enter"
click_play
wait_for 20 "the round to start (the menu to close)" menu_gone
sleep 1
focus_game
keys F11
expect_full_screen f11-on
keys F11
expect_windowed f11-off
keys alt+Return
expect_full_screen alt-enter-on
keys Escape
wait_game_end
[ "$(setting window full_screen)" = true ] || fail "full screen at the end, yet full_screen = '$(setting window full_screen)'"

start_game --skip-splash
wait_for 20 "the menu over the game window" menu_shown
wait_for 10 "the game window to open full screen" full_screen_shown
shot start-full
click_play
wait_for 20 "the round to start (the menu to close)" menu_gone
expect_full_screen play-after-full-start
focus_game
keys F11
expect_windowed back-to-window
keys Escape
wait_game_end
[ "$(setting window full_screen)" = false ] || fail "windowed at the end, yet full_screen = '$(setting window full_screen)'"
note "full screen stays, the picture fills the window, full_screen saved as shown"
