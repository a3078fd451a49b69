#!/usr/bin/env bash
# The programs of the program folder ship stripped; gdb finds their debug information through
# each program's debug link (the .debug folder beside the program) and shows the source line of
# main.
#   tests/debug_link_test.sh SUITE_DIR
set -euo pipefail
suite=$1
command -v gdb >/dev/null || { echo "FAIL: gdb is missing (scripts/setup.sh installs it)" >&2; exit 1; }
for program in tulko AUXFILES/tulkolog Tavrolin; do
  answer=$(gdb -nx -batch -ex 'info line main' "$suite/$program" 2>&1)
  if ! grep -Eq '^Line [0-9]+ of ".*main\.cpp"' <<< "$answer"; then
    echo "FAIL: gdb found no line of main in $program: $answer" >&2
    exit 1
  fi
done
echo "debug link test passed"
