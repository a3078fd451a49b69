#!/usr/bin/env bash
# Builds the suite with AddressSanitizer (and its LeakSanitizer) and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test against it: the unit tests (the SIMD hex decoder, the
# cell buffers, the window tests), the whole-program tests and the scripts. An overflow, a use
# after free, undefined behaviour or a leak ends the process with a failing exit code, and so
# fails its test. The text programs end at once, without exit handlers (as a closed window does);
# their headless backend runs the leak check itself first, so every whole-program run of tulko
# and tulkolog is checked for leaks too. Only leaks inside system libraries that the project
# cannot mend (the GL driver, dbus, fontconfig, glib) are suppressed, in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
link="-fsanitize=address,undefined"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" \
  -DCMAKE_MODULE_LINKER_FLAGS="$link" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Where no session bus is named, libdbus forks the program to start one and allocates in that copy
# before it runs the starter; under the sanitizer's allocator the copy hangs when another thread
# was allocating at the fork, and with it the program that waits for its answer. The runs have no
# bus to find: they are given an address that answers at once that nobody is there.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/session-bus"
cmake --build build-asan -j"$(nproc)"
status=0
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^window_smoke_test$' || status=1
# The window program's GL driver is unloaded before the leak check, which leaves the driver's
# blocks without a library name that a suppression could match; preloaded, the driver stays.
gl=/usr/lib/$(gcc -print-multiarch)
LD_PRELOAD="$gl/libGLX_mesa.so.0 $gl/dri/swrast_dri.so" \
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
  ctest --test-dir build-asan --output-on-failure -R '^window_smoke_test$' || status=1
exit $status
