#!/usr/bin/env bash
# Builds every fuzz target of fuzz/ with clang (libFuzzer, AddressSanitizer, UBSan) into
# fuzz-build/ and runs each for FUZZ_SECONDS seconds (20 by default), starting from its seed
# corpus fuzz/corpus/NAME/ and with the dictionary fuzz/NAME.dict when they exist. A crash keeps
# its input in fuzz-build/artifacts/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
cmake -S fuzz -B fuzz-build -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build fuzz-build -j"$(nproc)"
mkdir -p fuzz-build/artifacts fuzz-build/logs
status=0
for source in fuzz/*_fuzz.cpp; do
  [ -e "$source" ] || continue
  name="$(basename "$source" .cpp)"
  work="$(mktemp -d)"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$work/"; fi
  dict=()
  if [ -f "fuzz/$name.dict" ]; then dict=(-dict="fuzz/$name.dict"); fi
  echo "fuzz: $name for ${seconds}s"
  if fuzz-build/"$name" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="fuzz-build/artifacts/$name-" "$work" >"fuzz-build/logs/$name.log" 2>&1; then
    grep -E "^Done|#[0-9]+.*DONE" "fuzz-build/logs/$name.log" | tail -1 || true
  else
    echo "fuzz: $name FAILED; its log:" >&2
    tail -n 60 "fuzz-build/logs/$name.log" >&2
    status=1
  fi
  rm -rf "$work"
done
exit "$status"
