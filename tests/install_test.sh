#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program folder as one folder with launchers, desktop
# entries and icons; the programs run through the launchers; an install for all users is never
# written by a run (root's included) and each user's own program folder keeps that user's
# records, stays writable whatever the install's modes, and keeps the files the user changed
# when the install is brought up to date. A staged install (DESTDIR) holds the project's files
# and nothing else; the desktop entries start the programs through gio launch from a prefix that
# is not on the PATH; a start in place waits for a program that a reinstall is rewriting.
#   tests/install_test.sh BUILD_DIR
# The checks between users need root (CI runs the tests as root): run as another user, the test
# does the checks it can and then ends with exit code 77, which CTest shows as skipped.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/inst
lib=$prefix/lib/tulko
exec 3>&2  # failures are told there even from a run whose standard error is kept
fail() { echo "FAIL: $*" >&3; exit 1; }
is_root=false
if [ "$(id -u)" = 0 ]; then is_root=true; fi
student=65534  # the user "nobody": a user who may not write what root installed

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tulko bin/tulkolog bin/Tavrolin lib/tulko/tulko lib/tulko/Tavrolin lib/tulko/AUXFILES/tulkolog \
         lib/tulko/AUXFILES/SOUNDMAP.EXE lib/tulko/AUXFILES/GNU_GPL.TXT lib/tulko/DATA06/FILESTUT.IND; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for f in bin/tulko bin/tulkolog bin/Tavrolin; do [ -x "$prefix/$f" ] || fail "$f cannot be run"; done
[ ! -e "$lib/tulkolog" ] || fail "a second tulkolog is installed"
[ -z "$(cd "$lib" && find . -name '*.debug' -o -name .debug)" ] || fail "debug information is installed"
for f in share/applications/tulko.desktop share/applications/Tavrolin.desktop \
         share/icons/hicolor/scalable/apps/tulko.svg share/icons/hicolor/scalable/apps/tavrolin.svg \
         share/mime/packages/tavrolin-file-list.xml; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
grep -qxF "Exec=$prefix/bin/tulko" "$prefix/share/applications/tulko.desktop" ||
  fail "tulko.desktop does not start $prefix/bin/tulko: $(grep ^Exec= "$prefix/share/applications/tulko.desktop")"
grep -q '^MimeType=.*application/x-tavrolin-file-list;' "$prefix/share/applications/Tavrolin.desktop" ||
  fail "Tavrolin.desktop does not open file lists"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup.sh installs it)"
desktop-file-validate "$prefix/share/applications/tulko.desktop" "$prefix/share/applications/Tavrolin.desktop" ||
  fail "the desktop entries are not valid"

# A staged install (DESTDIR, as a package is made) holds the project's files and nothing else,
# file by file: no MIME or desktop cache of the stage, no uninstall list; its desktop entries
# name the final prefix.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
expected=$( (printf '%s\n' usr/bin/tulko usr/bin/tulkolog usr/bin/Tavrolin usr/lib/tulko/.installed.sha256 \
               usr/share/applications/tulko.desktop usr/share/applications/Tavrolin.desktop \
               usr/share/icons/hicolor/scalable/apps/tulko.svg usr/share/icons/hicolor/scalable/apps/tavrolin.svg \
               usr/share/mime/packages/tavrolin-file-list.xml
             cd "$build/suite" && find . -name .debug -prune -o ! -type d ! -name TULKO.INI ! -name TULKO.LCK \
               ! -name '*.LOG' ! -name '*.TMP' -printf 'usr/lib/tulko/%P\n') | LC_ALL=C sort)
