#!/usr/bin/env bash
# The long fuzz run: every fuzz target of a sanitizer build, one after
# another, until 1,000,000 runs or the time limit (default 600 s each),
# from its seed corpus into a scratch folder. Prints per target how many
# runs it made, how fast, and whether it stopped clean; the loader-answers
# target also prints which transfer steps the runs reached per loader kind.
#
#   scripts/fuzz-long.sh [BUILD_DIR] [SECONDS] [TARGET...]
# BUILD_DIR defaults to build/asan (configure it as scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seconds=${2:-600}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe")")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
printf '%-28s %10s %8s %8s  %s\n' target runs seconds exec/s result
for name in "${targets[@]}"; do
  exe="$build/fuzz/$name"
  work="$scratch/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  log="$scratch/$name.log"
  start=$(date +%s)
  if VELKOR_FUZZ_STEPS=1 "$exe" -runs=1000000 -max_total_time="$seconds" -rss_limit_mb=2048 \
      -print_final_stats=1 "$work" "${seeds[@]}" >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (log kept in fuzz-long-$name.log)"
    cp "$log" "fuzz-long-$name.log"
    failed=1
  fi
  took=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-28s %10s %8s %8s  %s\n' "$name" "${runs:-?}" "$took" "${rate:-?}" "$result"
  grep -E '^(kind|  kind|loader kind)' "$log" | sed 's/^/    /' || true
done
exit $failed
