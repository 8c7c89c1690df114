#!/bin/sh
# The shipped levels are what their sources make: make-levels.sh remakes all
# of them (the hand-drawn ones from their text, the others with our generator)
# and each must equal the shipped file byte for byte. About 3 s.
#
# usage: levels_remade.sh BUILD_DIR LEVELS_DIR
set -eu
build=$1
shipped=$2
. "$build/facts.sh" # level_count
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
bash "$(dirname "$0")/../tools/levels/make-levels.sh" "$build" "$out" || {
    echo "make-levels.sh failed with status $?" >&2
    status=1
}
n=1
while [ $n -le "$level_count" ]; do
    if [ ! -s "$out/St$n.lev" ]; then
        echo "St$n.lev: not made" >&2
        status=1
    elif ! cmp -s "$out/St$n.lev" "$shipped/St$n.lev"; then
        echo "St$n.lev differs from the shipped level:" >&2
        diff "$shipped/St$n.lev" "$out/St$n.lev" | tr -d '\r' | head -n 12 >&2 || true
        status=1
    fi
    n=$((n + 1))
done
[ $status -eq 0 ] && echo "passed: the $level_count levels remade byte for byte"
exit $status
