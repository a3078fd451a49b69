#!/usr/bin/env bash
# A classroom folder shared by a group, made and removed with README's own commands ("A
# classroom folder", "Uninstalling"), each run as the user it names: root makes the group and
# the folder, a teacher who is not root installs from root's build and sets the folder up, two
# students of the group run it in place, each as an own Unix user with Debian's default umask
# 022. Every file a run creates there stays writable for the other student, so their records
# meet in the one activity log and no run meets an error; the teacher's set-up and reinstall run
# again without an error; a change that takes the group's write permission away sends each
# student to an own copy, and the launcher says so once; setting the folder up again shares it
# again; the teacher's uninstall removes every installed file and generated cache and keeps the
# runs' records.
#   tests/classroom_test.sh BUILD_DIR
# Needs root (to make the users; CI runs the tests as root): otherwise it ends with exit code 77,
# which CTest shows as skipped. The users and the group it makes are removed however it ends.
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md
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
useradd --no-create-home --user-group "$teacher"
for s in "${students[@]}"; do useradd --no-create-home --user-group "$s"; done
mkdir -p "$work/teacher" && chown "$teacher:" "$work/teacher"

prefix=$work/inst
lib=$prefix/lib/tulko
# readme_block HEADING N: the Nth sh block of README's section HEADING, with the section's
# names made the test's: /srv/tulko, the group class, the users teacher, student1 and student2,
# the build folder build.
readme_block() {
  awk -v heading="### $1" -v want="$2" '
    $0 == heading { inside = 1; next }
    inside && /^#+ / { exit }
    inside && /^```sh$/ { block++; if (block == want) { printing = 1; next } }
    printing && /^```$/ { exit }
    printing { print }' "$readme" |
  sed -e "s|/srv/tulko|$prefix|g" -e "s/\bclass\b/$group/g" -e "s/\bteacher\b/$teacher/g" \
      -e "s/\bstudent1\b/${students[0]}/g" -e "s/\bstudent2\b/${students[1]}/g" \
      -e "s|\(install \)build |\1$build |"
}
# as_readme HEADING N: runs that block as the user its first line names ("# as root", "# as the
# teacher"), from the clone's top folder, with umask 022; it must succeed and report no error.
as_readme() {
  local block runner=() code=0
  block=$(readme_block "$1" "$2")
  [ -n "$block" ] || fail "README has no block $2 under \"$1\""
  case $(head -1 <<<"$block") in
    *"# as root") ;;
    *"# as the $teacher") runner=(setpriv --reuid="$teacher" --regid="$teacher" --init-groups) ;;
    *) fail "README's block $2 under \"$1\" does not say who runs it" ;;
  esac
  (cd "$(dirname "$readme")" && "${runner[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/teacher" \
     sh -ec "umask 022
$block") >"$work/readme.out" 2>"$work/readme.err" || code=$?
  [ "$code" = 0 ] || fail "README's block $2 under \"$1\" ended with $code: $(cat "$work/readme.err")"
  ! grep -Ei 'denied|not permitted|error' "$work/readme.err" ||
    fail "README's block $2 under \"$1\" reported errors"
}
as_readme "A classroom folder" 1
as_readme "A classroom folder" 2
[ "$(stat -c %U:%G "$lib/tulko")" = "$teacher:$group" ] && [ -n "$(find "$lib/DATA06" -maxdepth 0 -perm -g+ws)" ] ||
  fail "the set-up did not give the folder to the group: $(stat -c '%A %U:%G' "$lib/tulko" "$lib/DATA06")"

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

# The teacher installs and sets the folder up again, over the files the students' runs made.
as_readme "A classroom folder" 2
before=$(records "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[0]}"
[ ! -s "$err" ] || fail "a run after the teacher's reinstall said something: $(cat "$err")"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = $((before + 1)) ] || fail "the folder is not shared after the teacher's reinstall"

# A reinstall by root keeps the folder the group's: the students' runs still share its log.
cmake --install "$build" --prefix "$prefix" >/dev/null
before=$(records "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[1]}"
[ ! -s "$err" ] || fail "a run after the reinstall said something: $(cat "$err")"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = $((before + 1)) ] || fail "the reinstalled folder is not shared"
[ ! -e "${home[${students[1]}]}/.local/share/tulko" ] || fail "a run after the reinstall made an own copy"
[ "$(stat -c %G "$lib/tulko")" = "$group" ] && [ -n "$(find "$lib/DATA06" -maxdepth 0 -perm -g+ws)" ] ||
  fail "the reinstall did not keep the classroom folder's group and modes"

# When the group may no longer write the folder (the teacher took the permission from the files
# the teacher owns), each student's runs go to an own copy, and the launcher says so at the
# first of them only.
setpriv --reuid="$teacher" --regid="$teacher" --init-groups chmod -R g-w "$lib" 2>/dev/null || true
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
as_readme "A classroom folder" 2
before=$(records "$lib/AUXFILES/ACTIVITY.LOG")
run "${students[1]}"
[ ! -s "$err" ] || fail "a run in place said something: $(cat "$err")"
[ "$(records "$lib/AUXFILES/ACTIVITY.LOG")" = $((before + 1)) ] || fail "the folder set up again is not shared"

# The teacher's uninstall: every installed file and generated cache goes; the runs' records in
# the program folder and the students' own copies stay, and the command says where.
log=$(cat "$lib/AUXFILES/ACTIVITY.LOG")
own_log=$(cat "${home[${students[0]}]}/.local/share/tulko/AUXFILES/ACTIVITY.LOG")
as_readme "Uninstalling" 1
left=$(cd "$prefix" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
[ -z "$(grep -v '^lib/tulko/AUXFILES/' <<<"$left")" ] || fail "the uninstall left files: $(grep -v '^lib/tulko/AUXFILES/' <<<"$left")"
[ -z "$(grep -Ev '\.(LOG|INI|LCK|TMP)$' <<<"$left")" ] || fail "the uninstall left installed files: $left"
[ ! -e "$prefix/share" ] && [ ! -e "$prefix/bin" ] || fail "the uninstall left folders: $(cd "$prefix" && find . -type d)"
[ "$(cat "$lib/AUXFILES/ACTIVITY.LOG")" = "$log" ] || fail "the uninstall changed the classroom's activity log"
[ "$(cat "${home[${students[0]}]}/.local/share/tulko/AUXFILES/ACTIVITY.LOG")" = "$own_log" ] ||
  fail "the uninstall changed a student's own copy"
grep -q 'AUXFILES/ACTIVITY.LOG' "$work/readme.out" || fail "the uninstall did not say that the activity log stays: $(cat "$work/readme.out")"
grep -q 'local/share/tulko' "$work/readme.out" || fail "the uninstall did not tell of the users' own copies"
echo "classroom test passed"
