#!/bin/sh
# Starts a program of the tulko suite from its installed program folder (lib/tulko beside this
# bin folder). Installed as bin/tulko, bin/tulkolog and bin/Tavrolin; the name tells which.
#
# tulko and tulkolog keep their settings, activity log and work files beside themselves. When
# the installed folder cannot be written (an install for all users), each user runs an own copy
# of the program folder in ${XDG_DATA_HOME:-~/.local/share}/tulko: made at the first start and
# brought up to date from the installed folder at every start (only files the installed folder
# holds newer are copied, so the user's settings, activity log and dated logs stay). Tavrolin
# keeps its settings in the user's own folders and runs from the installed folder.
set -eu
name=$(basename "$0")
installed=$(cd "$(dirname "$(readlink -f "$0")")/../lib/tulko" && pwd)
case "$name" in
  Tavrolin) exec "$installed/Tavrolin" "$@" ;;
  tulkolog) program=AUXFILES/tulkolog ;;
  *) program=tulko ;;
esac
if [ -w "$installed" ] && [ -w "$installed/AUXFILES" ]; then
  exec "$installed/$program" "$@"
fi
own=${XDG_DATA_HOME:-${HOME:?}/.local/share}/tulko
mkdir -p "$own"
cp -R -p -u "$installed/." "$own/"
exec "$own/$program" "$@"
