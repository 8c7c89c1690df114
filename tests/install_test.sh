#!/bin/sh
# Installs the game into a temporary DESTDIR with prefix /usr, checks the
# layout, validates the desktop entry and the metainfo, and starts the
# installed launcher headless up to the title window and its tune.
#
#   install_test.sh CMAKE BUILD_DIR BINDIR LIBEXECDIR DATADIR
#
# BINDIR, LIBEXECDIR and DATADIR are the build's GNUInstallDirs values
# (relative to the prefix). Needs desktop-file-validate and appstreamcli.
set -eu

cmake=$1 build=$2 bindir=$3 libexecdir=$4 datadir=$5
app_id=io.github.wingruzon.wingruzon

work=$(mktemp -d)
pid=
cleanup() {
    status=$?
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root=$work/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }

usr=$root/usr
data=$usr/$datadir/wingruzon
program=$usr/$libexecdir/wingruzon/wingruzon

# Layout: commands on the PATH, the program in its private folder, the data
# folders beside each other as the program names them.
for f in "$usr/$bindir/wingruzon" "$usr/$bindir/wingruzon-levels" "$program"; do
    [ -f "$f" ] && [ -x "$f" ] || fail "missing executable ${f#"$root"}"
done
for n in $(seq 1 28); do
    [ -f "$data/Levels/St$n.lev" ] || fail "missing Levels/St$n.lev"
done
for f in graphics/Graphic1.bmp graphics/Graphic2.bmp graphics/Graphic3.bmp \
    Music/respect.mid Music/waterloo.mid Music/europe.mid \
    Music/step.wav Music/box.wav Music/done.wav Help/Gruzbox.hlp; do
    [ -f "$data/$f" ] || fail "missing data file $f"
done
[ ! -e "$data/Levels/solutions.txt" ] || fail "the levels' solutions are installed"
# The desktop entry and the metainfo validate; the entry starts the command in
# the installed data folder, and the metainfo launches this entry.
desktop=$usr/$datadir/applications/$app_id.desktop
metainfo=$usr/$datadir/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Path=/usr/$datadir/wingruzon" "$desktop" || fail "desktop entry: wrong Path= line"
grep -qx "Exec=wingruzon" "$desktop" || fail "desktop entry: wrong Exec= line"
grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "desktop entry: not in the games menu"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for s in 16 32 48 64 128 256; do
    [ -f "$usr/$datadir/icons/hicolor/${s}x$s/apps/$icon.png" ] || fail "missing ${s}px icon $icon"
done
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"

# The installed launcher, started from elsewhere, runs the installed program
# inside the data folder. The options window writes the tile set number to
# the settings file only after it has read its tile strip by a relative name,
# so the "Set" key shows the data was found; the title window follows it, and
# then its tune, through the audio module, into SDL's disk driver's file.
config=$work/config
mkdir -p "$config"
cd "$work"
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" "$usr/$bindir/wingruzon" >"$work/game.log" 2>&1 &
pid=$!
waited=0
until grep -qi '^ *set *=' "$config/Gruzbox.ini" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the game ended at start"; }
    [ $waited -lt 300 ] || fail "no tile set in the settings file after 30 s"
    sleep 0.1
    waited=$((waited + 1))
done
[ "$(readlink -f "/proc/$pid/cwd")" = "$(readlink -f "$data")" ] ||
    fail "working directory is $(readlink -f "/proc/$pid/cwd"), not the data folder"
[ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$program")" ] ||
    fail "the launcher did not exec the installed program"
waited=0
until od -An -tx1 -v "$work/audio.raw" 2>/dev/null | grep -q '[1-9a-f]'; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the game ended at start"; }
    [ $waited -lt 300 ] || { cat "$work/game.log"; fail "no sound from the title tune after 30 s"; }
    sleep 0.1
    waited=$((waited + 1))
done
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the game ended on its own"; }
echo "installed layout, desktop entry, metainfo, launcher and sound: OK"
