#!/bin/sh
# The help on a real X server, used as a player would: F1 on the title screen
# opens it, a click opens level 1 (a modal window), and the help, still on
# screen, must take a click, keys and Esc while the level stays open.
#
# usage: e2e_help.sh PROGRAM DATA_DIR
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
fail() { echo "FAILED: $*"; exit 1; }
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
# gone NAME: waits until no visible window is called NAME
gone() {
    i=0
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -gt 50 ] && return 1
        sleep 0.2
    done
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
# picture NAME: a digest of what the window called NAME shows now
picture() {
    sleep 0.5
    import -window "$(window "$1")" rgb:- 2>/dev/null | md5sum
}

title='^Win Gruzon 1\.1a$'
help='справка$'
level='^ Уровень [0-9]+$' # a window manager's frame may shift the click to another level

(cd "$work" && exec "$program") &
game=$!

step "F1 on the title screen opens the help"
press "$title" F1
helpWindow=$(window "$help")

# The help carries the program's icon, as the title window does.
icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | md5sum; }
[ "$(icon "$helpWindow")" = "$(icon "$(window "$title")")" ] ||
    fail "the help window's icon is not the program's"

step "click level 1: the level opens, the help stays"
# The player brings the title window forward, as a click on it would.
xdotool windowraise "$(window "$title")"
eval "$(xdotool getwindowgeometry --shell "$(window "$title")")"
menu=$((HEIGHT - 226))
xdotool mousemove --sync $((X + 16 + 14)) $((Y + menu + 80 + 14)) click 1
window "$level" >/dev/null
window "$help" >/dev/null

step "a click in the help's contents opens a topic"
xdotool windowraise "$(window "$help")"
before=$(picture "$help")
eval "$(xdotool getwindowgeometry --shell "$(window "$help")")"
xdotool mousemove --sync $((X + 60)) $((Y + 44)) click 1
clicked=$(picture "$help")
[ "$clicked" != "$before" ] || fail "the help ignored a click under the level"

step "keys in the help open the next topic"
press "$help" Down
press "$help" Return
[ "$(picture "$help")" != "$clicked" ] || fail "the help ignored keys under the level"

step "Esc closes the help; the level is still open"
press "$help" Escape
gone "$help" || fail "the help did not close under the level"
window "$level" >/dev/null

step "leave the level and the game"
press "$level" Escape
press "$title" Escape
press '^Выход из программы$' Return

i=0
while kill -0 "$game" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "the game did not end"; exit 1; }
    sleep 0.1
done
wait "$game"
status=$?
game=""
echo "passed: the game ended with status $status"
exit "$status"
