#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program folder as one folder with launchers, desktop
# entries and icons; the programs run through the launchers; and a user who cannot write the
# installed folder gets an own program folder, so tulko's settings and log are never lost.
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/inst
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tulko bin/tulkolog bin/Tavrolin lib/tulko/tulko lib/tulko/Tavrolin lib/tulko/AUXFILES/tulkolog \
         lib/tulko/AUXFILES/SOUNDMAP.EXE lib/tulko/AUXFILES/GNU_GPL.TXT lib/tulko/DATA06/FILESTUT.IND; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for f in bin/tulko bin/tulkolog bin/Tavrolin; do [ -x "$prefix/$f" ] || fail "$f cannot be run"; done
[ ! -e "$prefix/lib/tulko/tulkolog" ] || fail "a second tulkolog is installed"
for f in share/applications/tulko.desktop share/applications/Tavrolin.desktop \
         share/icons/hicolor/scalable/apps/tulko.svg share/icons/hicolor/scalable/apps/tavrolin.svg \
         share/mime/packages/tavrolin-file-list.xml; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
grep -q '^Exec=tulko$' "$prefix/share/applications/tulko.desktop" || fail "tulko.desktop"
grep -q '^MimeType=.*application/x-tavrolin-file-list;' "$prefix/share/applications/Tavrolin.desktop" ||
  fail "Tavrolin.desktop does not open file lists"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tulko.desktop" "$prefix/share/applications/Tavrolin.desktop"
fi

# Runs a text program headless with an empty key script: it ends (exit code 3) at its first wait.
run_text() {  # run_text AS_USER HOME PROGRAM TRACE
  local runner=()
  if [ "$1" = other ]; then runner=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
  : > "$work/keys"
  chmod 644 "$work/keys"
  local code=0
  "${runner[@]}" env -i PATH=/usr/bin:/bin HOME="$2" TEXTCON=headless TEXTCON_KEYS="$work/keys" \
    TEXTCON_TRACE="$4" TEXTCON_CLOCK="01-15-2026 10:30:00" "$prefix/bin/$3" || code=$?
  [ "$code" = 3 ] || fail "$3 ended with $code"
  ! grep -q '^error ' "$4" || fail "$3 met errors: $(grep '^error ' "$4")"
}

# 1. An installed folder the user can write: tulko runs there and keeps its settings there.
mkdir -p "$work/home"
run_text self "$work/home" tulko "$work/trace1"
[ -f "$prefix/lib/tulko/AUXFILES/TULKO.INI" ] || fail "tulko wrote no settings in its own folder"
rm "$prefix/lib/tulko/AUXFILES/TULKO.INI"

# 2. An installed folder the user cannot write: the user's own program folder takes the writes.
before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
own_home=$work/student
mkdir -p "$own_home"
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$own_home"
  chmod -R a+rX "$prefix"
  : > "$work/trace2" && chmod 666 "$work/trace2"
  : > "$work/trace3" && chmod 666 "$work/trace3"
  as=other
else
  chmod -R a-w "$prefix/lib/tulko"
  as=self
fi
run_text "$as" "$own_home" tulko "$work/trace2"
own=$own_home/.local/share/tulko
[ -f "$own/AUXFILES/TULKO.INI" ] || fail "tulko wrote no settings in the user's own program folder"
[ -f "$own/DATA06/FILESTUT.IND" ] || fail "the user's program folder has no exercises"
after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the installed folder changed"

# The log viewer shows that user's log.
printf '01-15-2026 10:30 the student was here\r\n' > "$own/AUXFILES/ACTIVITY.LOG"
[ "$as" = other ] && chown 65534:65534 "$own/AUXFILES/ACTIVITY.LOG"
run_text "$as" "$own_home" tulkolog "$work/trace3"
grep -q 'the student was here' "$work/trace3" || fail "tulkolog did not show the user's log"

# 3. Tavrolin runs through its launcher (an unattended creation, on the offscreen platform).
mkdir -p "$work/show" && chmod 777 "$work/show"
printf '%s\r\n' "$prefix/lib/tulko/AUXFILES/SOUNDMAP.PNG" > "$work/show/list.lvfl"
chmod 644 "$work/show/list.lvfl"
code=0
env QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
  "$prefix/bin/Tavrolin" "$work/show/list.lvfl" 300 0 0 0 0 "$work/show/show.exe" 2>"$work/tavrolin.err" || code=$?
[ "$code" = 0 ] || fail "Tavrolin ended with $code: $(cat "$work/tavrolin.err")"
[ -x "$work/show/show.exe" ] || fail "Tavrolin wrote no show"
echo "install test passed"
