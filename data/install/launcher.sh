#!/bin/sh
# Starts a program of the tulko suite from its installed program folder (lib/tulko beside this
# bin folder). Installed as bin/tulko, bin/tulkolog and bin/Tavrolin; the name tells which.
#
# tulko and tulkolog keep their settings, activity log and work files beside themselves, so they
# run from a program folder the user may write:
# - an install that does not belong to root and that the user (not root) may write, a personal
#   install or a classroom folder shared by a group, runs where it is, so its runs share its log;
# - any other install, above all an install for all users (root's), is never written by a run:
#   each user, root too, runs an own copy in ${XDG_DATA_HOME:-~/.local/share}/tulko, made at the
#   first start and brought up to date at every start.
# Bringing the copy up to date never copies what a run writes (activity and dated logs, settings,
# work files, the lock file, a half-written replacement) and never overwrites a file the user
# changed: a shipped file is copied only when the copy lacks it or still holds the version shipped
# before, which the copy's .shipped.sha256 records (one "checksum  path" line per shipped file).
# Tavrolin keeps its settings in the user's own folders and runs from the installed folder.
set -eu
name=$(basename "$0")
installed=$(cd "$(dirname "$(readlink -f "$0")")/../lib/tulko" && pwd)
case "$name" in
  Tavrolin) exec "$installed/Tavrolin" "$@" ;;
  tulkolog) program=AUXFILES/tulkolog ;;
  *) program=tulko ;;
esac
if [ "$(id -u)" != 0 ] && [ "$(stat -c %u "$installed")" != 0 ] &&
   [ -w "$installed" ] && [ -w "$installed/AUXFILES" ]; then
  exec "$installed/$program" "$@"
fi

own=${XDG_DATA_HOME:-${HOME:?}/.local/share}/tulko
record=$own/.shipped.sha256
mkdir -p "$own"
# A copy made by an earlier launcher kept the installed modes; the user's copy is the user's to
# write.
chmod -R u+rwX "$own"

# The shipped files: everything in the installed folder but what a run there may have written.
shipped=$(cd "$installed" && find . -type f \
  ! -iname '*.LOG' ! -iname '*.TMP' ! -iname TULKO.INI ! -iname TULKO.LCK \
  ! -name '*.*.??????' ! -name '.shipped.sha256*' | sed 's|^\./||' | LC_ALL=C sort)
now=$own/.shipped.new.$$
trap 'rm -f "$now" "$now.own"' EXIT
printf '%s\n' "$shipped" | (cd "$installed" && xargs -r -d '\n' sha256sum --) > "$now"
printf '%s\n' "$shipped" | (cd "$own" && while IFS= read -r f; do
  if [ -f "$f" ]; then printf '%s\n' "$f"; fi
done | xargs -r -d '\n' sha256sum --) > "$now.own"
[ -f "$record" ] || : > "$record"

# Paths to copy: missing from the copy, or holding the previously shipped version there while the
# install now ships another. A file the user changed (or one no record vouches for) stays.
awk -v record="$record" -v own="$now.own" '
  function path(line) { return substr(line, 67) }
  BEGIN {
    while ((getline line < record) > 0) before[path(line)] = substr(line, 1, 64)
    while ((getline line < own) > 0) mine[path(line)] = substr(line, 1, 64)
  }
  {
    p = path($0); sum = substr($0, 1, 64)
    if (!(p in mine)) print p
    else if (mine[p] != sum && (p in before) && before[p] == mine[p]) print p
  }' "$now" | while IFS= read -r f; do
  mkdir -p "$own/$(dirname "$f")"
  # Copied beside the old file and renamed over it: a running copy of a program or a second
  # start at the same time never sees half a file.
  cp "$installed/$f" "$own/$f.new.$$"
  chmod u+w "$own/$f.new.$$"
  mv -f "$own/$f.new.$$" "$own/$f"
done
mv -f "$now" "$record"
rm -f "$now.own"
trap - EXIT  # exec runs no trap: the scratch files are gone already
exec "$own/$program" "$@"
