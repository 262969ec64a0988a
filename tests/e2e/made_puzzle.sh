#!/bin/sh
# A puzzle made for a friend, from typing to completing, in a real X window (run under xvfb-run)
# at 540x960: "Make a puzzle" on home, a title and five words typed, Preview, Play, each word
# found by a drag across it (the placements come from `lumigrid-levels show --code` of the code
# the game made), the level completed popup. Positions are canvas units of the 1080-wide reference.
# usage: made_puzzle.sh PROGRAM LEVELS_TOOL DATA_DIR OUT_DIR
P=$1; T=$2; D=$3; O=$4
S=0.5
LOG="$O/log.txt"

count() { grep -cF -- "$1" "$LOG" 2>/dev/null || true; }
wait_log() {
  i=0
  while [ "$(count "$1")" -lt "$2" ]; do
    i=$((i + 1))
    if [ "$i" -gt 600 ]; then echo "timed out waiting for: $1"; kill $PID; exit 1; fi
    if ! kill -0 $PID 2>/dev/null; then echo "the game ended while waiting for: $1"; exit 1; fi
    sleep 0.1
  done
}
# Waits for LINE to appear once more than it does when the step starts.
step() { N=$(( $(count "$1") + 1 )); shift; "$@"; }
px() { awk "BEGIN{printf \"%d\", $1*$S}"; }
tap() { xdotool mousemove --window "$WIN" "$(px "$1")" "$(px "$2")" click 1; sleep 0.3; }
shot() { import -window "$WIN" "$O/$1.png"; }

SDL_AUDIODRIVER=dummy "$P" --window 540x960 --data-dir "$D" --mute > "$LOG" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --onlyvisible --pid $PID 2>/dev/null | head -1)
if [ -z "$WIN" ]; then echo "no window"; kill $PID; exit 1; fi
wait_log "[ScreenController] Screen main is in place" 1
wait_log "[GameManager] Synchronised with the game server" 1
sleep 1

N=$(( $(count "[PopupController] Popup make_puzzle is open") + 1 ))
tap 790 980                                     # Make a puzzle
wait_log "[PopupController] Popup make_puzzle is open" $N
tap 540 310; xdotool type --delay 20 "For Sam"   # the title
tap 540 440; xdotool type --delay 20 "apple, pear, plum, ice cream, cherry"
tap 320 1500                                    # Preview
wait_log "[MakePuzzlePopup] Made the puzzle" 1
shot preview
tap 320 1660                                    # Play
wait_log "[CharacterGrid] The letters are in" 1
sleep 1
CODE=$(grep -o "Made the puzzle [A-Za-z0-9_-]*" "$LOG" | tail -1 | cut -d' ' -f4)
"$T" show --code "$CODE" > "$O/board.txt" || { echo "the code is refused"; kill $PID; exit 1; }
shot board
# An 8 x 8 board: cell (r, c) centres at (120 + 120c, 416 + 120r).
grep -E "^  [A-Z ]+ +row [0-9]+, col [0-9]+, " "$O/board.txt" | while read -r line; do
  word=$(echo "$line" | sed -E 's/ +row .*//; s/ //g')
  r=$(echo "$line" | sed -E 's/.*row ([0-9]+),.*/\1/')
  c=$(echo "$line" | sed -E 's/.*col ([0-9]+),.*/\1/')
  dir=$(echo "$line" | sed -E 's/.*, //')
  dr=0; dc=0
  case "$dir" in
    Up) dr=-1 ;; Down) dr=1 ;; Left) dc=-1 ;; Right) dc=1 ;;
    UpLeft) dr=-1; dc=-1 ;; UpRight) dr=-1; dc=1 ;; DownLeft) dr=1; dc=-1 ;; DownRight) dr=1; dc=1 ;;
  esac
  n=$(( ${#word} - 1 ))
  x1=$((120 + 120 * c)); y1=$((416 + 120 * r))
  x2=$((x1 + 120 * dc * n)); y2=$((y1 + 120 * dr * n))
  xdotool mousemove --window "$WIN" "$(px $x1)" "$(px $y1)" mousedown 1
  sleep 0.2
  xdotool mousemove --window "$WIN" "$(px $(( (x1 + x2) / 2 )))" "$(px $(( (y1 + y2) / 2 )))"
  sleep 0.2
  xdotool mousemove --window "$WIN" "$(px $x2)" "$(px $y2)"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.4
done
wait_log "[LevelCompletedPopup] A code's board is complete" 1
wait_log "[PopupController] Popup level_completed is open" 1
shot completed
kill $PID
wait $PID 2>/dev/null
exit 0
