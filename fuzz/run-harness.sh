#!/bin/sh
# Runs one fuzzing harness.
#
#   run-harness.sh replay <harness> <corpus> <regressions>
#       Runs every stored input once: the seed corpus and the inputs of past
#       findings (the folder may be missing). Fails on any crash, leak, hang
#       or sanitizer report.
#   run-harness.sh fuzz <harness> <corpus> <work> <seconds> [fresh]
#       Fuzzes from the corpus for the given time. New inputs go to
#       <work>/corpus (kept from run to run unless "fresh" is given), a
#       finding to <work>/artifacts; the stored corpus is left as it is.
set -eu

mode=$1
harness=$2
corpus=$3
# Limits: an input that runs for 10 s is a hang; 2 GB of memory is a
# reader that believed a length from the file.
limits="-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024"

case "$mode" in
replay)
    regressions=$4
    dirs="$corpus"
    [ -d "$regressions" ] && dirs="$dirs $regressions"
    # shellcheck disable=SC2086
    exec "$harness" $limits -runs=0 $dirs
    ;;
fuzz)
    work=$4
    seconds=$5
    [ "${6:-}" = fresh ] && rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    # shellcheck disable=SC2086
    exec "$harness" $limits -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "$corpus"
    ;;
*)
    echo "usage: $0 replay|fuzz ..." >&2
    exit 2
    ;;
esac
