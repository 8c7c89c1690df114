#!/bin/sh
# Builds the Debian package from the build folder, checks it with lintian,
# its dependencies and its reproducible file times, unpacks it and checks the
# layout, validates the desktop entry and the metainfo, and starts the game
# the way its desktop entry does, headless, up to the title window and its
# tune. Last, a plain install under another prefix gets an entry of its own.
#
#   install_test.sh CMAKE CPACK BUILD_DIR
#
# Needs lintian, dpkg-dev, desktop-file-validate and appstreamcli, and the
# build's facts.sh in WG_FACTS (the settings file's name).
set -eu

cmake=$1 cpack=$2 build=$3
. "${WG_FACTS:?WG_FACTS names the build folder's facts.sh}"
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

# File times come from SOURCE_DATE_EPOCH, so they say nothing of the build.
epoch=1700000000
(cd "$build" && SOURCE_DATE_EPOCH=$epoch "$cpack" -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo "$work"/package/wingruzon_*.deb)
[ -f "$deb" ] || fail "no package built"

lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }

# The X11 platform plugin, without which no window opens, comes from a
# package the program depends on; the Wayland one is recommended.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
xcb=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | sed 's/:.*//')
for p in "$xcb" timgm6mb-soundfont fonts-liberation2; do
    echo ", $depends," | grep -q ", $p[ ,]" || fail "Depends: lacks $p ($depends)"
done
echo ", $recommends," | grep -q ", qt6-wayland[ ,]" || fail "Recommends: lacks qt6-wayland"

# Every member and file of the package carries the same fixed time.
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
{
    dpkg-deb --ctrl-tarfile "$deb" | tar -tv --full-time --utc
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time --utc
} >"$work/times.txt"
if grep -v " $stamp" "$work/times.txt"; then
    fail "files not dated SOURCE_DATE_EPOCH"
fi
ar tv "$deb" | grep -v "$(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M %Y')" &&
    fail "package members not dated SOURCE_DATE_EPOCH"

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
data=$usr/share/games/wingruzon
program=$usr/libexec/wingruzon/wingruzon

# Layout: the commands where Debian puts a game's, the program in its
# private folder, the data folders beside each other as the program names them.
for f in "$usr/games/wingruzon" "$usr/games/wingruzon-levels" "$program"; do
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
# The desktop entry and the metainfo validate; the entry starts the launcher
# by its full name (a desktop session's PATH may lack /usr/games) in the data
# folder, and the metainfo launches this entry.
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
path_line=$(sed -n 's/^Path=//p' "$desktop")
[ "$exec_line" = /usr/games/wingruzon ] || fail "desktop entry: Exec=$exec_line"
[ "$path_line" = /usr/share/games/wingruzon ] || fail "desktop entry: Path=$path_line"
grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "desktop entry: not in the games menu"
# The menu and the software centre name the game as its windows do, in every
# language.
names=$(grep '^Name\(\[.*\]\)\?=' "$desktop")
[ "$names" = "Name=Win Gruzon" ] || fail "desktop entry names the game: $names"
names=$(grep -o '<name[ >].*</name>' "$metainfo")
[ "$names" = "<name>Win Gruzon</name>" ] || fail "metainfo names the game: $names"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for s in 16 32 48 64 128 256; do
    [ -f "$usr/share/icons/hicolor/${s}x$s/apps/$icon.png" ] || fail "missing ${s}px icon $icon"
done
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"

# The desktop entry's command, started as the entry says, in an empty home,
# runs the installed program inside the data folder. The options window writes the tile set number to
# the settings file only after it has read its tile strip by a relative name,
# so the "Set" key shows the data was found; the title window follows it, and
# then its tune into SDL's disk driver's file.
config=$work/config
mkdir -p "$config"
mkdir -p "$work/home"
cd "$root$path_line"
HOME=$work/home XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" "$root$exec_line" >"$work/game.log" 2>&1 &
pid=$!
waited=0
until grep -qi '^ *set *=' "$config/$settings_file" 2>/dev/null; do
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
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# A plain install under another prefix: its desktop entry names its own
# launcher and data folder, both there.
prefix=$work/home/.local
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }
desktop=$prefix/share/applications/$app_id.desktop
grep -qx "Exec=$prefix/games/wingruzon" "$desktop" || fail "$desktop: wrong Exec= line"
grep -qx "Path=$prefix/share/games/wingruzon" "$desktop" || fail "$desktop: wrong Path= line"
[ -x "$prefix/games/wingruzon" ] && [ -f "$prefix/share/games/wingruzon/Levels/St1.lev" ] ||
    fail "no launcher or data under $prefix"
echo "package, lintian, layout, desktop entry, metainfo, launcher and sound: OK"
