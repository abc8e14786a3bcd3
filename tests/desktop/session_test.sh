#!/usr/bin/env bash
# session_test.sh DINOHAUL WORKDIR
# A desktop session on a virtual display, recorded while a player (xdotool) clicks, drags and types
# at the window, and reports a problem with F9; then the recording replayed headless from a fresh
# data folder must print the session's log line for line, and the report folder must hold the
# recording, its saved game and its log.
# Exits 77 (skipped) when Xvfb cannot start here or xdotool is missing; any other failure fails.
set -uo pipefail
bin="$1" work="$2"
rm -rf -- "$work"
mkdir -p -- "$work"

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
need_display "$work" xdotool

# A saved game to begin from, so that the recording has one to carry.
printf 'prefs set-int TotalCoins 700\nprefs set-int UnlockedLevels 3\nprefs set-string IsGotWelcomeGift true\nboot\nframes 30\n' \
  >"$work/saved.scn"
"$bin" --headless --scenario "$work/saved.scn" --data-dir "$work/data" >"$work/saved.log" 2>&1 ||
  { cat "$work/saved.log"; echo "FAIL: the saved game was not made"; exit 1; }

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
# The player: waits for the window, then clicks about the menu, drags, types and reports.
bin="$1" work="$2"
"$bin" --data-dir "$work/data" --record "$work/session.scn" --windowed --no-vsync \
  >"$work/session.out" 2>&1 &
game=$!
# The clicks are for the menu: wait until it is up (a sanitizer build on a busy machine takes a
# while to open the window), then a moment for its pages to settle.
for ((waited = 0; waited < 3000; waited++)); do
  grep -q 'OnSceneLoaded MenuScene' "$work/session.scn.log" 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
sleep 1
for at in "640 600" "1000 650" "640 360" "300 650" "640 500"; do
  xdotool mousemove $at click 1
  sleep 0.15
done
xdotool mousemove 300 300 mousedown 1 mousemove 420 330 mousemove 560 360 mouseup 1
xdotool key space Left Right Escape
sleep 0.3
xdotool key F9
sleep 0.5
xdotool key ctrl+q  # the window closes, and the session ends
for ((waited = 0; waited < 600; waited++)); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the window did not close on Ctrl+Q within a minute" >&2
  kill "$game"
  wait "$game"
  exit 1
fi
wait "$game"
PLAYER
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb-run -a "${screen[@]}" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$here/tsan.supp" \
  bash "$work/player.sh" "$bin" "$work"
status=$?
cat "$work/session.out"
((status == 0)) || { echo "FAIL: the session ended with status $status"; exit 1; }
for what in "feed touch-begin" "feed key" "frame-time" "start-from"; do
  grep -q "^$what" "$work/session.scn" || { echo "FAIL: the recording has no '$what' line"; exit 1; }
done

"$bin" --headless --scenario "$work/session.scn" --data-dir "$work/replay" >"$work/replay.out" 2>&1
status=$?
tail -n 3 "$work/replay.out"
((status == 0)) || { echo "FAIL: the replay ended with status $status"; exit 1; }
if ! diff <(grep '^\[' "$work/replay.out") "$work/session.scn.log" >"$work/diff.txt"; then
  head -n 20 "$work/diff.txt"
  echo "FAIL: the replay's log differs from the session's"
  exit 1
fi
lines=$(wc -l <"$work/session.scn.log")
((lines > 20)) || { echo "FAIL: the session's log has only $lines lines"; exit 1; }

report=$(ls -d "$work"/data/reports/report-* 2>/dev/null | head -n 1)
[[ -n "$report" && -f "$report/session.scn" && -f "$report/session.scn.log" && -f "$report/session.scn.start/prefs.db" ]] ||
  { ls -R "$work/data/reports" 2>/dev/null; echo "FAIL: the problem report lacks the recording, its log or its saved game"; exit 1; }
echo "PASS: $lines log lines replayed alike; the report is in $report"
