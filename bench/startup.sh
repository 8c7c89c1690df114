#!/usr/bin/env bash
# Start-up time and resident memory of the game against an empty Qt Widgets
# window (the floor of our stack), side by side in one run on one Xvfb
# server and one session bus, as a desktop gives them, the programs taking
# turns (without a bus every Qt program here launches one of its own, 8-10 ms
# that would hide the differences). Two more floors put the figures in
# context: a window with a menu and a label (start-up: what any text costs)
# and an empty window playing the title tune (memory: what the music costs).
# Run by hand after "make bench":
#
#   bench/startup.sh [GAME [EMPTY_WINDOW [DATA_DIR [RUNS]]]]
#
# The game's facts (its version, the title window's layout) come from the
# build's facts.sh, WG_FACTS (build/facts.sh unless set).
#
# ALSO="NAME=PROGRAM ..." times the start-up of more builds of the game in
# the same runs, each in turn after GAME (a measure on and off, say), each
# reading DATA_DIR.
#
# Figures, each the median of RUNS runs:
# - start-up: from launch to the title window mapped on the display, as the
#   X server reports it to map_timer (built beside EMPTY_WINDOW), and to the
#   program's first drawing into it; a player's start, with the settings file
#   the game's first start wrote (that first start is shown on its own);
# - level start: from the click on level 1 to its game window on the display
#   with the level's caption, as map_timer sees it, starting xdotool for the
#   click included (the caption is set as the level is loaded and its tune
#   started, in one step once the window is shown);
# - memory: VmRSS after a level has been played (a few moves) and left, the
#   title window and its tune back; the other windows' after as long a wait;
# - first showings: each window's first showing in a fresh game (options,
#   about, the solved notice, the exit question, the help), from the request
#   to the window painted, wall and main-thread CPU time, against its second
#   showing (first_showing, built beside EMPTY_WINDOW).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$here/build/wingruzon}")
empty=$(realpath "${2:-$here/build/empty_window}")
timer=$(dirname "$empty")/map_timer
text=$(dirname "$empty")/text_window
music=$(dirname "$empty")/music_window
showings=$(dirname "$empty")/first_showing
data=$(realpath "${3:-$here/data}")
runs=${4:-15}
# shellcheck source=/dev/null # written by the build
. "${WG_FACTS:-$here/build/facts.sh}"
caption="Win Gruzon $version"

work=$(mktemp -d)
xvfb=""
bus=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The session bus every program of a desktop finds.
read -r DBUS_SESSION_BUS_ADDRESS bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    paste -s -d ' ')
export DBUS_SESSION_BUS_ADDRESS

# An X server of our own, not reset between the programs (a reset drops the
# next connection); one started at the same moment by someone else's
# test may take the display number it chose, so a server that does not
# answer is replaced.
for _ in $(seq 5); do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 </dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    sleep 0.3
    kill -0 "$xvfb" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill "$xvfb" 2>/dev/null || true
    xvfb=""
