#!/usr/bin/env bash
# Remakes levels 4 to 28 with our own generator, exactly as shipped: each row
# gives the generator's settings and the seed it settled on. Levels 1 to 3 are
# drawn by hand and kept as they are.
#
#   tools/levels/make-levels.sh build/tools/levels/wingruzon-levelgen OUTDIR
#
# Check the result with: build/wingruzon-levels check OUTDIR/St*.lev
set -euo pipefail

gen=${1:?path to wingruzon-levelgen}
out=${2:?output folder}
mkdir -p "$out"

# level boxes min-pushes max-pushes width height min-states max-states seed
while read -r n boxes lo hi w h mins maxs seed; do
  "$gen" --boxes "$boxes" --pushes "$lo" "$hi" --size "$w" "$h" \
    --min-states "$mins" --max-states "$maxs" --seed "$seed" --tries 1 >"$out/St$n.lev"
done <<'TABLE'
4 2 9 11 9 7 0 2000 400015
5 2 11 13 10 8 20 2000 500000
6 3 14 15 10 8 30 2000 600009
7 3 16 18 11 8 40 2000 700006
8 3 19 21 11 9 60 2000 800007
9 3 22 24 12 9 80 2000 900066
10 4 25 27 12 9 100 2500 1000031
11 4 28 30 12 10 150 3000 1100010
12 4 31 33 13 10 200 3000 1200062
13 4 34 36 13 10 300 3500 1300117
14 4 37 39 14 10 400 4000 1400009
15 5 40 43 14 11 500 5000 1500019
16 5 44 47 15 11 600 5000 1600066
17 5 48 51 15 11 800 6000 1700226
18 5 52 55 16 11 1000 6000 1800398
19 5 56 59 16 12 1200 7000 1900193
20 5 60 63 17 12 1400 8000 2001427
21 6 64 67 17 12 1600 9000 2102522
22 6 68 71 18 12 1800 10000 2201233
23 6 72 76 18 13 2000 12000 2300063
24 6 80 84 19 13 2200 14000 2403784
25 6 85 89 20 13 2400 15000 2501993
26 7 90 94 20 14 2600 16000 2606683
27 7 95 99 21 14 2800 18000 2707542
28 8 100 106 22 15 3000 20000 2800164
TABLE
