#!/bin/sh
# A player's tour of the menus in a real X window (run under xvfb-run): taps and keys through
# xdotool, a screenshot after each step. Positions are canvas units of the 1080-wide reference,
# from the top, from the middle (c) or from the bottom (b) of the canvas.
# A step that opens a screen or a popup waits for the log to name it and then to say its entry
# has ended (the popup is open, the screen is in place, a board's letters are in): a loaded
# machine draws few frames a second, and a frame moves the game on by at most a tenth of a
# second, so no wall-clock pause is long enough. Each wait gives up after a minute.
# usage: menus_tour.sh PROGRAM DATA_DIR OUT_DIR WIDTH HEIGHT
P=$1; D=$2; O=$3; W=$4; H=$5
S=$(awk "BEGIN{print $W/1080}")
CH=$(awk "BEGIN{print $H/$S}")
CY=$(awk "BEGIN{print $CH/2}")
LOG="$O/log.txt"

count() { grep -cF -- "$1" "$LOG" 2>/dev/null || true; }
# Waits until the log holds LINE at least N times.
wait_log() {
  i=0
  while [ "$(count "$1")" -lt "$2" ]; do
    i=$((i + 1))
    if [ "$i" -gt 600 ]; then echo "timed out waiting for: $1"; kill $PID; exit 1; fi
    if ! kill -0 $PID 2>/dev/null && [ "$(count "$1")" -lt "$2" ]; then echo "the game ended while waiting for: $1"; exit 1; fi
    sleep 0.1
  done
}
# The next step must make the log name LINE once more than it does now, then the line saying
# that screen or popup has settled, then (when given) the line AFTER once more.
EXPECT=; EXPECT_N=0; SETTLED=; SETTLED_N=0; AFTER=; AFTER_N=0
expect() {
  EXPECT=$1; EXPECT_N=$(( $(count "$1") + 1 ))
  case "$1" in
    "[PopupController] Showing popup "*) SETTLED="[PopupController] Popup ${1#"[PopupController] Showing popup "} is open" ;;
    "[ScreenController] Showing screen "*) SETTLED="[ScreenController] Screen ${1#"[ScreenController] Showing screen "} is in place" ;;
    *) SETTLED= ;;
  esac
  [ -n "$SETTLED" ] && SETTLED_N=$(( $(count "$SETTLED") + 1 ))
  AFTER=${2:-}
  [ -n "$AFTER" ] && AFTER_N=$(( $(count "$AFTER") + 1 ))
  return 0
}
settle() {
  if [ -n "$EXPECT" ]; then wait_log "$EXPECT" "$EXPECT_N"; EXPECT=; fi
  if [ -n "$SETTLED" ]; then wait_log "$SETTLED" "$SETTLED_N"; SETTLED=; fi
  if [ -n "$AFTER" ]; then wait_log "$AFTER" "$AFTER_N"; AFTER=; fi
  sleep "${1:-1}"
}
LETTERS="[CharacterGrid] The letters are in"
tap() { xdotool mousemove --window "$WIN" $(awk "BEGIN{printf \"%d %d\", $1*$S, $2*$S}") click 1; settle "$3"; }
tapc() { tap "$1" $(awk "BEGIN{print $CY+$2}") "$3"; }
tapb() { tap "$1" $(awk "BEGIN{print $CH-$2}") "$3"; }
shot() { import -window "$WIN" "$O/$1.png"; }
key() { xdotool key --window "$WIN" "$1"; settle "$2"; }

SDL_AUDIODRIVER=dummy "$P" --window "${W}x${H}" --data-dir "$D" --mute > "$LOG" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --onlyvisible --pid $PID 2>/dev/null | head -1)
if [ -z "$WIN" ]; then echo "no window"; kill $PID; exit 1; fi
# Home, once the game server's answer has hidden the loading panel.
wait_log "[ScreenController] Showing screen main" 1
wait_log "[ScreenController] Screen main is in place" 1
wait_log "[GameManager] Synchronised with the game server" 1
sleep 1.5
shot home
expect "[PopupController] Showing popup settings"
tap 100 115; shot settings          # the settings button
key Escape                          # closes the popup only
expect "[PopupController] Showing popup category_menu"
tap 950 1172; shot category_menu    # the first row's menu button
expect "[ScreenController] Showing screen game" "$LETTERS"
tapc 360 183 3; shot casual_game    # Easy: a casual board (no board to continue: the card is short)
expect "[ScreenController] Showing screen main"
key Escape 1.5                      # back home
expect "[ScreenController] Showing screen levels"
tap 540 1172; shot levels           # the first row: its levels
expect "[ScreenController] Showing screen game" "$LETTERS"
tap 206 440 3; shot game            # the first tile: the level
expect "[PopupController] Showing popup choose_highlight_letter"
tapb 797 102; shot letter_picker    # Letter hint
tapc 540 364                        # Cancel (at the foot of a card of three rows of letters)
tapb 282 102 1.5                    # Word hint (the coins drop below a letter hint's price)
expect "[PopupController] Showing popup not_enough_coins"
tapb 797 102; shot not_enough_coins # Letter hint again
key Escape                          # closes the note
expect "[ScreenController] Showing screen levels"
key Escape                          # to the levels
expect "[ScreenController] Showing screen main"
key Escape                          # home
expect "[PopupController] Showing popup unlock_category"
# Ten wheel notches (60 units each) bring the first locked row (Carnival) up from 2432.
xdotool mousemove --window "$WIN" $(awk "BEGIN{printf \"%d %d\", 540*$S, 1400*$S}") click --repeat 10 --delay 50 5
sleep 0.5
tap 540 1832; shot unlock_category  # a locked row (Carnival)
key Escape
shot home_again
expect "[ScreenController] Back at the home screen: quitting"
key Escape 0                        # at home: quits
# The quit itself: the game saves and ends by itself.
i=0
while kill -0 $PID 2>/dev/null; do
  i=$((i + 1))
  if [ "$i" -gt 300 ]; then echo "still running"; kill $PID; exit 1; fi
  sleep 0.1
done
wait $PID
echo "exit $?"
