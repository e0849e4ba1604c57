#!/usr/bin/env bash
# check-floors.sh on small trees made here: one that keeps the order passes; an include up a
# floor, one sideways on the same floor and one into a backend from above its floor each fail
# with the offending line named.
set -uo pipefail

check="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/check-floors.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# make_tree DIR FILE:INCLUDE ...  (a file with one #include line each)
make_tree() {
    local dir=$1
    shift
    local pair
    for pair in "$@"; do
        mkdir -p "$dir/$(dirname "${pair%%:*}")"
        printf '#include "%s"\n' "${pair#*:}" >>"$dir/${pair%%:*}"
    done
}

expect() { # expect NAME WANTED-RC PATTERN DIR
    local output rc
    output=$("$check" "$4" 2>&1)
    rc=$?
    if [[ $rc -ne $2 ]] || ! grep -qE -- "$3" <<<"$output"; then
        echo "FAIL $1: exit $rc (wanted $2), output:"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

make_tree "$scratch/good" saver/Effect.cpp:settings/Settings.h saver/Effect.cpp:drawing/Guards.h \
    settings/Settings.h:mlib/MString.h mlib/MString.h:platform/core/WinTypes.h \
    platform/ui/Control.cpp:platform/Win.h app/Main.cpp:watch/Controller.h
expect "a tree that keeps the order passes" 0 "^$|^note:" "$scratch/good"

make_tree "$scratch/up" saver/Effect.cpp:watch/Controller.h
expect "an include up a floor fails" 1 \
    "^saver/Effect.cpp:1: includes watch/Controller.h: saver \(floor 7\)" "$scratch/up"

make_tree "$scratch/side" controls/Display.cpp:saver/Guards.h
expect "an include sideways on one floor fails" 1 "^controls/Display.cpp:1: " "$scratch/side"

make_tree "$scratch/backend" platform/backend/x11/X11.cpp:platform/gdi/Dc.h
expect "a backend reaching above core fails" 1 "^platform/backend/x11/X11.cpp:1: " \
    "$scratch/backend"

exit $((failures > 0))
