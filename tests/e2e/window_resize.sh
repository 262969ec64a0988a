#!/bin/sh
# The game in a real window (run under xvfb-run) resized by hand past the largest window it makes
# and back, CYCLES times: the size is held to the cap, and what was made for the large size is let
# go on the way back. Writes "rss_start KB", "rss_big_N KB", "rss_small_N KB" and "peak KB" to FIGURES_FILE.
# Every wait is on the log and gives up after a minute.
# usage: window_resize.sh GAME DATA_DIR BIG CYCLES FIGURES_FILE
G=$1; D=$2; BIG=$3; CYCLES=$4; F=$5
export SDL_AUDIODRIVER=dummy
LOG="$D/game.log"
fail() { echo "$1"; [ -n "$PID" ] && kill "$PID" 2>/dev/null; exit 1; }
# Waits until LOG holds LINE at least N times.
wait_for() {
  i=0
  until [ "$(grep -cF -- "$1" "$LOG" 2>/dev/null)" -ge "$2" ]; do
    i=$((i + 1))
    [ "$i" -gt 600 ] && fail "timed out waiting for '$1' x$2"
    sleep 0.1
  done
}
rss() { awk '/VmRSS/ {print $2}' "/proc/$PID/status"; }
# Waits (20 s at most) until the resident size is above (op -gt) or below (-lt) KB; prints it.
wait_rss() {
  i=0
  until [ "$(rss)" "$1" "$2" ]; do
    i=$((i + 1))
    [ "$i" -gt 200 ] && break
    sleep 0.1
  done
  rss
}

mkdir -p "$D"
"$G" --data-dir "$D" --window 540x960 --mute >"$LOG" 2>&1 &
PID=$!
wait_for "[ScreenController] Screen main is in place" 1
WID=$(xdotool search --sync --pid "$PID" | tail -1)
[ -n "$WID" ] || fail "no window"
START=$(rss)
echo "rss_start $START" >>"$F"
n=1
while [ "$n" -le "$CYCLES" ]; do
  xdotool windowsize "$WID" "$BIG" "$BIG"
  wait_for "[SdlPlatform] Window resized to ${BIG}x${BIG}, kept at " "$n"
  # The large frames take some 100 MB more; the small ones come back under the start plus a margin.
  echo "rss_big_$n $(wait_rss -gt $((START + 102400)))" >>"$F"
  echo "geometry_$n $(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p')" >>"$F"
  xdotool windowsize "$WID" 540 960
  wait_for "[SdlPlatform] Window shrank to 540x960" "$n"
  echo "rss_small_$n $(wait_rss -lt $((START + 65536)))" >>"$F"
  n=$((n + 1))
done
echo "peak $(awk '/VmHWM/ {print $2}' "/proc/$PID/status")" >>"$F"
kill "$PID"
wait "$PID" 2>/dev/null
exit 0
