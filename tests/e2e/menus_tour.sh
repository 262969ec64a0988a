#!/bin/sh
# A player's tour of the menus in a real X window (run under xvfb-run): taps and keys through
# xdotool, a screenshot after each step. Positions are canvas units of the 1080-wide reference,
# from the top, from the middle (c) or from the bottom (b) of the canvas.
# usage: menus_tour.sh PROGRAM DATA_DIR OUT_DIR WIDTH HEIGHT
P=$1; D=$2; O=$3; W=$4; H=$5
S=$(awk "BEGIN{print $W/1080}")
CH=$(awk "BEGIN{print $H/$S}")
CY=$(awk "BEGIN{print $CH/2}")
tap() { xdotool mousemove --window "$WIN" $(awk "BEGIN{printf \"%d %d\", $1*$S, $2*$S}") click 1; sleep "${3:-1.2}"; }
tapc() { tap "$1" $(awk "BEGIN{print $CY+$2}") "${3:-1.2}"; }
tapb() { tap "$1" $(awk "BEGIN{print $CH-$2}") "${3:-1.2}"; }
shot() { import -window "$WIN" "$O/$1.png"; }
key() { xdotool key --window "$WIN" "$1"; sleep "${2:-1.2}"; }

SDL_AUDIODRIVER=dummy "$P" --window "${W}x${H}" --data-dir "$D" --mute > "$O/log.txt" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --onlyvisible --pid $PID 2>/dev/null | head -1)
if [ -z "$WIN" ]; then echo "no window"; kill $PID; exit 1; fi
sleep 2.5
shot home
tap 100 115; shot settings          # the settings button
key Escape                          # closes the popup only
tap 950 570; shot category_menu     # the first row's menu button
tapc 360 110 3; shot casual_game    # Easy: a casual board
key Escape 1.5                      # back home
tap 540 570; shot levels            # the first row: its levels
tap 206 440 3; shot game            # the first tile: the level
tapb 797 102; shot letter_picker    # Letter hint
tapc 540 500                        # Cancel
tapb 282 102 1.5                    # Word hint (the coins drop below a letter hint's price)
tapb 797 102; shot not_enough_coins # Letter hint again
key Escape                          # closes the note
key Escape                          # to the levels
key Escape                          # home
tap 540 1830; shot unlock_category  # a locked row (Carnival)
key Escape
shot home_again
key Escape 2                        # at home: quits
if kill -0 $PID 2>/dev/null; then echo "still running"; kill $PID; exit 1; fi
wait $PID
echo "exit $?"
