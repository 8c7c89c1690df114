#!/bin/sh
# Takes the README's screenshots of the running game on a private X server
# with a real window manager (openbox), so the pictures show the windows as a
# desktop does, title bars and icons included: the title window, the level
# chooser, a level in each tile set, a level under a 12-hour locale (the
# clock), the options window, the about box and the help. Writes PNG files
# into docs/. Uses the end-to-end tests' X helpers.
#
# usage: tools/screenshots.sh [PROGRAM]   (default build/wingruzon; the game's
# facts from WG_FACTS, by default build/facts.sh)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/wingruzon}
out=$top/docs
export WG_FACTS=${WG_FACTS:-$top/build/facts.sh}
e2e_dir=$top/tests
. "$top/tests/e2e_lib.sh"
e2e_setup "$top/data" openbox
mkdir -p "$out" "$XDG_CONFIG_HOME"

# shot WINDOW NAME: the window with its frame, as the desktop shows it
shot() { sleep 0.8; import -frame -window "$1" "$out/$2.png"; echo "docs/$2.png"; }

# start SET [LOCALE]: the game with tile set SET (and its clock in LOCALE), up
# to its title window
start() {
    printf '[Graphics]\nSet=%s\n' "$1" > "$XDG_CONFIG_HOME/$settings_file"
    e2e_start env ${2:+LC_ALL=$2} "$program"
    window "$title" >/dev/null
    sleep 0.5
}
stop() { kill "$game"; wait "$game" 2>/dev/null || true; game=""; sleep 0.3; }

# level N NAME: click level N and take the game window as NAME
level() {
    press "$title" space
    sleep 0.5 # the numbers show
    click_level "$1"
    # Found by its size: a locale the X libraries do not know leaves the
    # window's legacy name, which xdotool matches, empty.
    shown=""
    tries=0
    while [ -z "$shown" ] && [ $tries -lt 100 ]; do
        for w in $(xdotool search --onlyvisible --classname wingruzon 2>/dev/null); do
            [ "$(xwininfo -id "$w" | awk '/Width/ {print $2}')" = 711 ] && shown=$w
        done
        tries=$((tries + 1)); sleep 0.2
    done
    sleep 1.5 # the clock's first tick
    shot "$shown" "$2"
}
# menu X Y: a click at (X, Y) of the title window's menu bar
menu() { click "$title" "$1" "$2"; sleep 0.4; }

start 1
shot "$(window "$title")" title
press "$title" space
shot "$(window "$title")" chooser
level 3 level-set1
stop

start 2; level 9 level-set2; stop
start 3; level 16 level-set3; stop
# The clock under a 12-hour locale.
start 1 en_US.UTF-8; level 1 level-en_US; stop

start 1
menu 20 9
xdotool key Down Down Return
shot "$(window '^Настройки игры$')" options
stop

start 1
menu 56 9
xdotool key Down Down Down Down Return
sleep 0.8
# The about box has no frame and an oval outline: take its place on the screen.
for w in $(xdotool search --onlyvisible --name ''); do
    geometry=$(xwininfo -id "$w")
    [ "$(echo "$geometry" | awk '/Width/ {print $2}')" = 327 ] || continue
    [ "$(echo "$geometry" | awk '/Height/ {print $2}')" = 182 ] || continue
    ax=$(echo "$geometry" | awk '/Absolute upper-left X/ {print $4}')
    ay=$(echo "$geometry" | awk '/Absolute upper-left Y/ {print $4}')
    import -window root -crop "327x182+$ax+$ay" "$out/about.png"
    echo docs/about.png
    break
done
stop

start 1
press "$title" F1
shot "$(window 'справка$')" help
stop
