#!/usr/bin/env bash
# Configures and builds the suite into build/ (the program folder is build/suite/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
