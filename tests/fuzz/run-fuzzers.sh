#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, all at once, each in as many
# processes as BUILD/fuzz/targets gives it, over its corpus (what earlier runs
# found, in BUILD/fuzz/NAME.corpus, and the seeds in tests/fuzz/corpus/NAME),
# and prints each one's executions, executions a second and coverage. A crash
# leaves its input as BUILD/fuzz/NAME-crash-*; the status is then 1. Names
# after SECONDS run only those targets.
#   tests/fuzz/run-fuzzers.sh BUILD SECONDS [NAME...]
set -uo pipefail
build=$1
seconds=$2
shift 2
only=" $* "
source=$(cd "$(dirname "$0")/../.." && pwd)
fuzz=$(cd "$build" && pwd)/fuzz
[ -s "$fuzz/targets" ] || { echo "no fuzz targets in $build (clang and libFuzzer missing?)" >&2; exit 1; }

# A small quarantine keeps each process's memory low enough for many at once.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=10}
# Each target runs as its own processes, which share its corpus folder (each
# takes up what the others found); each one's log is NAME.run/fuzz-N.log.
pids=()
while read -r name max_len forks; do
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  mkdir -p "$fuzz/$name.corpus"
  rm -rf "$fuzz/$name.run"
  mkdir -p "$fuzz/$name.run"
  (cd "$fuzz/$name.run" &&
    "$fuzz/fuzz_$name" -jobs="$forks" -workers="$forks" -max_total_time="$seconds" \
      -max_len="$max_len" -timeout=30 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$fuzz/$name-" "$fuzz/$name.corpus" "$source/tests/fuzz/corpus/$name" \
      >"$fuzz/$name.log" 2>&1) &
  pids+=($!)
done <"$fuzz/targets"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-10s %10s %14s %10s %8s %9s %8s %s\n' target processes executions exec/s cov features \
  corpus failed
while read -r name max_len forks; do
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  # Executions summed over the processes; coverage and features the most
  # any one of them reached.
  execs=$(cat "$fuzz/$name.run"/fuzz-*.log 2>/dev/null |
    sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' | awk '{ s += $1 } END { print s + 0 }')
  cov=$(cat "$fuzz/$name.run"/fuzz-*.log 2>/dev/null | sed -nE 's/.* cov: ([0-9]+) .*/\1/p' |
    sort -n | tail -1)
  ft=$(cat "$fuzz/$name.run"/fuzz-*.log 2>/dev/null | sed -nE 's/.* ft: ([0-9]+) .*/\1/p' |
    sort -n | tail -1)
  corp=$(ls "$fuzz/$name.corpus" | wc -l)
  failed=$(ls "$fuzz/$name"-crash-* "$fuzz/$name"-leak-* "$fuzz/$name"-timeout-* \
    "$fuzz/$name"-oom-* 2>/dev/null | wc -l)
  printf '%-10s %10s %14s %10s %8s %9s %8s %s\n' "$name" "$forks" "$execs" \
    "$((execs / (seconds > 0 ? seconds : 1)))" "${cov:-?}" "${ft:-?}" "$corp" "$failed"
done <"$fuzz/targets"
if ls "$fuzz"/*-crash-* "$fuzz"/*-leak-* "$fuzz"/*-timeout-* "$fuzz"/*-oom-* >/dev/null 2>&1; then
  echo "inputs that failed:" >&2
  ls "$fuzz"/*-crash-* "$fuzz"/*-leak-* "$fuzz"/*-timeout-* "$fuzz"/*-oom-* 2>/dev/null >&2
  status=1
fi
exit $status
