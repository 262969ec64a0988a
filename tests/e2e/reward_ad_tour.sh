#!/bin/sh
# The reward ad as a player meets it, with the local test ad network (--ads-local), in a real X
# window (run under xvfb-run) with taps through xdotool: the consent question, the reward button
# once an ad has loaded, the placeholder card while the ad plays, the reward notice, and Escape at
# home quitting. A screenshot after each step; each step waits for the log line that names it.
# Positions are canvas units of the 1080-wide reference, from the middle (c) or bottom (b).
# usage: reward_ad_tour.sh PROGRAM DATA_DIR OUT_DIR WIDTH HEIGHT
P=$1; D=$2; O=$3; W=$4; H=$5
S=$(awk "BEGIN{print $W/1080}")
CH=$(awk "BEGIN{print $H/$S}")
CY=$(awk "BEGIN{print $CH/2}")
LOG="$O/log.txt"

count() { grep -cF -- "$1" "$LOG" 2>/dev/null || true; }
wait_log() {
  i=0
  while [ "$(count "$1")" -lt "$2" ]; do
    i=$((i + 1))
    if [ "$i" -gt 600 ]; then echo "timed out waiting for: $1"; kill $PID; exit 1; fi
    if ! kill -0 $PID 2>/dev/null && [ "$(count "$1")" -lt "$2" ]; then echo "the game ended while waiting for: $1"; exit 1; fi
    sleep 0.1
  done
}
tap() { xdotool mousemove --window "$WIN" $(awk "BEGIN{printf \"%d %d\", $1*$S, $2*$S}") click 1; }
tapc() { tap "$1" $(awk "BEGIN{print $CY+$2}"); }
tapb() { tap "$1" $(awk "BEGIN{print $CH-$2}"); }
shot() { import -window "$WIN" "$O/$1.png"; }

SDL_AUDIODRIVER=dummy "$P" --window "${W}x${H}" --data-dir "$D" --mute --ads-local > "$LOG" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --onlyvisible --pid $PID 2>/dev/null | head -1)
if [ -z "$WIN" ]; then echo "no window"; kill $PID; exit 1; fi
wait_log "[GameManager] Synchronised with the game server" 1
wait_log "[PopupController] Showing popup ads_consent" 1
sleep 1
shot consent
tapc 540 110                                     # Personalised ads
wait_log "[FirstAdNetwork] Reward Ad loaded" 1
sleep 1
shot reward_button
REPORTS=$(count '[{"result":"ok"}]')
tapb 540 130                                     # the reward button
wait_log "[FirstAdNetwork] Reward Ad shown" 1
sleep 1
shot placeholder
wait_log "[PopupController] Showing popup reward_ad_granted" 1
sleep 1
shot granted
wait_log '[{"result":"ok"}]' $((REPORTS + 1))     # the server has the coins
tapc 540 190                                     # OK
sleep 1
shot home_after
xdotool key --window "$WIN" Escape               # at home: quits
i=0
while kill -0 $PID 2>/dev/null; do
  i=$((i + 1))
  if [ "$i" -gt 300 ]; then echo "still running"; kill $PID; exit 1; fi
  sleep 0.1
done
wait $PID
echo "exit $?"
