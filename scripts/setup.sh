#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs to build, run and test. Idempotent.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libgl-dev libglu1-mesa-dev libasound2-dev console-data libx11-dev zlib1g-dev
  xvfb xauth xdotool x11-utils x11-xkb-utils
  qt6-base-dev qt6-multimedia-dev qt6-tools-dev-tools libfontconfig-dev
  libjpeg62-turbo-dev libexiv2-dev libgif-dev libdevil-dev
  clang libclang-rt-14-dev
  python3 time fonts-dejavu-core
  # Tests: the install test validates the desktop entries; the debug-link test asks gdb for a
  # line of a stripped program.
  desktop-file-utils gdb
  # The install brings the prefix's MIME and desktop caches up to date when their tools are
  # there (update-mime-database, update-desktop-database); the launcher test asks xdg-mime,
  # through gio, for a file list's type.
  shared-mime-info libglib2.0-bin
  # Tests: kills and I/O errors injected at a named system call of a tulko run or a creation.
  strace
  # Tests: dialogs opened from the full-screen player are checked under a window manager, where
  # the stacking order is decided, and so are the main window's place and size, where frame and
  # inside differ.
  openbox
  # Run time: tulko hands pictures and pages to xdg-open when firefox is absent; on a machine
  # without a desktop, xdg-open gives them to the x-www-browser, which dillo provides (it shows
  # HTML pages and PNG, JPEG and GIF pictures alike).
  xdg-utils dillo
  # Benchmarks: the picture list's thumbnails are measured beside vipsthumbnail.
  libvips-tools
)
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
