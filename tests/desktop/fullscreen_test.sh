#!/usr/bin/env bash
# fullscreen_test.sh DINOHAUL WORKDIR
# A first launch on a virtual display with no window manager: a second after it starts, the game
# goes full screen, and the window must then really cover the screen (the X window's own size, not
# only what SDL believes), so that the frame drawn for the screen is seen whole.
# Exits 77 (skipped) when Xvfb cannot start here or xdotool is missing; any other failure fails.
set -uo pipefail
bin="$1" work="$2"
rm -rf -- "$work"
mkdir -p -- "$work/data"

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
need_display "$work" xdotool

cat >"$work/watch.sh" <<'WATCH'
#!/usr/bin/env bash
# Starts the game in a small window, waits for its window to cover the 1280x720 screen, and stops it.
bin="$1" work="$2"
"$bin" --size 640x360 --no-vsync --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
covered=0
for _ in $(seq 1 600); do
  window="$(xdotool search --name '^DinoHaul$' 2>/dev/null | head -n 1)"
  if [[ -n "$window" ]]; then
    xdotool getwindowgeometry "$window" >"$work/geometry.txt" 2>/dev/null
    if grep -q 'Position: 0,0' "$work/geometry.txt" && grep -q 'Geometry: 1280x720' "$work/geometry.txt"; then
      covered=1
      break
    fi
  fi
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill "$game" 2>/dev/null
wait "$game"
cat "$work/geometry.txt" 2>/dev/null
((covered))
WATCH
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb-run -a "${screen[@]}" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$here/tsan.supp" \
  bash "$work/watch.sh" "$bin" "$work"
status=$?
cat "$work/game.log"
grep -q 'Desktop: full screen on, as the game switched it' "$work/game.log" ||
  { echo "FAIL: the game did not switch to full screen"; exit 1; }
((status == 0)) || { echo "FAIL: the window did not cover the screen"; exit 1; }
echo "PASS: the window covers the screen"
