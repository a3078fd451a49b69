# A desktop for the window tests, sourced by them: a private virtual X server with the openbox
# window manager. Sets `work` (a temporary folder removed at exit) and `pids` (processes ended
# at exit); the sourcing script defines fail() first.

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: true once the command succeeds, false when the time runs out.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  "$@"
}

# start_desktop TOOL...: checks that the tools are installed, starts the X server (exit 77, a
# skip, when none can start) and the window manager, and exports DISPLAY.
start_desktop() {
  if ! command -v Xvfb >/dev/null; then echo "SKIP: Xvfb is not installed"; exit 77; fi
  local tool
  for tool in openbox xprop "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
  done
  # Xvfb picks a free display itself and writes its number to the descriptor given.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  wait_for 10 test -s "$work/display" || { echo "SKIP: no X server could start"; exit 77; }
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # The manager runs once it names itself on the root window.
  wait_for 20 wm_running || fail "openbox did not start"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
