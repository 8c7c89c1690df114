#!/usr/bin/env bash
# Remakes the 28 levels exactly as shipped: levels 1 to 10 from the hand-drawn
# plain text beside this script, levels 11 to 28 from the warehouses drawn in
# layouts.txt (walls, targets and an idea each), whose boxes and player
# our own generator places: each row gives the generator's settings and the
# seed it settled on (the best scored in its push range of a run of seeds;
# from level 16 on, one picked to fit the curve among the seeds whose
# solution took at most 4.5 moves a push, and from level 23 on with solver
# states rising too; `--tries 1` from that seed makes it alone).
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

# level min-pushes max-pushes beam pulls slack room spread seed
# (beam 0: the boxes drawn in the layout, moved by that many random pulls)
while read -r n lo hi beam pulls slack room spread seed; do
  "$build/wingruzon-levelgen" --layout "$here/layouts.txt" --level "$n" \
    --pushes "$lo,$hi" --beam "$beam" --pulls "$pulls" --slack "$slack" --room "$room" \
    --spread "$spread" --min-changes 2 --max-states 300000 --seed "$seed" --tries 1 \
    >"$out/St$n.lev" 2>/dev/null
done <<'TABLE'
11  30  32  0  10  0 0  0 31
12  31  40 30 150 20 0  0 19
13  35  45 60 150  0 0  0  6
14  40  45 30 150  0 0  0 16
15  50  50 30 150  0 0  0 10
16  51  54 30  60  0 0  0 254
17  55  58 30  90  0 0  0 247
18  59  62 30  90  0 0  0 88
19  63  72 30  72  0 0  0 25
20  73  76 30  80  0 0  0 143
21  77  77 30 130  0 0  0 381
22  78  79 30  90  0 0  0 174
23  80  88 30 180  0 0  0 5
24  90  99 30 100  0 0  0 59
25 100 101 30 300  0 0  0 61
26 102 103 30 220  0 0  0 90
27 126 170 30 150  0 0 10 166
28 171 260 30 300  0 0  0 15
TABLE
