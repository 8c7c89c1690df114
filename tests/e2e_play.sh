#!/bin/sh
# End to end on a real X server: starts the built game in a scratch folder,
# reveals the levels with a key press, clicks level 1, solves it with a real
# key press, dismisses the solved notice and leaves through the exit question.
#
# usage: e2e_play.sh PROGRAM DATA_DIR
set -eu
program=$1
data=$2

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$data"/. "$work/"
# One box, one push to the right.
printf '11111\r\n15341\r\n11111\r\n' > "$work/Levels/St1.lev"
i=0; while [ $i -lt 17 ]; do printf '\r\n' >> "$work/Levels/St1.lev"; i=$((i + 1)); done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

step() { echo "- $*"; }
# window NAME: the id of the visible window called NAME, waiting for it
window() {
    i=0
    while [ $i -lt 100 ]; do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        i=$((i + 1)); sleep 0.2
    done
    echo "no window $1" >&2; return 1
}
# press NAME KEY: focus the window called NAME and press KEY. Qt may replace
# a window's native window while showing it, so a failed try is repeated.
press() {
    i=0
    while [ $i -lt 50 ]; do
        w=$(window "$1") &&
            xdotool windowfocus --sync "$w" 2>/dev/null &&
            xdotool key --clearmodifiers "$2" 2>/dev/null && return 0
        i=$((i + 1)); sleep 0.2
    done
    echo "could not press $2 in $1" >&2; return 1
}

(cd "$work" && exec "$program") &
game=$!

step "title window"
press '^Win Gruzon 1\.1a$' space

step "click level 1"
eval "$(xdotool getwindowgeometry --shell "$(window '^Win Gruzon 1\.1a$')")"
menu=$((HEIGHT - 226))
xdotool mousemove --sync $((X + 16 + 14)) $((Y + menu + 80 + 14)) click 1

step "play it"
press '^ Уровень 1$' Right

step "solved notice"
press '^Win Gruzon$' Return

step "back to the title, leave"
press '^Win Gruzon 1\.1a$' Escape
press '^Выход из программы$' Return

i=0
while kill -0 "$game" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "the game did not end"; exit 1; }
    sleep 0.1
done
wait "$game"
status=$?
game=""
[ -s "$work/config/Gruzbox.ini" ] || { echo "no settings file written"; exit 1; }
echo "passed: the game ended with status $status"
exit "$status"
