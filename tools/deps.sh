#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need,
# but only those that are missing, so a second run costs a second.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n
  libsdl2-mixer-dev
  # MIDI playback: one FluidSynth synthesizer and a General MIDI soundfont
  libfluidsynth-dev timgm6mb-soundfont
  # end-to-end tests and screenshots
  xvfb xauth xdotool x11-utils openbox imagemagick
  # the Wayland end-to-end run: Qt's Wayland plugin and a headless compositor
  qt6-wayland weston
  # X11 window hints Qt leaves stale, and the start-up benchmark's window timer
  libxcb1-dev
  # asset generators (make assets)
  abcmidi sox python3
  # fuzzing and the sanitizer build
  clang libclang-rt-14-dev
  # install checks
  desktop-file-utils appstream
  fonts-dejavu-core fonts-liberation2
  # make package (CPack finds library dependencies with dpkg-shlibdeps; the
  # package is built with dpkg-buildflags' flags and checked with lintian)
  dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
