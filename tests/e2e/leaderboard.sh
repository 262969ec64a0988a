#!/bin/sh
# Two players on one game server (run under xvfb-run). ALICE plays two levels online; BOB plays one
# level while the server cannot be reached, so his progress stays on his device. Then each opens
# the game in a window with the server up (BOB's launch reports what he won offline), taps the
# leaderboard button, and the leaderboard is photographed; hiding the window sends "Pause".
# Every wait is on the log and gives up after a minute.
# usage: leaderboard.sh GAME SERVER OUT_DIR WIDTH HEIGHT
G=$1; SRV=$2; O=$3; W=$4; H=$5
S=$(awk "BEGIN{print $W/1080}")
export SDL_AUDIODRIVER=dummy

fail() { echo "$1"; [ -n "$PID" ] && kill "$PID" 2>/dev/null; kill "$SPID" 2>/dev/null; exit 1; }
# Waits until FILE holds LINE.
wait_for() {
  i=0
  until grep -qF -- "$2" "$1" 2>/dev/null; do
    i=$((i + 1))
    [ "$i" -gt 600 ] && fail "timed out waiting for '$2' in $1"
    sleep 0.1
  done
}

# New players start with the game's own starting coins, as on the server built into the game.
"$SRV" --port 0 --new_player_point 50 --database "$O/server.sqlite" >"$O/server.out" 2>"$O/server.err" &
SPID=$!
wait_for "$O/server.out" "listening on "
URL=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$O/server.out" | head -1)
[ -n "$URL" ] || fail "no server address"

for p in alice bob; do mkdir -p "$O/$p"; done
printf '{"USER_NAME_KEY":"ALICE"}' >"$O/alice/preferences.json"
printf '{"USER_NAME_KEY":"BOB"}' >"$O/bob/preferences.json"

# Both play at once, offscreen, in 1/60 s steps. Port 1 of loopback takes no connection.
"$G" --offscreen --mute --window 540x960 --data-dir "$O/alice" --server "$URL" --autoplay --fixed-step \
  --frames 1260 2>"$O/alice_play.log" &
A=$!
"$G" --offscreen --mute --window 540x960 --data-dir "$O/bob" --server http://127.0.0.1:1 --autoplay --fixed-step \
  --frames 760 2>"$O/bob_play.log" &
B=$!
wait $A || fail "ALICE's game failed"
wait $B || fail "BOB's game failed"

# The leaderboard of one player, in a window of the size asked for.
board() {
  LOG="$O/$1_board.log"
  "$G" --window "${W}x${H}" --mute --data-dir "$O/$1" --server "$URL" >"$LOG" 2>&1 &
  PID=$!
  WIN=$(xdotool search --sync --onlyvisible --pid $PID 2>/dev/null | head -1)
  [ -n "$WIN" ] || fail "no window for $1"
  wait_for "$LOG" "[GameManager] Synchronised with the game server"
  [ "$1" = bob ] && wait_for "$LOG" '[{"result":"ok"}]'
  sleep 1
  # The trophy button at the left of the home screen's bar (canvas units of the 1080-wide reference).
  xdotool mousemove --window "$WIN" $(awk "BEGIN{printf \"%d %d\", 236*$S, 115*$S}") click 1
  wait_for "$LOG" "[VeskRankMgr] "
  sleep 1.2
  import -window "$WIN" "$O/$1_board.png"
  # Out of sight: the game goes to the background.
  xdotool windowunmap "$WIN"
  wait_for "$LOG" '"event":"Pause"'
  kill -TERM $PID
  wait $PID
  PID=
}
board bob
board alice
kill -TERM $SPID
wait $SPID
exit 0
