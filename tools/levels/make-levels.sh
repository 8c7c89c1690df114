#!/usr/bin/env bash
# Remakes the 28 levels exactly as shipped: levels 1 to 10 from the hand-drawn
# plain text beside this script, levels 11 to 28 with our own generator, each
# row giving the generator's settings and the seed it settled on (the best
# scored of a run of 100 seeds; `--tries 1` from that seed makes it alone).
#
#   tools/levels/make-levels.sh BUILD_DIR OUTDIR
#
# Check the result with: BUILD_DIR/wingruzon-levels check OUTDIR/St*.lev
# and rate it with:      BUILD_DIR/wingruzon-levels rate OUTDIR/St*.lev
set -euo pipefail

build=${1:?build folder with wingruzon-levels and tools/levels/wingruzon-levelgen}
out=${2:?output folder}
here=$(dirname "$0")
mkdir -p "$out"

"$build/wingruzon-levels" import --out "$out" --first 1 "$here/hand-levels.txt" >/dev/null

# level boxes min-pushes width height outward seed
while read -r n boxes lo w h outward seed; do
  "$build/tools/levels/wingruzon-levelgen" --boxes "$boxes" --pushes "$lo,300" --size "$w,$h" \
    --outward "$outward" --cells-per-box 10 --min-changes 2 --max-states 300000 \
    --seed "$seed" --tries 1 >"$out/St$n.lev" 2>/dev/null
done <<'TABLE'
11 4 25 12 8 30 5200363
12 4 25 10 9 30 5001015
13 5 30 16 8 30 6600224
14 5 30 14 9 60 6401199
15 5 30 14 9 60 6400683
16 5 30 16 8 30 6600541
17 5 30 14 9 60 6401002
18 5 30 14 9 60 6400901
19 5 30 16 8 30 6600726
20 5 30 14 9 60 6400026
21 5 30 16 8 30 6601190
22 6 50 20 7 30 8000210
23 6 50 20 7 30 8000072
24 6 50 22 8 30 8200082
25 8 70 20 9 60 10000014
26 8 70 24 8 30 10400553
27 8 70 24 8 30 10400680
28 8 70 24 8 30 10400040
TABLE
