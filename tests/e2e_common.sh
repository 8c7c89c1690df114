# Shared by the end-to-end tests; sourced with `program` and `data` set.
# Copies the data into a scratch folder, starts a private Xvfb and cleans
# both up (and the game, once `game` holds its pid) when the test exits.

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
# start_game: runs the program in the scratch folder
start_game() {
    (cd "$work" && exec "$program") &
    game=$!
}
# wait_for_exit: waits for the game to end and sets `status` to its exit status
wait_for_exit() {
    i=0
    while kill -0 "$game" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 100 ] && { echo "the game did not end"; exit 1; }
        sleep 0.1
    done
    status=0
    wait "$game" || status=$?
    game=""
}
# click_first_level: clicks the number 1 of the title window's level chooser
click_first_level() {
    eval "$(xdotool getwindowgeometry --shell "$(window '^Win Gruzon 1\.1a$')")"
    menu=$((HEIGHT - 226))
    xdotool mousemove --sync $((X + 16 + 14)) $((Y + menu + 80 + 14)) click 1
}
