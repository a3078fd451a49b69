#!/usr/bin/env bash
# The installed launcher in odd places and during a reinstall:
# - started by a relative path that begins with "-", with an installed file whose name holds a
#   backslash, and with a relative XDG_DATA_HOME (ignored, as the XDG rules say);
# - started while the installed tulko is being rewritten slowly (a reinstall on a network disk):
#   the user's copy never keeps a cut program, so every later start runs; a first start (no
#   copy yet) during a rewrite longer than the launcher waits is told, never runs or copies the
#   cut program, and ends with a message;
# - the install brings the prefix's MIME and desktop caches up to date, so a ".lvfl" file is a
#   Tavrolin file list at once.
#   tests/launcher_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
writer=
trap '[ -z "$writer" ] || kill "$writer" 2>/dev/null || true; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A relative prefix that begins with "-", under the test's folder.
prefix=$work/-dash/pfx
lib=$prefix/lib/tulko
cmake --install "$build" --prefix "$prefix" >/dev/null
# An install for all users as far as the launcher goes: one the user may not write (root always
# gets an own copy).
printf 'A teacher wrote this\r\n' > "$lib/DATA06/back\\slash.TUT"
chmod -R a-w "$lib"
printf 'Enter\nEnter\nEnter\n' > "$work/exercise.keys"
: > "$work/empty.keys"
home=$work/home
mkdir -p "$home" "$work/start"
own=$home/.local/share/tulko
n=0
# run KEYS [VAR=VALUE...]: the launcher started as -dash/pfx/bin/tulko from $work; it must end
# by its key script (exit code 3) without errors.
run() {
  local keys=$1
  shift
  n=$((n + 1))
  trace=$work/trace$n
  local code=0
  (cd "$work" && exec env -i -- PATH=/usr/bin:/bin HOME="$home" TEXTCON=headless \
    TEXTCON_KEYS="$work/$keys.keys" TEXTCON_TRACE="$trace" TEXTCON_CLOCK="01-15-2026 10:30:00" \
    "$@" -dash/pfx/bin/tulko) 2>"$work/err$n" || code=$?
  [ "$code" = 3 ] || fail "start $n ended with $code: $(cat "$work/err$n")"
  ! grep -q '^error ' "$trace" || fail "start $n met errors: $(grep '^error ' "$trace" | head -3)"
}

# Odd places.
run exercise
cmp -s "$lib/DATA06/back\\slash.TUT" "$own/DATA06/back\\slash.TUT" || fail "the file with a backslash was not copied"
(cd "$work/start" && run empty XDG_DATA_HOME=relative)
[ ! -e "$work/relative" ] && [ ! -e "$work/start/relative" ] || fail "a relative XDG_DATA_HOME made a copy"
[ "$(grep -c 'Data file: ' "$own/AUXFILES/ACTIVITY.LOG" "$own/AUXFILES/"RECORD*.TMP 2>/dev/null |
     awk -F: '{ s += $2 } END { print s }')" = 1 ] || fail "the runs did not share the user's copy"
[ ! -e "$own/Tavrolin" ] && [ ! -e "$own/jpeg2swf" ] || fail "programs that run from the install were copied"

# A slow rewrite of the installed tulko while the launcher starts: 200 pieces, each a few
# milliseconds after the last, as a network disk takes it.
chmod u+w "$lib" "$lib/tulko"
cp "$lib/tulko" "$work/tulko.whole"
size=$(stat -c %s "$work/tulko.whole")
# rewrite_slowly DELAY: a helper process rewrites the installed tulko in place from
# $work/tulko.whole, cut to nothing first, then in 200 pieces DELAY seconds apart; returns once
# the rewrite has begun, with the helper's process in $writer.
rewrite_slowly() {
  rm -f "$work/rewriting"
  python3 - "$work/tulko.whole" "$lib/tulko" "$work/rewriting" "$1" <<'PY' &
import sys, time
data = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "r+b") as out:
    out.truncate(0)
    open(sys.argv[3], "w").close()
    piece = -(-len(data) // 200)
    for at in range(0, len(data), piece):
        out.write(data[at:at + piece])
        out.flush()
        time.sleep(float(sys.argv[4]))
PY
  writer=$!
  for _ in $(seq 600); do [ -e "$work/rewriting" ] && break; sleep 0.05; done
  [ -e "$work/rewriting" ] || fail "the rewrite did not start"
}
rewrite_slowly 0.005
cut_starts=0
while kill -0 "$writer" 2>/dev/null; do
  [ "$(stat -c %s "$lib/tulko")" -lt "$size" ] && cut_starts=$((cut_starts + 1))
  run empty
