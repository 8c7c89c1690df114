#!/bin/sh
# The game on sway, a Wayland compositor that draws the programs' title bars
# (it offers server-side decorations), headless, with its XWayland. Started
# without QT_QPA_PLATFORM, with an X display at hand, the game stays on Qt's
# Wayland plugin: its windows are Wayland surfaces, not X11 windows. A level
# is solved, and while its notice shows the game window is focused, as a click
# on it would: sway raises the game window over the notice, and the notice must
# come back on top with the keyboard, so that Enter closes it and the title
# window returns. The same through XWayland, the player's choice
# (QT_QPA_PLATFORM=xcb). Keys come from a virtual keyboard (wtype), the
# windows' order, focus and places from sway's own tree. Places: each window
# centred the first time, and where it was the next times (sway centres a
# floating window each time it maps).
#
# sway refuses to run as root: as root (as CI runs) it runs as the user
# nobody, in a runtime folder of its own that nobody owns.
#
# usage: e2e_sway.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
# A runtime folder of this run's own, and so sockets of its own: runs side by
# side never meet.
runtime=$(mktemp -d)
chmod 700 "$runtime"
as_compositor=""
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime"
    as_compositor="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
compositor=""
socket=""
cleanup() {
    status=$?
    if [ $status -ne 0 ] && [ -n "$compositor" ]; then
        {
            echo "sway's windows, bottom to top (name, focused, shell):"
            views | sed 's/^/  /'
            # Kept in the temporary folder, which outlives the run's own.
            kept=$(mktemp -d "${TMPDIR:-/tmp}/e2e-sway-XXXXXX")
            XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" grim "$kept/screen.png" 2>/dev/null || true
            cp "$runtime/sway.log" "$work/game.log" "$kept/" 2>/dev/null || true
            echo "the screen, sway's log and the game's whole output: $kept"
            echo "sway's log:"
            tail -n 15 "$runtime/sway.log"
        } >&2
    fi
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
    rm -rf "$runtime"
    (exit $status)
    e2e_cleanup
}
trap cleanup EXIT

cp -r "$2"/. "$work/"
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY SWAYSOCK
printf 'output HEADLESS-1 resolution 1024x768\nxwayland enable\n' >"$runtime/config"
[ -z "$as_compositor" ] || chown nobody:nogroup "$runtime/config"
# No input devices: keys come from wtype's virtual keyboard.
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    $as_compositor sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
compositor=$!
# Ready once its IPC socket answers and a client is answered with the shell
# and the output.
i=0
until SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null) && swaymsg -s "$SWAYSOCK" -t get_outputs >/dev/null 2>&1 &&
    socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1) &&
    XDG_RUNTIME_DIR=$runtime answers_as_desktop "$socket" "$runtime/globals"; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "sway did not start"
    kill -0 "$compositor" 2>/dev/null || fail "sway ended"
    sleep 0.1
done
export SWAYSOCK
grep -q "'zxdg_decoration_manager_v1'" "$runtime/globals" ||
    fail "this sway offers no server-side decorations"
# XWayland starts with its first client, here a command run by sway, which
# names the X display and lets the game (another user as root) connect.
printf 'echo "$DISPLAY" >"%s/display"\nxhost +si:localuser:%s >"%s/xhost" 2>&1\n' \
    "$runtime" "$(id -un)" "$runtime" >"$runtime/xready"
swaymsg exec "sh $runtime/xready" >/dev/null
i=0
until grep -q 'added\|enabled' "$runtime/xhost" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "sway's XWayland did not answer: $(cat "$runtime/xhost" 2>/dev/null)"
    sleep 0.1
done
export DISPLAY="$(cat "$runtime/display")"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket"

