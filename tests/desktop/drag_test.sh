#!/usr/bin/env bash
# drag_test.sh DINOHAUL PNG_CHECK BEFORE AFTER WORKDIR [CHECK_OPTION]
# Plays the scenario BEFORE and the scenario AFTER (the same, with a drag) in the game's window on a
# virtual display, a screenshot of each, and checks that the drag turned the view: the two pictures
# differ in their middle. With CHECK_OPTION, the first picture is also checked with it.
# Exits 77 (skipped) when Xvfb cannot start here; any other failure fails the test.
set -uo pipefail
bin="$1" check="$2" before="$3" after="$4" work="$5" option="${6:-}"
rm -rf -- "$work"
mkdir -p -- "$work"

source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
need_display "$work"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shoot() {  # shoot SCENARIO NAME
  mkdir -p -- "$work/$2"
  xvfb-run -a "${screen[@]}" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$here/tsan.supp" \
    "$bin" --scenario "$1" --screenshot "$work/$2.png" --frames 1 --no-vsync \
    --data-dir "$work/$2" --seed 1 >"$work/$2.log" 2>&1
  local status=$?
  cat "$work/$2.log"
  if ((status != 0)); then
    echo "FAIL: dinohaul exited with status $status ($2)"
    exit 1
  fi
  grep -q '^# PASSED' "$work/$2.log" || { echo "FAIL: the scenario $2 did not run to its end"; exit 1; }
}
shoot "$before" before
shoot "$after" after
if [[ -n "$option" ]]; then
  "$check" "$option" "$work/before.png" || exit 1
fi
"$check" --differ "$work/before.png" "$work/after.png"
