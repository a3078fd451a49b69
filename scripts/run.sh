#!/usr/bin/env bash
# Set-up, build, and start tulko on the bundled exercises.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/suite/tulko