done
[ -n "$xvfb" ] || { echo "Xvfb did not start" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
unset QT_QPA_PLATFORM

now() { date +%s%N; }
# wait_window NAME: the id of the visible window called NAME, once it is there
wait_window() {
    local w deadline=$(($(now) + 20000000000))
    while [ "$(now)" -lt $deadline ]; do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.002
    done
    echo "no window $1" >&2
    return 1
}
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The programs are map_timer's children, not this script's: wait until each is
# gone (a zombie left unreaped counts as gone after a second).
stop() {
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
    pid=""
}

title="^${caption//./\\.}\$"
level='^ Уровень 1$'
: >"$work/game-start" >"$work/game-level" >"$work/game-rss" >"$work/empty-start" >"$work/empty-rss"
: >"$work/text-start" >"$work/music-rss" >"$work/showings"
: >"$work/game-drawn" >"$work/empty-drawn" >"$work/text-drawn"
# A copy of the data folder and a settings folder, for the game and for each
# build of ALSO, which their first start writes the settings file into.
fresh_folder() { rm -rf "$1" && mkdir -p "$1/config" && cp -r "$data/." "$1/"; }
fresh_folder "$work/game"
read -r first pid firstDrawn < <(cd "$work/game" && XDG_CONFIG_HOME="$work/game/config" "$timer" "$caption" "$game")
stop
for also in ${ALSO:-}; do
    fresh_folder "$work/also-${also%%=*}.folder"
    read -r _ pid _ < <(cd "$work/also-${also%%=*}.folder" &&
        XDG_CONFIG_HOME="$PWD/config" "$timer" "$caption" "$(realpath "${also#*=}")")
    stop
done
for run in $(seq "$runs"); do
    read -r took pid drawn < <(cd "$work/game" && XDG_CONFIG_HOME="$work/game/config" "$timer" "$caption" "$game")
    echo "$took" >>"$work/game-start"
    echo "$drawn" >>"$work/game-drawn"
    w=$(wait_window "$title")

    xdotool windowfocus --sync "$w" key space
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$w")"
    menu=$((HEIGHT - title_ClientHeight))
    # Level 1's number, in its middle. --sync would wait 15 s for a pointer
    # already there (every run but the first).
    xdotool mousemove $((X + title_GridLeft + title_NumberSize / 2)) \
        $((Y + menu + title_GridTop + title_NumberSize / 2)) sleep 0.1
    read -r took _ < <("$timer" " Уровень 1" xdotool click 1)
    echo "$took" >>"$work/game-level"
    g=$(wait_window "$level")
    sleep 0.5
    for key in Right Down Left Up Right; do
        xdotool windowfocus --sync "$g" key "$key"
        sleep 0.1
    done
    xdotool windowfocus --sync "$g" key Escape
    wait_window "$title" >/dev/null
    sleep 1.5
    rss_kb "$pid" >>"$work/game-rss"
    stop
    for also in ${ALSO:-}; do
        folder="$work/also-${also%%=*}.folder"
        program=$(realpath "${also#*=}")
        read -r took pid drawn < <(cd "$folder" && XDG_CONFIG_HOME="$folder/config" "$timer" "$caption" "$program")
        echo "$took" >>"$work/also-${also%%=*}"
        echo "$drawn" >>"$work/also-${also%%=*}-drawn"
        stop
    done

    read -r took pid drawn < <("$timer" "Empty Qt window" "$empty")
    echo "$took" >>"$work/empty-start"
    echo "$drawn" >>"$work/empty-drawn"
    sleep 3
    rss_kb "$pid" >>"$work/empty-rss"
    stop

    read -r took pid drawn < <("$timer" "Text Qt window" "$text")
    echo "$took" >>"$work/text-start"
    echo "$drawn" >>"$work/text-drawn"
    stop

    read -r took pid _ < <(cd "$work/game" && "$timer" "Music Qt window" "$music")
    sleep 3
    rss_kb "$pid" >>"$work/music-rss"
    stop

    fresh_folder "$work/showings.folder"
    (cd "$work/showings.folder" && XDG_CONFIG_HOME="$work/showings.folder/config" "$showings" >>"$work/showings")
    echo "run $run: game $(tail -n 1 "$work/game-start") ms, $(tail -n 1 "$work/game-rss") kB;" \
        "empty $(tail -n 1 "$work/empty-start") ms, $(tail -n 1 "$work/empty-rss") kB;" \
        "text $(tail -n 1 "$work/text-start") ms; music $(tail -n 1 "$work/music-rss") kB;" \
        "level start $(tail -n 1 "$work/game-level") ms" >&2
done

gs=$(median <"$work/game-start")
gd=$(median <"$work/game-drawn")
ed=$(median <"$work/empty-drawn")
td=$(median <"$work/text-drawn")
es=$(median <"$work/empty-start")
ts=$(median <"$work/text-start")
gr=$(median <"$work/game-rss")
er=$(median <"$work/empty-rss")
mr=$(median <"$work/music-rss")
gl=$(median <"$work/game-level")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1024 }'; }
printf '%-42s %8s %8s %7s\n' "median of $runs runs" game empty ratio
printf '%-42s %8s %8s %7s\n' "start-up to title window, ms" "$gs" "$es" "$(ratio "$gs" "$es")"
printf '%-42s %8s %8s %7s\n' "  a window with a menu and a label, ms" "$ts" "$es" "$(ratio "$ts" "$es")"
printf '%-42s %8s %8s %7s\n' "start-up against the window with text" "$gs" "$ts" "$(ratio "$gs" "$ts")"
printf '%-42s %8s %8s %7s\n' "  to the first drawing, ms" "$gd" "$ed" "$(ratio "$gd" "$ed")"
printf '%-42s %8s %8s %7s\n' "  to the first drawing, against text" "$gd" "$td" "$(ratio "$gd" "$td")"
printf '%-42s %8s\n' "  the first start (no settings file), ms" "$first"
printf '%-42s %8s\n' "    to its first drawing, ms" "$firstDrawn"
printf '%-42s %8s %8s %7s\n' "VmRSS after a level, MB" "$(mb "$gr")" "$(mb "$er")" "$(ratio "$gr" "$er")"
printf '%-42s %8s %8s %7s\n' "  an empty window playing the tune, MB" "$(mb "$mr")" "$(mb "$er")" \
    "$(ratio "$mr" "$er")"
printf '%-42s %8s\n' "level start (click to its caption), ms" "$gl"
for also in ${ALSO:-}; do
    as=$(median <"$work/also-${also%%=*}")
    ad=$(median <"$work/also-${also%%=*}-drawn")
    printf '%-42s %8s %8s %7s  (%s)\n' "start-up of ${also%%=*}, ms" "$as" "$es" "$(ratio "$as" "$es")" \
        "$(ratio "$as" "$ts") of the window with text"
    printf '%-42s %8s %8s %7s  (%s)\n' "  to the first drawing, ms" "$ad" "$ed" "$(ratio "$ad" "$ed")" \
        "$(ratio "$ad" "$td") of the window with text"
done
printf '%-42s %8s %8s %8s %8s\n' "first showing (second), ms" wall cpu "2nd wall" "2nd cpu"
for window in $(awk '{ print $1 }' "$work/showings" | uniq | sort -u); do
    figures=""
    for column in 2 3 4 5; do
        figures="$figures $(awk -v w="$window" -v c="$column" '$1 == w { print $c }' "$work/showings" | median)"
    done
    # shellcheck disable=SC2086 # four figures
    printf '%-42s %8s %8s %8s %8s\n' "  $window" $figures
done
