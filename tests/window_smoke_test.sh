#!/usr/bin/env bash
# Window smoke test: runs the window backend's smoke program on a virtual X server, types keys
# into its "Untitled" window with xdotool and checks the key texts the program read, then
# answers the runtime error dialog with C and checks that the program went on; then types dead
# keys of a Spanish and a US-international layout and Compose sequences into it.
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

# start_program [NAME=VALUE...]: starts the program with these variables set, waits for its
# window and gives it the focus.
start_program() {
  : >"$work/out"
  env WINDOW_SMOKE_OUT="$work/out" "$@" "$prog" &
  prog_pid=$!
  for _ in $(seq 150); do grep -q ready "$work/out" 2>/dev/null && break; sleep 0.1; done
  grep -q ready "$work/out" 2>/dev/null || fail "the program did not start"
  local window
  window=$(timeout 15 xdotool search --sync --name '^Untitled$' | head -n1)
  [ -n "$window" ] || fail "no window titled Untitled"
  xdotool windowfocus "$window"
  # Keys typed before the focus has arrived would go elsewhere.
  for _ in $(seq 300); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] || fail "the window did not get the focus"
}

# expect_end WHAT: waits for the program to end by itself, with exit code 0.
expect_end() {
  for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog_pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$prog_pid"
  local status=$?
  prog_pid=""
  [ "$status" = 0 ] || fail "$1: exit code $status, expected 0"
}

start_program

# a (key_wait), then polled: F1, Down, Ctrl+Left, Alt+T, á, Enter, Esc. The pause paces the
# typing (xdotool types á through a keycode it maps only for that key); the check below waits
# for what the program wrote.
for key in a F1 Down ctrl+Left alt+t aacute Return Escape; do
  xdotool key "$key"
  sleep 0.1
done
expected=$'ready\n61\n003b\n0050\n0073\n0014\na0\n0d\n1b'
for _ in $(seq 300); do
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

expect_end "after running off its end"

# Dead keys of a Spanish, then a US-international layout, then Compose sequences, read as the key reader reads them
# (the keys waiting are thrown away before each read). Each group is typed only once the
# program waits again, so that flush never meets a key the test typed.
# The layouts are set while the program is connected: the X server goes back to its own
# layout whenever its last client leaves.
command -v setxkbmap >/dev/null || fail "setxkbmap is not installed (scripts/setup.sh installs it)"
start_program WINDOW_SMOKE_READER=1
setxkbmap -layout es || fail "setxkbmap could not set the Spanish layout"
expected=()
# type_group "XDOTOOL KEYS" HEX...: waits until the program waits for its next key, types the
# keys, and expects the key texts HEX...
type_group() {
  local keys=$1
  shift
  local wanted=$((${#expected[@]} + 1))
  for _ in $(seq 100); do
    [ "$(grep -c '^waiting$' "$work/out")" -ge "$wanted" ] && break
    sleep 0.1
  done
  [ "$(grep -c '^waiting$' "$work/out")" -ge "$wanted" ] || fail "the program stopped reading keys"
  # shellcheck disable=SC2086
  xdotool key $keys
  expected+=("$@")
}
type_group "dead_acute a" a0
type_group "dead_acute shift+a" b5
type_group "dead_acute shift+i" d6
type_group "dead_diaeresis u" 81
type_group "dead_diaeresis shift+u" 9a
type_group "dead_circumflex h" 5e 68        # the caret and the key it could not join
type_group "dead_acute s" 27 73
type_group "dead_acute space" 27
type_group "dead_grave e" 8a
type_group "shift+alt+a" b5
setxkbmap -layout us -variant intl || fail "setxkbmap could not set the US-international layout"
type_group "dead_acute s" 27 73            # It's
type_group "dead_acute u" a3
type_group "dead_tilde n" a4
# Compose sequences make what they make in other programs (the locale's compose table).
setxkbmap -layout us -option compose:ralt || fail "setxkbmap could not set a Compose key"
type_group "Multi_key apostrophe a" a0
type_group "Multi_key asciitilde n" a4
type_group "Multi_key question question" a8
type_group "Multi_key apostrophe shift+e" 90
type_group "apostrophe a" 27 61             # without Compose, the keys themselves
type_group "Escape" 1b
want=$(printf '%s\n' "${expected[@]}")
for _ in $(seq 100); do
  [ "$(grep -v -e '^waiting$' -e '^ready$' "$work/out")" = "$want" ] && break
  sleep 0.1
done
got=$(grep -v -e '^waiting$' -e '^ready$' "$work/out")
[ "$got" = "$want" ] || fail "dead keys: read $(tr '\n' ' ' <<<"$got"), expected ${expected[*]}"
expect_end "dead keys"
echo "PASS"
