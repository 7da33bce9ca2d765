#!/bin/sh
# Fuzzes every harness of a fuzzing build in turn, each for the given
# seconds (default 60), or only the harnesses named after the seconds.
# New inputs collect in <build>/work/<harness>/corpus from run to run;
# findings land in <build>/work/<harness>/artifacts and fail the run.
set -eu

build=$1
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
here=$(cd "$(dirname "$0")" && pwd)

if [ $# -eq 0 ]; then
    set --
    for exe in "$build"/bin/fuzz_*; do
        set -- "$@" "$(basename "$exe" | sed 's/^fuzz_//')"
    done
fi

failed=""
for name in "$@"; do
    echo "== fuzz_$name for $seconds s"
    if ! "$here/run-harness.sh" fuzz "$build/bin/fuzz_$name" "$here/corpus/$name" "$build/work/$name" "$seconds" \
        >"$build/work-$name.log" 2>&1; then
        failed="$failed $name"
        tail -n 60 "$build/work-$name.log"
    else
        grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/work-$name.log" || true
    fi
done

if [ -n "$failed" ]; then
    echo "findings in:$failed (inputs under $build/work/<harness>/artifacts)" >&2
    exit 1
fi
