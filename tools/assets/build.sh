#!/usr/bin/env bash
# Rebuilds every picture, tune and sound the game ships from the sources in
# this folder (run by `make assets`). The outputs are committed; running this
# again gives the same bytes.
#
#   pictures.py + pictures/*.txt -> data/graphics/Graphic1..3.bmp, resources/*.png
#   tunes.sh    + tunes/*.abc    -> data/Music/*.mid
#   sounds.sh   (sox recipes)    -> data/Music/*.wav
#
# The help file, data/Help/Gruzbox.hlp, is written by hand and needs no build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

python3 "$here/pictures.py" "$root"
mkdir -p "$root/data/Music"
"$here/tunes.sh" "$root/data/Music"
"$here/sounds.sh" "$root/data/Music"
echo "assets rebuilt"
