#!/usr/bin/env bash
# Set-up, build and every test: unit tests, whole-program tests, the window smoke test under
# Xvfb and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
# Every test again, on an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/.
scripts/sanitize.sh
