# Sourced by the desktop tests: `need_display WORK [TOOL...]` makes sure a virtual display can be
# had (xvfb-run and the other tools named are installed, and an Xvfb starts here), and sets `screen`,
# the options that give xvfb-run a 1280x720 screen. Where it cannot, the test is skipped: exit 77.
need_display() {
  local work="$1" tool
  shift
  for tool in xvfb-run "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/packages.txt lists it)"
      exit 77
    fi
  done
  screen=(-s "-screen 0 1280x720x24")
  if ! xvfb-run -a "${screen[@]}" true >"$work/xvfb-probe.log" 2>&1; then
    cat "$work/xvfb-probe.log"
    echo "SKIP: Xvfb cannot start on this machine"
    exit 77
  fi
}
