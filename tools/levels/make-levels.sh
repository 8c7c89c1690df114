#!/usr/bin/env bash
# Remakes the 28 levels exactly as shipped: levels 1 to 10 from the hand-drawn
# plain text beside this script, levels 11 to 28 from the warehouses drawn in
# layouts.txt (walls, target places and an idea each), whose boxes and player
# our own generator places: each row gives the generator's settings and the
# seed it settled on (the best scored in its push range of a run of seeds;
# `--tries 1` from that seed makes it alone).
#
#   tools/levels/make-levels.sh BUILD_DIR OUTDIR
#
# Check the result with: BUILD_DIR/wingruzon-levels check OUTDIR/St*.lev
# and rate it with:      BUILD_DIR/wingruzon-levels rate OUTDIR/St*.lev
set -euo pipefail

build=${1:?build folder with wingruzon-levels and wingruzon-levelgen}
out=${2:?output folder}
here=$(dirname "$0")
mkdir -p "$out"

"$build/wingruzon-levels" import --out "$out" --first 1 "$here/hand-levels.txt" >/dev/null

# level min-pushes max-pushes beam pulls slack room seed
# (beam 0: the boxes drawn in the layout, moved by that many random pulls)
while read -r n lo hi beam pulls slack room seed; do
  "$build/wingruzon-levelgen" --layout "$here/layouts.txt" --level "$n" \
    --pushes "$lo,$hi" --beam "$beam" --pulls "$pulls" --slack "$slack" --room "$room" \
    --min-changes 2 --max-states 300000 --seed "$seed" --tries 1 >"$out/St$n.lev" 2>/dev/null
done <<'TABLE'
11  30  32  0  10  0 0 31
12  31  40 30 150 20 0 19
13  35  45 60 150  0 0  6
14  40  45 30 150  0 0 16
15  50  50 30 150  0 0 10
16  51  55 30 150  0 0  5
17  56  60 30  62  0 0  7
18  59  62 30  64  0 0  1
19  61  66 30  64  0 0  2
20  64  69 30  68  0 0 30
21  68  71 30  70  0 0  1
22  70  78 30  75  0 0  9
23  74  83 30 110  0 0  8
24  80  86 30  85  0 0  5
25  87  96 30  90  0 1  4
26  90 101 30 100  0 1  2
27  96 112 30 100 10 1 47
28 110 118 30 115  0 0  4
TABLE
