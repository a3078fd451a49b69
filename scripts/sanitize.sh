#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and LeakSanitizer into build-asan/ and runs the
# whole-program tests against it: a leak, a use after free or an overflow in a program run
# makes that run end with a failing exit code, and so fails its test. Libraries outside the
# project whose leaks the project cannot mend are listed in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan -L whole_program --output-on-failure -j"$(nproc)"
