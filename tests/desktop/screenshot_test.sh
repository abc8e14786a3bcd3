#!/usr/bin/env bash
# screenshot_test.sh DINOHAUL PNG_CHECK SCENARIO WORKDIR [FRAMES [CHECK_OPTION]]
# Plays SCENARIO in the game's window on a virtual display, renders FRAMES more frames (default
# 20), writes a screenshot and checks it with PNG_CHECK (given CHECK_OPTION, if any).
# Exits 77 (skipped) when Xvfb cannot start here; any other failure fails the test.
set -uo pipefail
bin="$1" check="$2" scenario="$3" work="$4" frames="${5:-20}" option="${6:-}"
rm -rf -- "$work"
mkdir -p -- "$work/data"

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
need_display "$work"

# Mesa's software renderer and a dummy sound device. The sanitizers look at our code, not the
# driver's: the leak check would list the driver's own allocations, and ThreadSanitizer sees the
# driver's uninstrumented threads (tsan.supp names only the driver's libraries).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb-run -a "${screen[@]}" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$here/tsan.supp" \
  "$bin" --scenario "$scenario" --screenshot "$work/shot.png" --frames "$frames" --no-vsync \
  --data-dir "$work/data" --seed 1 >"$work/run.log" 2>&1
status=$?
cat "$work/run.log"
if ((status != 0)); then
  echo "FAIL: dinohaul exited with status $status"
  exit 1
fi
grep -q '^# PASSED' "$work/run.log" || { echo "FAIL: the scenario did not run to its end"; exit 1; }
grep -q '^# screenshot ' "$work/run.log" || { echo "FAIL: no screenshot summary"; exit 1; }
"$check" ${option:+"$option"} "$work/shot.png"
