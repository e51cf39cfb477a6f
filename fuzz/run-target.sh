#!/bin/sh
# Runs one fuzz target of build-fuzz/ on its corpus (build-fuzz/corpus/<name>/) for up to 10,000,000 inputs
# or SECONDS, pinned to CPU (one core, low priority: the machine is shared), and prints the figures a run
# is recorded with: runs, execs/s, cov/ft and wall time.  Crash files go to build-fuzz/runs/.
#
#     fuzz/run-target.sh NAME SECONDS CPU
set -eu
name=$1 seconds=$2 cpu=$3
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/build-fuzz/runs" "$root/build-fuzz/corpus/$name"
cd "$root/build-fuzz/runs"
start=$(date +%s)
status=0
taskset -c "$cpu" nice -n 10 "../fuzz/${name}_fuzz" -runs=10000000 -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "../corpus/$name" >"$name.log" 2>&1 || status=$?
end=$(date +%s)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$name.log")
last=$(grep -E '^#[0-9]+' "$name.log" | tail -1)
echo "$name: exit $status, runs ${runs:-?}, wall $((end - start)) s, last: $last" | tee "$name.summary"