# views: sway's windows, bottom to top as it stacks floating ones, one a
# line: name, focused (true or false), shell (xdg_shell or xwayland) and the
# place and size of its frame below the title bar (x,y,width,height)
views() {
    swaymsg -p -t get_tree 2>/dev/null | awk -F'": ' '
        function value(v) { sub(/,$/, "", v); gsub(/"/, "", v); return v }
        /^ *"focused": / { focused = value($2) }
        /^ *"name": / { name = value($2) }
        /^ *"rect": / { inrect = 1 }
        /^ *"x": / && inrect { x = value($2) }
        /^ *"y": / && inrect { y = value($2) }
        /^ *"width": / && inrect { w = value($2) }
        /^ *"height": / && inrect { h = value($2); inrect = 0 }
        /^ *"shell": / { print name "\t" focused "\t" value($2) "\t" x "," y "," w "," h }'
}
# place NAME: where sway shows the window called NAME
place() { views | awk -F'\t' -v name="$1" '$1 == name { print $4 }'; }
# centred NAME: waits up to 3 s for the window called NAME to be centred on
# the 1024x768 screen (a window that has just shown may still be settling)
centred() {
    i=0
    until place "$1" | awk -F, '{ dx = 2 * $1 + $3 - 1024; dy = 2 * $2 + $4 - 768
                                  exit !(dx * dx <= 4 && dy * dy <= 4) }'; do
        i=$((i + 1)); [ $i -gt 30 ] && return 1
        sleep 0.1
    done
}
# at NAME PLACE: waits up to 3 s for the window called NAME to be at PLACE
at() {
    i=0
    until [ "$(place "$1")" = "$2" ]; do
        i=$((i + 1)); [ $i -gt 30 ] && return 1
        sleep 0.1
    done
}
# on_top NAME: waits up to 3 s for the window called NAME to be sway's top
# window and focused
on_top() {
    i=0
    until views | tail -n 1 | grep -q "^$1	true	"; do
        i=$((i + 1)); [ $i -gt 30 ] && return 1
        sleep 0.1
    done
}
# key KEY: a key press from a virtual keyboard, which sway adds as it comes;
# the pauses let the game take the new keyboard before the key, and the key
# before the keyboard goes
key() { wtype -s 300 -k "$1" -s 100; }

level='^ Уровень 1$'
notice='Win Gruzon'
# Level 1 is solved by one step to the right.
level_file 1 111111 153421 111111

# a_level_solved: from the title screen to the solved notice of level 1;
# each window centred the first time it shows, where it is kept in
# title_place and level_place
a_level_solved() {
    on_top "Win Gruzon $version" || fail "the title window is not on top with the keyboard"
    centred "Win Gruzon $version" || fail "the title window is not centred: $(place "Win Gruzon $version")"
    title_place=$(place "Win Gruzon $version")
    key space # the level chooser
    key Right # level 1 framed
    key Return
    on_top " Уровень 1" || fail "level 1 did not open on top"
    centred " Уровень 1" || fail "level 1 is not centred: $(place " Уровень 1")"
    level_place=$(place " Уровень 1")
    key Right
    on_top "$notice" || fail "the solved notice did not show on top"
    centred "$notice" || fail "the notice is not centred: $(place "$notice")"
}
# notice_brought_back: the game window focused under its notice, as a click
# on it does; the notice must come back on top, and Enter then closes it
notice_brought_back() {
    swaymsg "[title=\"$level\"] focus" >/dev/null
    on_top "$notice" || fail "the notice stays under the game window"
    key Return
    on_top "Win Gruzon $version" || fail "Enter did not close the notice"
}

# two_more_levels: levels 2 and 3 opened from the chooser and left with Esc
# show where level 1 showed, and the title window comes back where it was
two_more_levels() {
    for n in 2 3; do
        key Right
        key Return
        on_top " Уровень $n" || fail "level $n did not open on top"
        at " Уровень $n" "$level_place" ||
            fail "level $n at $(place " Уровень $n"), level 1 at $level_place"
        key Escape
        on_top "Win Gruzon $version" || fail "Esc did not bring back the title window"
        at "Win Gruzon $version" "$title_place" ||
            fail "the title window came back at $(place "Win Gruzon $version"), not $title_place"
    done
}

step "no QT_QPA_PLATFORM, an X display at hand: Wayland windows"
e2e_start env WAYLAND_DEBUG=1 "$program"
wayland_title
on_top "Win Gruzon $version" || fail "the title window is not on top"
views | grep -q "^Win Gruzon $version	true	xdg_shell	" || fail "the title window is not a Wayland window"
xdotool search --name "$title" >/dev/null 2>&1 && fail "the game made an X11 title window too"

step "a level solved, the game window focused under its notice: the notice comes back; places kept"
a_level_solved
notice_brought_back
two_more_levels
grep -q 'xdg_activation_v1@[0-9]*\.activate(' "$work/game.log" ||
    fail "the game did not ask for the notice's activation"
e2e_stop

step "through XWayland (QT_QPA_PLATFORM=xcb): X11 windows, the notice brought back, places kept"
e2e_start env QT_QPA_PLATFORM=xcb "$program"
window "$title" >/dev/null || fail "no X11 title window on $DISPLAY"
on_top "Win Gruzon $version" || fail "the title window is not on top"
views | grep -q "^Win Gruzon $version	true	xwayland	" || fail "the title window is not an X11 window"
a_level_solved
notice_brought_back
two_more_levels
echo "passed"
