#!/usr/bin/env bash
# scripts/common.sh, sourced as the scripts source it: the job count comes from PLOTVANE_JOBS,
# is every core without it, and anything but a positive number stops the script before it builds.
set -u
common="$1"
status=0

# jobs [VALUE]: what common.sh makes of PLOTVANE_JOBS=VALUE (unset without VALUE), and its exit code.
jobs()
{
    if [ $# -eq 0 ]; then
        env -u PLOTVANE_JOBS bash -c 'source "$0"; echo "$PLOTVANE_JOBS"' "$common" 2>/dev/null
    else
        PLOTVANE_JOBS="$1" bash -c 'source "$0"; echo "$PLOTVANE_JOBS"' "$common" 2>/dev/null
    fi
}

expect()
{
    local what="$1" expected="$2" actual="$3"
    if [ "$actual" != "$expected" ]; then
        echo "FAIL: $what: '$actual', expected '$expected'"
        status=1
    fi
}

expect "PLOTVANE_JOBS=4" "4" "$(jobs 4)"
expect "PLOTVANE_JOBS=12" "12" "$(jobs 12)"
expect "no PLOTVANE_JOBS" "$(nproc)" "$(jobs)"
expect "empty PLOTVANE_JOBS" "$(nproc)" "$(jobs '')"
for bad in 0 -2 four 3x " 4"; do
    output="$(jobs "$bad")"
    code=$?
    expect "exit code for PLOTVANE_JOBS='$bad'" "2" "$code"
    expect "output for PLOTVANE_JOBS='$bad'" "" "$output"
done
exit $status
