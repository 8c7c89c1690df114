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
find_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
press() { xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"; }

(cd "$work" && exec "$program") &
game=$!

step "title window"
title=$(find_window '^Win Gruzon 1\.1a$')
press "$title" space

step "click level 1"
eval "$(xdotool getwindowgeometry --shell "$title")"
menu=$((HEIGHT - 226))
xdotool mousemove --sync $((X + 16 + 14)) $((Y + menu + 80 + 14)) click 1

step "play it"
level=$(find_window '^ Уровень 1$')
press "$level" Right

step "solved notice"
notice=$(find_window '^Win Gruzon$')
press "$notice" Return

step "back to the title, leave"
title=$(find_window '^Win Gruzon 1\.1a$')
press "$title" Escape
question=$(find_window '^Выход из программы$')
press "$question" Return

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
