#!/usr/bin/env bash
# Synthesises the three sound effects with sox. Each recipe is one line of
# sox effects; -R keeps the noise the same from run to run and -D leaves out
# dither, so the files come out byte for byte the same.
#
#   sounds.sh OUT_DIR
#
# Loudness: effects peak at -15 to -17 dBFS with an RMS level of -28 to -26 dBFS,
# under the music, whose RMS level lies between -25 and -20 dBFS.
set -euo pipefail
out=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -c 1 -b 16 -e signed-integer)
sox=(sox -R -D -V1)

# step: a soft footstep, a thud of low noise with a little body.
"${sox[@]}" -n "${fmt[@]}" "$out/step.wav" \
    synth 0.09 brownnoise sine mix 95 lowpass 700 \
    fade q 0.004 0.09 0.075 gain -n -17

# box: wood scraping over the floor, noise shaken by a fast tremolo.
"${sox[@]}" -n "${fmt[@]}" "$out/box.wav" \
    synth 0.22 brownnoise bandpass 650 1.2q tremolo 34 70 \
    fade q 0.015 0.22 0.09 gain -n -15

# done: a little fanfare, three rising notes and a held chord.
note() { # name length frequency...
    local name=$1 len=$2
    shift 2
    local spec=()
    for f in "$@"; do spec+=(square "$f"); done
    "${sox[@]}" -n "${fmt[@]}" "$tmp/$name.wav" synth "$len" "${spec[@]}" \
        lowpass 2600 fade q 0.01 "$len" 0.06 gain -n -6 remix -
}
note n1 0.13 523.25
note n2 0.13 659.26
note n3 0.13 783.99
note n4 0.80 1046.50 783.99 659.26
"${sox[@]}" "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$tmp/n4.wav" "$tmp/seq.wav"
"${sox[@]}" "$tmp/seq.wav" "${fmt[@]}" "$out/done.wav" \
    reverb 25 50 60 pad 0 0.4 trim 0 1.7 fade q 0 1.7 0.5 gain -n -16
