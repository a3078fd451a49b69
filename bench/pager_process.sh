#!/usr/bin/env bash
# Whole-process figures of tulkolog on a full-size activity log (32,767 lines, about 2.5 MB),
# headless: the time from start to the first page (the empty key script ends the program as
# soon as it waits for its first key) and the peak memory, beside the same run on an empty log.
#
#   bench/pager_process.sh [BUILD_DIR]      (default: build; the program is BUILD_DIR/suite/AUXFILES/tulkolog)
set -euo pipefail
build_dir="${1:-build}"
program="$(cd "$build_dir" && pwd)/suite/AUXFILES/tulkolog"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/empty"
cp "$program" "$work/full/"
cp "$program" "$work/empty/"
: > "$work/empty/ACTIVITY.LOG"
python3 - "$work/full/ACTIVITY.LOG" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    for n in range(1, 32768):
        line = f"01-15-2026 10:30:00  Exercise UNIT{n % 97}  question {n % 40}  answer: the cat sat"
        out.write(line.ljust(76, ".")[:76].encode() + b"\r\n")
PY
: > "$work/keys.txt"

run() {  # folder -> "milliseconds kilobytes": best of 5 runs for the time, peak memory of them
  local best="" peak=0
  for _ in 1 2 3 4 5; do
    local start end ms m
    start=$(date +%s%N)
    (cd "$1" && TEXTCON=headless TEXTCON_KEYS="$work/keys.txt" ./tulkolog >/dev/null 2>&1) || true
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000 ))
    m=$(cd "$1" && TEXTCON=headless TEXTCON_KEYS="$work/keys.txt" \
        /usr/bin/time -f '%M' ./tulkolog 2>&1 >/dev/null | tail -1) || true
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ "$m" -gt "$peak" ]; then peak=$m; fi
  done
  awk -v us="$best" -v m="$peak" 'BEGIN { printf "%.1f %d\n", us / 1000, m }'
}

size=$(stat -c %s "$work/full/ACTIVITY.LOG")
read -r t_full m_full < <(run "$work/full")
read -r t_empty m_empty < <(run "$work/empty")
echo "log: 32767 lines, $size bytes"
echo "start to first page, full log:  ${t_full} ms   peak memory ${m_full} KB"
echo "start to first page, empty log: ${t_empty} ms   peak memory ${m_empty} KB"
awk -v m="$m_full" -v e="$m_empty" -v s="$size" 'BEGIN {
  printf "peak memory / file size: %.2f (whole process); %.2f (above the empty-log run)\n",
         m * 1024 / s, (m - e) * 1024 / s }'
