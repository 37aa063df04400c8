#!/bin/sh
# Runs the fuzz targets of a build folder.
#
#   fuzz/run.sh long BUILD SECONDS [TARGETS]
#                                          each target (default all) for SECONDS; what it
#                                          finds is kept in BUILD/corpus/<target>, crashes
#                                          in BUILD/crashes/
#   fuzz/run.sh short BINARY SEEDS WORK RUNS
#                                          one target, RUNS inputs from a fixed seed, starting
#                                          afresh from the seed corpus (the run in `make test`)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
common="-timeout=10 -rss_limit_mb=2048 -print_final_stats=1"

case ${1:-} in
short)
    binary=$2 seeds=$3 work=$4 runs=$5
    rm -rf "$work"
    mkdir -p "$work"
    # shellcheck disable=SC2086
    exec "$binary" $common -seed=1 -runs="$runs" -artifact_prefix="$work/" "$work" "$seeds"
    ;;
long)
    build=$2 seconds=$3 targets=${4:-program settings manual key_decoder items}
    failed=""
    summary=""
    for target in $targets; do
        mkdir -p "$build/corpus/$target" "$build/crashes" "$build/logs"
        log="$build/logs/$target.log"
        echo "fuzz_$target for $seconds s (log: $log)"
        # shellcheck disable=SC2086
        if "$build/fuzz_$target" $common -max_total_time="$seconds" \
            -artifact_prefix="$build/crashes/$target-" \
            "$build/corpus/$target" "$here/corpus/$target" >"$log" 2>&1; then
            result=ok
        else
            result="FAILED (see $log)"
            failed="$failed $target"
        fi
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        summary="$summary
fuzz_$target: ${runs:-?} runs, ${speed:-?} exec/s (limit $seconds s): $result"
    done
    echo "$summary"
    [ -z "$failed" ] || { echo "crashed:$failed" >&2; exit 1; }
    ;;
*)
    echo "usage: $0 long BUILD SECONDS [TARGETS] | short BINARY SEEDS WORK RUNS" >&2
    exit 2
    ;;
esac