staged=$(cd "$stage" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
[ "$expected" = "$staged" ] ||
  fail "the stage holds other files than the install's: $(diff <(echo "$expected") <(echo "$staged") | grep '^[<>]')"
grep -qxF 'Exec=/usr/bin/Tavrolin %F' "$stage/usr/share/applications/Tavrolin.desktop" ||
  fail "the staged Tavrolin.desktop does not start /usr/bin/Tavrolin"

# Desktop entries started as a desktop starts them (gio launch), from a prefix that is not on
# the PATH and whose name holds a space, a quote and a "$".
odd=$work/"a school's \$tulko"
cmake --install "$build" --prefix "$odd" >/dev/null
desktop-file-validate "$odd/share/applications/tulko.desktop" "$odd/share/applications/Tavrolin.desktop" ||
  fail "the desktop entries of $odd are not valid"
mkdir -p "$work/gio"
printf 'Enter\n' > "$work/gio/keys"
env -i PATH=/usr/bin:/bin HOME="$work/gio" TEXTCON=headless TEXTCON_KEYS="$work/gio/keys" \
  TEXTCON_TRACE="$work/gio/trace" gio launch "$odd/share/applications/tulko.desktop" 2>"$work/gio/err" ||
  fail "gio launch tulko.desktop failed: $(cat "$work/gio/err")"
for _ in $(seq 600); do grep -q '^screen' "$work/gio/trace" 2>/dev/null && break; sleep 0.05; done
grep -q '^screen' "$work/gio/trace" 2>/dev/null || fail "tulko.desktop did not start tulko"
cp "$odd/lib/tulko/AUXFILES/SOUNDMAP.PNG" "$work/gio/p1.png"
env -i PATH=/usr/bin:/bin HOME="$work/gio" QT_QPA_PLATFORM=offscreen \
  gio launch "$odd/share/applications/Tavrolin.desktop" "$work/gio/p1.png" 2>"$work/gio/err" ||
  fail "gio launch Tavrolin.desktop p1.png failed: $(cat "$work/gio/err")"
# Tavrolin, with the picture, runs until it is ended: found by its program file.
viewer=
for _ in $(seq 600); do
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$odd/lib/tulko/Tavrolin" ] &&
       tr '\0' '\n' < "/proc/$pid/cmdline" 2>/dev/null | grep -qxF "$work/gio/p1.png"; then
      viewer=$pid
    fi
  done
  [ -z "$viewer" ] || break
  sleep 0.05
done
[ -n "$viewer" ] || fail "Tavrolin.desktop did not start Tavrolin with the picture"
kill "$viewer"

# Everything the runs write goes under $work/t, which every user may write.
mkdir -p "$work/t" && chmod 1777 "$work/t"
printf 'Enter\nEnter\nEnter\n' > "$work/t/exercise.keys"  # title, first exercise, its preparation
: > "$work/t/empty.keys"
chmod 644 "$work/t/"*.keys
n=0

# run AS HOME PROGRAM KEYS: runs a launcher headless as "self" or as the student; the key script
# ends the run (exit code 3) at its first wait once used up. The trace is in $trace.
run() {
  local runner=()
  if [ "$1" = student ]; then runner=(setpriv --reuid=$student --regid=$student --clear-groups); fi
  n=$((n + 1))
  trace=$work/t/trace$n
  local code=0
  "${runner[@]}" env -i PATH=/usr/bin:/bin HOME="$2" TEXTCON=headless TEXTCON_KEYS="$work/t/$4.keys" \
    TEXTCON_TRACE="$trace" TEXTCON_CLOCK="01-15-2026 10:30:00" "$prefix/bin/$3" || code=$?
  [ "$code" = 3 ] || fail "$3 ended with $code (run $n)"
  ! grep -q '^error ' "$trace" || fail "$3 met errors (run $n): $(grep '^error ' "$trace" | head -3)"
}
# new_home AS: a fresh home folder belonging to that user.
new_home() {
  local home
  home=$(mktemp -d "$work/t/home.XXXXXX")
  if [ "$1" = student ]; then chown $student:$student "$home"; fi
  echo "$home"
}
# runs_logged LOG: the exercise runs that the log holds. A run that the key script ends (as if
# its window were closed) leaves its record in its record work file beside the log, and the next
# start moves it into the log; both count.
runs_logged() {
  local dir
  dir=$(dirname "$1")
  cat "$1" "$dir"/RECORD*.TMP 2>/dev/null | grep -c 'Data file: ' || true
}
listing() { (cd "$prefix" && find . -printf '%p %U %m %s %T@\n' | LC_ALL=C sort); }

# 1. A personal install (not root's, writable by the user): the program runs where it is installed.
if $is_root; then
  chown -R $student:$student "$prefix"
  owner=student
else
  owner=self
fi
home=$(new_home $owner)
run $owner "$home" tulko exercise
[ -f "$lib/AUXFILES/TULKO.INI" ] || fail "a personal install's run wrote no settings in its folder"
[ "$(runs_logged "$lib/AUXFILES/ACTIVITY.LOG")" = 1 ] || fail "a personal install's run was not logged there"
[ ! -e "$home/.local/share/tulko" ] || fail "a personal install's run made a copy"
# A reinstall removes tulko and writes it anew: a start in place meanwhile says that the
# install is being updated and waits, and runs the program once it is whole.
cp "$lib/tulko" "$work/t/tulko.whole"
head -c 100000 "$work/t/tulko.whole" > "$lib/tulko"
(for _ in $(seq 600); do grep -q 'is being updated' "$work/t/inplace.err" 2>/dev/null && break; sleep 0.05; done
 cat "$work/t/tulko.whole" > "$lib/tulko") &
run $owner "$home" tulko empty 2>"$work/t/inplace.err"
wait
grep -q 'is being updated' "$work/t/inplace.err" || fail "a start in place during a rewrite was not told"
rm -f "$lib/AUXFILES/TULKO.INI" "$lib/AUXFILES/ACTIVITY.LOG" "$lib/AUXFILES/TULKO.LCK" "$lib/AUXFILES/"*.TMP

# 2. A read-only install, run by its owner: the owner's own copy takes the writes.
chmod -R a-w "$lib"
before=$(listing)
home=$(new_home $owner)
run $owner "$home" tulko exercise
own=$home/.local/share/tulko
[ "$(runs_logged "$own/AUXFILES/ACTIVITY.LOG")" = 1 ] || fail "a run of a read-only install (the user's) was not logged"
[ -f "$own/DATA06/FILESTUT.IND" ] || fail "the user's program folder has no exercises"
[ -z "$(find "$own" ! -perm -u+w)" ] || fail "the user's copy has files the user cannot write"
[ -z "$(find "$own" -name '.shipped.new*')" ] || fail "the launcher left scratch files in the user's copy"
[ "$before" = "$(listing)" ] || fail "the installed folder changed"
chmod -R u+w "$lib"

# 3. An edited exercise and index survive an update of the install; unchanged files follow it.
chmod -R a-w "$lib"
home=$(new_home $owner)
run $owner "$home" tulko empty
own=$home/.local/share/tulko
printf 'A teacher wrote this\r\n' >> "$own/DATA06/VERBS01.TUT"
printf 'EXTRA01\r\nA teacher added this\r\n\r\n\r\n\r\n\r\n' >> "$own/DATA06/FILESTUT.IND"
edited_exercise=$(sha256sum < "$own/DATA06/VERBS01.TUT")
edited_index=$(sha256sum < "$own/DATA06/FILESTUT.IND")
for update in 1 2; do
  chmod -R u+w "$lib"
  for f in VERBS01.TUT PAST01.TUT FILESTUT.IND; do printf 'Update %s\r\n' $update >> "$lib/DATA06/$f"; done
  printf 'New in update %s\r\n' $update > "$lib/DATA06/NEW0$update.TUT"
  chmod -R a-w "$lib"
  run $owner "$home" tulko empty
  [ "$(sha256sum < "$own/DATA06/VERBS01.TUT")" = "$edited_exercise" ] || fail "update $update replaced an edited exercise"
  [ "$(sha256sum < "$own/DATA06/FILESTUT.IND")" = "$edited_index" ] || fail "update $update replaced an edited index"
  cmp -s "$lib/DATA06/PAST01.TUT" "$own/DATA06/PAST01.TUT" || fail "update $update did not reach an unchanged exercise"
  cmp -s "$lib/DATA06/NEW0$update.TUT" "$own/DATA06/NEW0$update.TUT" || fail "update $update did not bring its new exercise"
done
rm "$own/DATA06/PAST01.TUT"
run $owner "$home" tulko empty
cmp -s "$lib/DATA06/PAST01.TUT" "$own/DATA06/PAST01.TUT" || fail "a shipped file the copy lacks was not copied"
chmod -R u+w "$lib"

if ! $is_root; then
  echo "install test: the checks between root and another user need root and were not run"
  exit 77
fi

# 4. An install for all users (root's, as cmake --install leaves it): root's own runs never write
# it, and a student's records stay the student's whatever root leaves in the installed folder.
chown -R root:root "$prefix"
before=$(listing)
student_home=$(new_home student)
student_own=$student_home/.local/share/tulko
run student "$student_home" tulko exercise
run student "$student_home" tulko exercise
student_ini=$(cat "$student_own/AUXFILES/TULKO.INI")
root_home=$(new_home self)
run self "$root_home" tulko exercise
[ "$before" = "$(listing)" ] || fail "root's run wrote the install for all users"
[ "$(runs_logged "$root_home/.local/share/tulko/AUXFILES/ACTIVITY.LOG")" = 1 ] || fail "root's run was not logged in root's copy"
# What a run in the installed folder would leave there (an earlier launcher ran root there).
printf 'root was here\r\n' > "$lib/AUXFILES/ACTIVITY.LOG"
printf 'root was here\r\n' > "$lib/AUXFILES/01-14-26.LOG"
printf 'DataFolder="ROOT\\"\r\n' > "$lib/AUXFILES/TULKO.INI"
for f in TEXT.TMP ANSWERS.TMP TULKO.LCK FILESTUT.IND.x1Y2z3; do printf 'root was here\r\n' > "$lib/AUXFILES/$f"; done
touch -d '+1 hour' "$lib/AUXFILES/"*
run student "$student_home" tulko exercise
[ "$(runs_logged "$student_own/AUXFILES/ACTIVITY.LOG")" = 3 ] || fail "the student's log does not hold the student's 3 runs"
[ "$(cat "$student_own/AUXFILES/TULKO.INI")" = "$student_ini" ] || fail "the student's settings were replaced"
! grep -rqs 'root was here' "$student_own" || fail "run-time files of the install reached the student's copy"
[ ! -e "$student_own/AUXFILES/01-14-26.LOG" ] && [ ! -e "$student_own/AUXFILES/FILESTUT.IND.x1Y2z3" ] ||
  fail "run-time files of the install reached the student's copy"
rm "$lib/AUXFILES/ACTIVITY.LOG" "$lib/AUXFILES/01-14-26.LOG" "$lib/AUXFILES/TULKO.INI" "$lib/AUXFILES/"*.TMP \
   "$lib/AUXFILES/TULKO.LCK" "$lib/AUXFILES/FILESTUT.IND.x1Y2z3"

# The log viewer shows that student's log.
run student "$student_home" tulkolog empty
grep -q 'Data file: ' "$trace" || fail "tulkolog did not show the student's log"

# 5. A read-only install for all users: a student's run is logged in a writable copy.
chmod -R a-w "$lib"
home=$(new_home student)
run student "$home" tulko exercise
[ "$(runs_logged "$home/.local/share/tulko/AUXFILES/ACTIVITY.LOG")" = 1 ] || fail "a run of a read-only install (root's) was not logged"
chmod -R u+w "$lib"

# 6. A classroom install of a teacher (uid 4242), which the students' group may write: the
# students' runs share its activity log there; root's run still goes to root's own copy.
chown -R 4242:$student "$lib" && chmod -R g+w "$lib"
home=$(new_home student)
run student "$home" tulko exercise
[ "$(runs_logged "$lib/AUXFILES/ACTIVITY.LOG")" = 1 ] || fail "a student's run of a classroom install was not logged there"
[ ! -e "$home/.local/share/tulko" ] || fail "a student's run of a classroom install made a copy"
before=$(listing)
run self "$(new_home self)" tulko exercise
[ "$before" = "$(listing)" ] || fail "root's run wrote the classroom install"
rm -f "$lib/AUXFILES/TULKO.INI" "$lib/AUXFILES/ACTIVITY.LOG" "$lib/AUXFILES/TULKO.LCK" "$lib/AUXFILES/"*.TMP
chown -R root:root "$lib" && chmod -R g-w "$lib"

# 7. Tavrolin runs through its launcher (an unattended creation, on the offscreen platform).
mkdir -p "$work/show" && chmod 777 "$work/show"
printf '%s\r\n' "$lib/AUXFILES/SOUNDMAP.PNG" > "$work/show/list.lvfl"
chmod 644 "$work/show/list.lvfl"
code=0
home=$(new_home student)
setpriv --reuid=$student --regid=$student --clear-groups env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  HOME="$home" "$prefix/bin/Tavrolin" "$work/show/list.lvfl" 300 0 0 0 0 "$work/show/show.exe" \
  2>"$work/t/tavrolin.err" || code=$?
[ "$code" = 0 ] || fail "Tavrolin ended with $code: $(cat "$work/t/tavrolin.err")"
[ -x "$work/show/show.exe" ] || fail "Tavrolin wrote no show"
echo "install test passed"
