#!/usr/bin/env bash
# A classroom folder shared by a group, as README's "Installing" sets it up: a teacher's install
# that two students of the group run in place, each as an own Unix user with Debian's default
# umask 022. Every file a run creates there stays writable for the other student, so their
# records meet in the one activity log and no run meets an error; a reinstall that takes the
# group's write permission away sends each student to an own copy, and the launcher says so
# once; setting the folder up again shares it again.
#   tests/classroom_test.sh BUILD_DIR
# Needs root (to make the users; CI runs the tests as root): otherwise it ends with exit code 77,
# which CTest shows as skipped. The users and the group it makes are removed however it ends.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "classroom test: making Unix users needs root; not run"
  exit 77
fi
for tool in useradd userdel groupadd groupdel setpriv; do
  command -v $tool >/dev/null || { echo "classroom test: $tool is missing; not run"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

tag=tk$$
group=${tag}class
teacher=${tag}t
students=(${tag}s1 ${tag}s2)
work=$(mktemp -d)
cleanup() {
  for u in "$teacher" "${students[@]}"; do userdel "$u" 2>/dev/null || true; done
  groupdel "$group" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP  # the clean-up runs when CTest ends the test too
chmod 755 "$work"
groupadd "$group"
useradd --no-create-home --user-group "$teacher"
for s in "${students[@]}"; do useradd --no-create-home --user-group --groups "$group" "$s"; done

prefix=$work/inst
lib=$prefix/lib/tulko
cmake --install "$build" --prefix "$prefix" >/dev/null
# README's set-up of a classroom folder.
setup_classroom() {
  chown -R "$teacher:$group" "$lib"
  chmod -R g+w "$lib"
  find "$lib" -type d -exec chmod g+s {} +
}
setup_classroom

mkdir -p "$work/t" && chmod 1777 "$work/t"
printf 'Enter\nEnter\nEnter\n' > "$work/t/exercise.keys"  # title, first exercise, its preparation
chmod 644 "$work/t/exercise.keys"
declare -A home
for s in "${students[@]}"; do
  home[$s]=$(mktemp -d "$work/t/home.XXXXXX")
  chown "$s:$s" "${home[$s]}"
done
n=0
# run STUDENT: the student's run of tulko through the launcher, with umask 022; the key script
# ends it (exit code 3) at its first wait once used up. Trace in $trace, standard error in $err.
run() {
  n=$((n + 1))
  trace=$work/t/trace$n
  err=$work/t/err$n
  local code=0
  setpriv --reuid="$1" --regid="$1" --init-groups env -i PATH=/usr/bin:/bin HOME="${home[$1]}" \
    TEXTCON=headless TEXTCON_KEYS="$work/t/exercise.keys" TEXTCON_TRACE="$trace" \
    TEXTCON_CLOCK="01-15-2026 10:30:00" sh -c 'umask 022 && exec "$0"' "$prefix/bin/tulko" \
    2>"$err" || code=$?
  [ "$code" = 3 ] || fail "run $n of $1 ended with $code: $(cat "$err")"
  ! grep -q '^error ' "$trace" || fail "run $n of $1 met errors: $(grep '^error ' "$trace" | head -3)"
}
# records LOG: the exercise runs that the log holds, with those waiting in record work files
# beside it (a run that the key script ends leaves its record there for the next start).
records() { cat "$1" "$(dirname "$1")"/RECORD*.TMP 2>/dev/null | grep -c 'Data file: ' || true; }

# Student 1 starts the folder's run-time files; student 2 and then student 1 again write them.
run "${students[0]}"
run "${students[1]}"
run "${students[0]}"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = 3 ] || fail "the classroom log does not hold the 3 runs"
grep -q 'Data file: ' "$lib/AUXFILES/ACTIVITY.LOG" || fail "no record reached the classroom log"
for s in "${students[@]}"; do
  [ ! -e "${home[$s]}/.local/share/tulko" ] || fail "$s's run made an own copy"
done
for f in ACTIVITY.LOG TULKO.INI TULKO.LCK; do
  [ -n "$(find "$lib/AUXFILES/$f" -perm -g+rw -group "$group")" ] ||
    fail "$f is not the group's to write: $(stat -c '%A %U:%G' "$lib/AUXFILES/$f")"
done
[ -z "$(find "$lib" -newer "$work/t/exercise.keys" ! -perm -g+w)" ] ||
  fail "a run left files the group may not write: $(find "$lib" -newer "$work/t/exercise.keys" ! -perm -g+w)"

# A reinstall by root keeps the folder the group's: the students' runs still share its log.
cmake --install "$build" --prefix "$prefix" >/dev/null
before=$(records "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[1]}"
[ ! -s "$err" ] || fail "a run after the reinstall said something: $(cat "$err")"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = $((before + 1)) ] || fail "the reinstalled folder is not shared"
[ ! -e "${home[${students[1]}]}/.local/share/tulko" ] || fail "a run after the reinstall made an own copy"
[ "$(stat -c %G "$lib/tulko")" = "$group" ] && [ -n "$(find "$lib/DATA06" -maxdepth 0 -perm -g+ws)" ] ||
  fail "the reinstall did not keep the classroom folder's group and modes"

# When the group may no longer write the folder, each student's runs go to an own copy, and the
# launcher says so at the first of them only.
chmod -R g-w "$lib"
log_before=$(cat "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[0]}"
grep -q "you may no longer write $lib" "$err" || fail "the fallback to an own copy was not told: $(cat "$err")"
[ "$(grep -c . "$err")" = 1 ] || fail "the fallback was told in more than one line: $(cat "$err")"
[ "$(records "${home[${students[0]}]}/.local/share/tulko/AUXFILES/ACTIVITY.LOG")" = 1 ] ||
  fail "the run in an own copy was not logged there"
run "${students[0]}"
[ ! -s "$err" ] || fail "the fallback was told again: $(cat "$err")"
[ "$log_before" = "$(cat "$lib/AUXFILES/ACTIVITY.LOG")" ] || fail "a student's copy run wrote the classroom log"

# Set up again, the folder is shared again.
setup_classroom
before=$(records "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[1]}"
[ ! -s "$err" ] || fail "a run in place said something: $(cat "$err")"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = $((before + 1)) ] || fail "the folder set up again is not shared"
echo "classroom test passed"