done
wait "$writer"
writer=
[ "$cut_starts" -gt 0 ] || echo "launcher test: no start fell inside the rewrite"
for _ in 1 2; do run empty; done
cmp -s "$lib/tulko" "$own/tulko" || fail "the user's copy of tulko is not the installed one after the rewrite"

# A first start (no copy yet) while the installed tulko is rewritten in 200 pieces 150 ms apart,
# about 30 s, longer than the launcher waits: two users at once. The launcher says that the
# install is being updated, never copies or runs the cut program, and ends with exit code 1 and
# a clear message when the rewrite outlasts its wait; the next start copies the whole program.
rewrite_slowly 0.15
pids=()
for u in 1 2; do
  mkdir -p "$work/first$u"
  (cd "$work" && exec env -i -- PATH=/usr/bin:/bin HOME="$work/first$u" TEXTCON=headless \
    TEXTCON_KEYS="$work/empty.keys" TEXTCON_TRACE="$work/first$u.trace" \
    TEXTCON_CLOCK="01-15-2026 10:30:00" -dash/pfx/bin/tulko) 2>"$work/first$u.err" &
  pids+=($!)
done
for u in 1 2; do
  code=0
  wait "${pids[$((u - 1))]}" || code=$?
  first_own=$work/first$u/.local/share/tulko
  grep -q "is being updated" "$work/first$u.err" || fail "user $u was not told of the update: $(cat "$work/first$u.err")"
  case $code in
    3) cmp -s "$work/tulko.whole" "$first_own/tulko" || fail "user $u ran a copy that is not the whole program" ;;
    1) [ ! -e "$first_own/tulko" ] || fail "user $u's start gave up but left a copy of the cut program"
       grep -q "neither copied nor run" "$work/first$u.err" || fail "user $u's start gave up unclearly: $(cat "$work/first$u.err")" ;;
    *) fail "user $u's first start during the rewrite ended with $code: $(cat "$work/first$u.err")" ;;
  esac
done
wait "$writer"
writer=
home=$work/first1
run empty
cmp -s "$lib/tulko" "$work/first1/.local/share/tulko/tulko" || fail "the start after the rewrite did not copy the whole program"
home=$work/home

# The MIME and desktop caches of the prefix know the file-list type.
if command -v update-mime-database >/dev/null; then
  grep -q 'application/x-tavrolin-file-list:\*\.lvfl' "$prefix/share/mime/globs2" 2>/dev/null ||
    fail "the prefix's MIME cache does not know .lvfl"
  # xdg-mime asks gio on a GNOME desktop, which reads the caches of XDG_DATA_DIRS.
  if command -v gio >/dev/null && command -v xdg-mime >/dev/null; then
    printf '/a.png\r\n' > "$work/x.lvfl"
    type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$prefix/share:/usr/share" \
           xdg-mime query filetype "$work/x.lvfl" 2>/dev/null)
    [ "$type" = application/x-tavrolin-file-list ] || fail "x.lvfl is taken for $type"
  fi
else
  echo "launcher test: update-mime-database is missing (scripts/setup.sh installs shared-mime-info)"
fi
if command -v update-desktop-database >/dev/null; then
  grep -q '^application/x-tavrolin-file-list=Tavrolin.desktop' "$prefix/share/applications/mimeinfo.cache" 2>/dev/null ||
    fail "the prefix's desktop cache does not give file lists to Tavrolin"
fi
echo "launcher test passed"
