#!/bin/sh
# Installed as PREFIX/share/tulko/uninstall: removes what `cmake --install` put in PREFIX (the
# files listed in PREFIX/share/tulko/installed-files), brings the prefix's MIME and desktop
# caches up to date (or removes them when nothing else is left to cache), and removes the
# folders that are left empty.
#
# Users' data stays, and the script says where it is:
# - files in the program folder that the install did not put there: the runs' activity and
#   dated logs, settings and work files of a classroom or personal install, and a class's own
#   exercises;
# - each user's own copy of the program folder (~/.local/share/tulko, with that user's activity
#   log) and list of installs run in place (~/.local/state/tulko): they are the users' own.
# Exit code 0 when every installed file is gone, 1 otherwise.
set -u
here=$(cd -P -- "$(dirname -- "$0")" && pwd) || exit 1
prefix=$(dirname -- "$(dirname -- "$here")")
list=$here/installed-files
if [ ! -f "$list" ]; then
  echo "uninstall: $list is missing: no install of the tulko suite is recorded in $prefix" >&2
  exit 1
fi
say() { printf '%s\n' "$*"; }
failed=0
folders=$(mktemp) || exit 1
trap 'rm -f "$folders"' EXIT

# Every file of the list, never a path that leaves the prefix.
while IFS= read -r relative; do
  case "/$relative/" in
    //|*/../*|*/./*) continue ;;
  esac
  path=$prefix/$relative
  if [ -f "$path" ] || [ -L "$path" ]; then
    if ! rm -f -- "$path"; then
      failed=1
      continue
    fi
  fi
  dirname -- "$relative" >> "$folders"
done < "$list"

# The caches: brought up to date when other entries and types remain, else removed.
mime=$prefix/share/mime
if [ -d "$mime" ]; then
  if ls "$mime/packages/"*.xml >/dev/null 2>&1; then
    if command -v update-mime-database >/dev/null; then update-mime-database "$mime"; fi
  else
    for f in aliases generic-icons globs globs2 icons magic mime.cache subclasses treemagic types \
             version XMLnamespaces application/x-tavrolin-file-list.xml; do
      rm -f -- "$mime/$f" || failed=1
    done
    printf '%s\n' share/mime/application share/mime/packages >> "$folders"
  fi
fi
applications=$prefix/share/applications
if [ -d "$applications" ]; then
  if ls "$applications/"*.desktop >/dev/null 2>&1; then
    if command -v update-desktop-database >/dev/null; then update-desktop-database "$applications"; fi
  else
    rm -f -- "$applications/mimeinfo.cache" || failed=1
  fi
fi

# Folders left empty, deepest first, up to the prefix (which stays).
sort -ru "$folders" | while IFS= read -r relative; do
  while [ "$relative" != . ] && [ "$relative" != / ]; do
    rmdir -- "$prefix/$relative" 2>/dev/null || break
    relative=$(dirname -- "$relative")
  done
done

if [ "$failed" != 0 ]; then
  echo "uninstall: some files of the install in $prefix could not be removed (see above)" >&2
fi
say "The tulko suite is removed from $prefix."
lib=$prefix/lib/tulko
if [ -d "$lib" ]; then
  say "Kept in $lib: files the install did not put there (the runs' logs, settings and work"
  say "files, and files added to the folder). Save what you need, then remove the folder:"
  (cd -- "$lib" && find . -type f | sed 's|^\./|  |' | LC_ALL=C sort)
fi
say "Every user who ran tulko from an install they could not write keeps an own copy with their"
say "activity log in ~/.local/share/tulko, and ~/.local/state/tulko lists the installs they ran in"
say "place. These are the users' own and stay; a user who no longer needs them removes them with"
say "  rm -r ~/.local/share/tulko ~/.local/state/tulko"
if [ "$(id -u)" = 0 ]; then
  owners=$(getent passwd | while IFS=: read -r name _ _ _ _ home _; do
    if [ -d "$home/.local/share/tulko" ]; then printf '  %s (%s)\n' "$name" "$home/.local/share/tulko"; fi
  done)
  if [ -n "$owners" ]; then
    say "Own copies found now:"
    say "$owners"
  fi
fi
exit "$failed"
