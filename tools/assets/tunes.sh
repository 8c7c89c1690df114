#!/usr/bin/env bash
# Turns the ABC tunes in tunes/ into General MIDI files with abc2midi.
# Each tune names its instruments (%%MIDI program, chordprog, bassprog), its
# accompaniment pattern (gchord: bass and chords from the chord names) and
# its drum pattern (channel 10).
#
#   tunes.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
# SOURCE:FILE, FILE being the name the game opens (the title tune's source is
# named for its role, its file for the game).
for pair in title:respect waterloo:waterloo europe:europe; do
    abc2midi "$here/tunes/${pair%%:*}.abc" -o "$out/${pair##*:}.mid" -silent >/dev/null
done
