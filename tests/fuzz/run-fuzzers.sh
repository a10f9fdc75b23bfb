#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, all at once, each in as many
# processes as BUILD/fuzz/targets gives it, over its corpus (what earlier runs
# found, in BUILD/fuzz/NAME.corpus, and the seeds in tests/fuzz/corpus/NAME),
# and prints each one's executions, executions a second and coverage. A crash
# leaves its input as BUILD/fuzz/NAME-crash-*; the status is then 1.
#   tests/fuzz/run-fuzzers.sh BUILD SECONDS
set -uo pipefail
build=$1
seconds=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
fuzz=$build/fuzz
[ -s "$fuzz/targets" ] || { echo "no fuzz targets in $build (clang and libFuzzer missing?)" >&2; exit 1; }

pids=()
while read -r name max_len forks; do
  mkdir -p "$fuzz/$name.corpus"
  "$fuzz/fuzz_$name" -fork="$forks" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -artifact_prefix="$fuzz/$name-" "$fuzz/$name.corpus" "$source/tests/fuzz/corpus/$name" \
    >"$fuzz/$name.log" 2>&1 &
  pids+=($!)
done <"$fuzz/targets"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-10s %14s %10s %8s %9s %8s %s\n' target executions exec/s cov features corpus crashes
while read -r name max_len forks; do
  # The last line of the parent's figures: #EXECS: cov: C ft: F corp: K exec/s: E
  # oom/timeout/crash: A/B/C time: Ts ...
  line=$(grep -E '^#[0-9]+: cov:' "$fuzz/$name.log" | tail -1)
  read -r execs cov ft corp rate crashes < <(echo "$line" |
    sed -E 's/^#([0-9]+): cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+) exec\/s:? ([0-9]+) oom\/timeout\/crash: ([0-9/]+).*/\1 \2 \3 \4 \5 \6/')
  printf '%-10s %14s %10s %8s %9s %8s %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}" "${crashes:-?}"
done <"$fuzz/targets"
if ls "$fuzz"/*-crash-* "$fuzz"/*-leak-* "$fuzz"/*-timeout-* >/dev/null 2>&1; then
  echo "inputs that failed:" >&2
  ls "$fuzz"/*-crash-* "$fuzz"/*-leak-* "$fuzz"/*-timeout-* 2>/dev/null >&2
  status=1
fi
exit $status
