#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, a free display number) with the openbox window
# manager on it: windows there get a frame and a title bar, which the window manager places, so
# frame and inside differ as they do on a user's desktop. Exits 77 (skipped) when Xvfb, openbox or
# xprop is missing.
set -u
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
server=""; manager=""
finish() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${UNDER_OPENBOX_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
read -r -t 60 number <"$work/display" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"
openbox --sm-disable 2>"$work/openbox.log" &
manager=$!
# The manager runs once it names itself on the root window.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$manager" 2>/dev/null || { echo "openbox ended:"; cat "$work/openbox.log"; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || { echo "openbox did not start"; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
