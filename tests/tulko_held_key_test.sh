#!/usr/bin/env bash
# A key held down in tulko's window, on a virtual X server with openbox, typed with xdotool:
# the Enter that judges a wrong answer, held for seconds, judges it once. Its repeats neither
# answer the comment's "Press any key to try again." nor judge the same answer again; a new
# key press does answer the prompt.
# Usage: tulko_held_key_test.sh SUITE_DIR. Exit 77 (skip) when no X server can start.
set -u
suite=$1
fail() {
  echo "FAIL: $*"
  [ -f "${record:-}" ] && { echo "--- answers recorded:"; cat "$record"; }
  exit 1
}

. "$(dirname "$0")/x_desktop.sh"
start_desktop xdotool

cp -r "$suite/tulko" "$suite/AUXFILES" "$suite/DATA06" "$work/" || fail "cannot copy the program folder"
# The exercise's activity records, appended as each answer is judged.
record=$work/AUXFILES/RECORD.TMP
"$work/tulko" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Untitled$' | head -n1)
[ -n "$window" ] || fail "no tulko window"
xdotool windowactivate --sync "$window" >/dev/null 2>&1

# The key reader polls for a key, so one of the program's threads wakes up every few
# milliseconds while it waits; a pause or a blinking cursor wakes far less often.
wakeups() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {print $2}'; }
key_reader_waits() {
  local before after
  before=$(wakeups)
  sleep 0.3
  after=$(wakeups)
  paste <(echo "$before") <(echo "$after") | awk '$2 - $1 >= 6 {found = 1} END {exit !found}'
}
# key KEY: types the key once the key reader waits for it, and waits until the reader, having
# taken it, waits again.
key() {
  wait_for 30 key_reader_waits || fail "tulko does not wait for a key before $1"
  xdotool key "$1"
  wait_for 30 key_reader_waits || fail "tulko does not wait for a key after $1"
}
answers() { cat "$record" 2>/dev/null | awk '/ points /{n++} END {print n + 0}'; }

key Return        # the warranty notice
key Return        # the chooser: the first exercise
wait_for 30 grep -q 'Data file:' "$record" || fail "the exercise did not start"
# The instructions' "Press any key to continue" waits with key_wait (no polling): type until
# the page's key loop polls.
for _ in $(seq 20); do
  xdotool key space
  key_reader_waits && break
done
key x             # opens the answer line on a wrong answer
[ "$(answers)" = 0 ] || fail "an answer was judged before Enter"

# Enter held for 3 s: at the X server's repeat rate, tens of repeats.
xdotool keydown Return
wait_for 30 test "$(answers)" -ge 1 || fail "Enter did not judge the answer"
sleep 3
xdotool keyup Return
key_reader_waits
[ "$(answers)" = 1 ] || fail "holding Enter judged the answer $(answers) times"
# The comment's prompt still waits: a new press answers it and opens the answer line again,
# whose Enter judges again.
key Return
key Return
wait_for 30 test "$(answers)" -ge 2 || fail "a new Enter after the prompt did not judge the answer"
[ "$(answers)" = 2 ] || fail "two presses of Enter judged the answer $(answers) times"
echo "PASS"
