#!/usr/bin/env bash
# Installs the Debian packages of the named groups, but only those that are
# missing, so a second run costs a second. Each make target asks for the
# groups it uses (see the Makefile), so that a player's "make run" installs
# only what building and playing the game need.
#
#   tools/deps.sh GROUP...          install what is missing of the groups
#   tools/deps.sh --list GROUP...   print the groups' packages, installing nothing
set -euo pipefail

# packages GROUP: the packages one purpose adds, named once here.
packages() {
    case $1 in
    depends) # what the installed game needs besides the libraries it links
        # (the package's Depends): the General MIDI soundfont the music is
        # played with; the font the windows were laid out for
        echo timgm6mb-soundfont fonts-liberation2
        ;;
    recommends) # what it plays better with (the package's Recommends): the
        # native window on a Wayland desktop that draws title bars (without
        # it the game goes through XWayland); Qt's own OK/Cancel in Russian
        echo qt6-wayland qt6-translations-l10n
        ;;
    run) # build the game and play it
        echo cmake g++ make pkg-config qt6-base-dev libsdl2-mixer-dev
        # MIDI playback: one FluidSynth synthesizer
        echo libfluidsynth-dev
        # the window hints Qt leaves stale on X11, and the Wayland compositor
        # asked at start whether it draws title bars: both talked to directly
        echo libxcb1-dev libwayland-dev
        packages depends
        packages recommends
        ;;
    test) # make test, besides what "package" brings for the install_layout test
        # the end-to-end tests: an X server, a window manager, key presses,
        # window properties and pictures; the font openbox's title bars use
        echo xvfb openbox xdotool x11-utils imagemagick fonts-dejavu-core
        # the Wayland runs: a headless compositor and its X server (Qt's
        # Wayland plugin comes with "run")
        echo weston xwayland
        # GNOME's compositor and its session bus
        echo mutter dbus-daemon
        # sway (which draws the title bars), its virtual keyboard and
        # screenshots; xhost lets the game into sway's X display
        echo sway wtype grim x11-xserver-utils
        # the other desktops e2e_desktops.sh runs on: Xfce's, MATE's (its
        # window manager aborts without the settings daemon's schemas),
        # Cinnamon's (the same), KDE's on X11 and Wayland (no title bars
        # without the Breeze style), i3
        echo xfwm4 marco mate-settings-daemon-common muffin cinnamon-settings-daemon
        echo kwin-x11 kwin-wayland kwin-style-breeze i3-wm
        # e2e_openbox_reader: the accessibility bus and a screen reader's client
        echo at-spi2-core python3-pyatspi
        # install_layout validates the desktop entry and the metainfo
        echo desktop-file-utils appstream
        ;;
    package) # make package: CPack's dpkg-shlibdeps, dpkg-buildflags, lintian
        echo dpkg-dev file lintian
        ;;
    fuzz) # make fuzz: libFuzzer and its sanitizer runtime
        echo clang libclang-rt-14-dev
        ;;
    assets) # make assets: the tune, sound and picture generators
        echo abcmidi sox python3
        ;;
    bench) # bench/startup.sh: an X server, its window finder, a session bus,
        # and the damage extension's client library, which map_timer sees
        # each drawing with
        echo xvfb xdotool dbus-daemon libxcb-damage0-dev
        ;;
    *)
        echo "tools/deps.sh: no group $1 (depends, recommends, run, test, package, fuzz, assets, bench)" >&2
        return 1
        ;;
    esac
}

list_only=0
[ "${1-}" = --list ] && { list_only=1; shift; }
[ $# -gt 0 ] || { echo "usage: tools/deps.sh [--list] GROUP..." >&2; exit 2; }
wanted=()
for group in "$@"; do
    list=$(packages "$group")
    # shellcheck disable=SC2206 # one word a package
    wanted+=($list)
done
if [ $list_only -eq 1 ]; then
    echo "${wanted[*]}"
    exit 0
fi

missing=()
for p in "${wanted[@]}"; do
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
