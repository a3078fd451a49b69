#!/usr/bin/env bash
# Window smoke test: runs the window backend's smoke program on a virtual X server, types keys
# into its "Untitled" window with xdotool and checks the key texts the program read, then
# answers the runtime error dialog with C and checks that the program went on.
# Usage: window_smoke_test.sh SMOKE_PROGRAM. Exit 77 (skip) only when no X server can start.
set -u
prog=$1
work=$(mktemp -d)
xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/out" ] && { echo "--- program wrote:"; cat "$work/out"; }; exit 1; }

if ! command -v Xvfb >/dev/null; then echo "SKIP: Xvfb is not installed"; exit 77; fi
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/setup.sh installs it)"

# Xvfb picks a free display itself and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then echo "SKIP: no X server could start"; exit 77; fi
export DISPLAY=":$(head -n1 "$work/display")"

WINDOW_SMOKE_OUT="$work/out" "$prog" &
prog_pid=$!
for _ in $(seq 150); do grep -q ready "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/out" 2>/dev/null || fail "the program did not start"
window=$(timeout 15 xdotool search --sync --name '^Untitled$' | head -n1)
[ -n "$window" ] || fail "no window titled Untitled"
xdotool windowfocus "$window"
sleep 0.3

# a (key_wait), then polled: F1, Down, Ctrl+Left, Alt+T, á, Enter, Esc.
for key in a F1 Down ctrl+Left alt+t aacute Return Escape; do
  xdotool key "$key"
  sleep 0.1
done
expected=$'ready\n61\n003b\n0050\n0073\n0014\na0\n0d\n1b'
for _ in $(seq 100); do
  [ "$(head -n9 "$work/out")" = "$expected" ] && break
  sleep 0.1
done
[ "$(head -n9 "$work/out")" = "$expected" ] || fail "keys read differ from: $expected"

# The error dialog takes C to go on; a C typed before it opened would only sit in the buffer.
for _ in $(seq 40); do
  grep -q continued "$work/out" && break
  xdotool key c
  sleep 0.25
done
grep -q continued "$work/out" || fail "the error dialog did not let the program go on"

for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end after running off its end"
wait "$prog_pid"
status=$?
prog_pid=""
[ "$status" = 0 ] || fail "exit code $status, expected 0"
echo "PASS"
