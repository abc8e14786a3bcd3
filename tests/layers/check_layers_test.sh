#!/usr/bin/env bash
# scripts/check-layers on small trees: a sound tree passes, and each kind of wrong include, a file
# outside every layer and an allow entry gone stale fail with the file and line named.
# Usage: check_layers_test.sh CHECK_LAYERS_SCRIPT
set -uo pipefail

check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of four layers: app → game → state → platform, tests open, one allowed exception.
make_tree() {
  local t="$1"
  rm -rf "$t" && mkdir -p "$t"/{cmake,platform,state,game,app,tests}
  cat >"$t/cmake/layers.txt" <<'RULES'
# fixture rules
layer platform
layer state     platform
layer game      state platform
layer app       game state platform
open  tests

allow state/Wallet.cpp game/Level.h
RULES
  printf '#pragma once\n#include <string>\n' >"$t/platform/Store.h"
  printf '#include "state/Wallet.h"\n#include "platform/Store.h"\n#include "game/Level.h"\n' >"$t/state/Wallet.cpp"
  printf '#pragma once\n#include "platform/Store.h"\n' >"$t/state/Wallet.h"
  printf '#pragma once\n  #  include "state/Wallet.h"\n' >"$t/game/Level.h"
  printf '#include "game/Level.h"\n#include <vector>\n' >"$t/app/Main.cpp"
  printf '#include "Helper.h"\n#include "app/Main.cpp"\n' >"$t/tests/LevelTest.cpp"
  mkdir -p "$t/build/x" && printf '#include "app/Main.cpp"\n' >"$t/build/x/Generated.h"  # not checked
}

# case NAME EXPECTED_STATUS EXPECTED_LINE EDIT: runs EDIT in a fresh tree, then the check.
case_() {
  local name="$1" status="$2" expected="$3" edit="$4" t="$work/$1" out rc
  make_tree "$t"
  (cd "$t" && eval "$edit")
  out="$(bash "$check" "$t" 2>&1)"; rc=$?
  if [[ $rc -ne $status ]]; then
    echo "FAIL $name: exit $rc, expected $status; output:"; echo "$out"; failures=$((failures + 1))
  elif [[ -n "$expected" && "$out" != *"$expected"* ]]; then
    echo "FAIL $name: expected a line containing: $expected"; echo "got: $out"; failures=$((failures + 1))
  elif [[ -z "$expected" && -n "$out" ]]; then
    echo "FAIL $name: expected no output, got: $out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case_ sound_tree 0 "" ':'
case_ upward_include 1 'game/Level.cpp:2: game may not include "app/Main.h" (game may include: game state platform)' \
  'printf "#include \"game/Level.h\"\n#include \"app/Main.h\"\n" > game/Level.cpp'
case_ platform_reaches_up 1 'platform/Store.h:3: platform may not include "state/Wallet.h"' \
  'printf "#include \"state/Wallet.h\"\n" >> platform/Store.h'
case_ angle_include_of_a_layer 1 'state/Wallet.h:3: state may not include "game/Level.h"' \
  'printf "#include <game/Level.h>\n" >> state/Wallet.h'
case_ include_not_from_the_root 1 'game/Level.h:3: write the include from the repository root' \
  'printf "#include \"Level2.h\"\n" >> game/Level.h'
case_ include_through_a_parent 1 'game/Level.h:3: write the include from the repository root' \
  'printf "#include \"../app/Main.h\"\n" >> game/Level.h'
case_ folder_in_no_layer 1 'misc/Tool.cpp:1: the folder "misc" is in no layer of cmake/layers.txt' \
  'mkdir misc && printf "int x;\n" > misc/Tool.cpp'
case_ stale_allow_entry 1 'cmake/layers.txt:8: allow state/Wallet.cpp game/Level.h: no such include line' \
  'sed -i "/game\/Level.h/d" state/Wallet.cpp'
# Two offences in one tree are both named, not just the first.
t="$work/both"; make_tree "$t"
printf '#include "tests/LevelTest.cpp"\n' >>"$t/app/Main.cpp"; printf '#include "app/Main.cpp"\n' >>"$t/platform/Store.h"
n="$(bash "$check" "$t" | grep -c ': .* may not include ')"
if [[ "$n" != 2 ]]; then echo "FAIL both_offences_reported: $n lines"; failures=$((failures + 1)); else echo "ok   both_offences_reported"; fi

exit $((failures > 0))
