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
for tune in respect waterloo europe; do
    abc2midi "$here/tunes/$tune.abc" -o "$out/$tune.mid" -silent >/dev/null
done
