#!/usr/bin/env bash
# Window states on a desktop: a virtual X server with the openbox window manager, driven with
# xdotool as a user would.
# - A program waiting for a key (the key reader's polling loop, blinking cursor) takes next to
#   no processor time whether its window is shown, minimised, fully covered by another window
#   or unmapped, and still reads keys once shown again. Each state is waited for (as the
#   window manager and the X server report it) before the program's processor ticks are read
#   from /proc over a few seconds.
# - tulko's and tulkolog's windows carry their WM_CLASS (taskbars group by it; the desktop
#   entry's StartupWMClass names it).
# Usage: window_states_test.sh SMOKE_PROGRAM SUITE_DIR. Exit 77 (skip) when no X server starts.
set -u
prog=$1
suite=$2
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/x_desktop.sh"
start_desktop xdotool xwininfo xmessage

# no_window TITLE_PATTERN: whether no window of that title is shown.
no_window() {
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]
}

# start_window PROGRAM_PATH TITLE_PATTERN [NAME=VALUE...]: starts the program, waits for its
# visible window and sets `pid` and `window`. The window of a program ended before (slow to go
# under the sanitizer build) must be gone first, or it would be taken for the new one.
start_window() {
  local path=$1 title=$2
  shift 2
  wait_for 20 no_window "$title" || fail "a window titled $title is still shown before $path starts"
  env "$@" "$path" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "$path: no visible window titled $title"
}

# ---- processor time in each window state ----
: >"$work/out"
start_window "$prog" '^Untitled$' WINDOW_SMOKE_OUT="$work/out" WINDOW_SMOKE_READER=1
wait_for 20 grep -q '^waiting$' "$work/out" || fail "the program does not wait for a key"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# cpu_in STATE: the program's processor ticks over 3 s must stay under 10 % of one core
# (a waiting window takes well under 1 %; a spinning one takes 50-100 %).
cpu_in() {
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(ticks)
  sleep 3
  after=$(ticks)
  echo "$1: $((after - before)) ticks of $((3 * hz)) in 3 s"
  [ $((after - before)) -lt $((3 * hz / 10)) ] || fail "$1: the waiting program spins a core"
}
map_state() { xwininfo -id "$window" | grep -q "Map State: $1"; }
net_state_has() { xprop -id "$window" _NET_WM_STATE | grep -q "$1"; }
# The cover is the active window and its rectangle holds the program's window.
covered() {
  local cover=$1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$cover" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/W/')"
  eval "$(xdotool getwindowgeometry --shell "$cover" | sed 's/^/C/')"
  [ "$CX" -le "$WX" ] && [ "$CY" -le "$WY" ] &&
    [ $((CX + CWIDTH)) -ge $((WX + WWIDTH)) ] && [ $((CY + CHEIGHT)) -ge $((WY + WHEIGHT)) ]
}
# reads_keys: the program, shown and active again, still reads a key typed into it.
reads_keys() {
  local before
  before=$(grep -c '^waiting$' "$work/out")
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  wait_for 10 map_state IsViewable || fail "$1: the window did not show again"
  xdotool key --window "$window" b
  wait_for 20 test "$(grep -c '^waiting$' "$work/out")" -gt "$before" ||
    fail "$1: the program no longer reads keys once shown again"
}

xdotool windowactivate --sync "$window" >/dev/null 2>&1
wait_for 10 map_state IsViewable || fail "the window is not shown"
cpu_in shown

xdotool windowminimize "$window"
wait_for 10 net_state_has _NET_WM_STATE_HIDDEN || fail "the window manager did not minimise the window"
wait_for 10 map_state IsUnMapped || fail "the minimised window is still mapped"
cpu_in minimised
reads_keys minimised

xmessage -name cover -geometry 1024x768+0+0 "a window on top" >/dev/null 2>&1 &
cover_pid=$!
pids+=("$cover_pid")
cover=$(timeout 20 xdotool search --sync --onlyvisible --classname '^cover$' | head -n1)
[ -n "$cover" ] || fail "no covering window"
xdotool windowmove "$cover" 0 0 windowactivate --sync "$cover" >/dev/null 2>&1
wait_for 10 covered "$cover" || fail "the other window does not cover the program's window"
cpu_in covered
kill "$cover_pid"
reads_keys covered

xdotool windowunmap --sync "$window"
wait_for 10 map_state IsUnMapped || fail "the window was not unmapped"
cpu_in unmapped
xdotool windowmap --sync "$window"
reads_keys unmapped
cpu_in "shown again"
kill "$pid"
wait "$pid" 2>/dev/null

# ---- each text program's window class ----
mkdir -p "$work/suite"
cp -r "$suite/tulko" "$suite/AUXFILES" "$suite/DATA06" "$work/suite/" || fail "cannot copy the program folder"
for name in tulko tulkolog; do
  path=$work/suite/$name
  [ "$name" = tulkolog ] && path=$work/suite/AUXFILES/tulkolog
  start_window "$path" '^Untitled$'
  class=$(xprop -id "$window" WM_CLASS)
  echo "$name: $class"
  [ "$class" = "WM_CLASS(STRING) = \"$name\", \"$name\"" ] || fail "$name: window class is '$class'"
  kill "$pid"
  wait "$pid" 2>/dev/null
done
echo "PASS"
