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
# windows' order and focus from sway's own tree.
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
    WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime weston-info >"$runtime/globals" 2>&1 &&
    grep -q "'xdg_wm_base'" "$runtime/globals" && grep -q "'wl_output'" "$runtime/globals"; do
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
# line: name, focused (true or false), shell (xdg_shell or xwayland)
views() {
    swaymsg -p -t get_tree 2>/dev/null | awk -F'": ' '
        /^ *"focused": / { focused = $2; sub(/,$/, "", focused) }
        /^ *"name": / { name = $2; sub(/,$/, "", name); gsub(/^"|"$/, "", name) }
        /^ *"shell": / { shell = $2; sub(/,$/, "", shell); gsub(/"/, "", shell)
                         print name "\t" focused "\t" shell }'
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

# a_level_solved: from the title screen to the solved notice of level 1
a_level_solved() {
    on_top "Win Gruzon $version" || fail "the title window is not on top with the keyboard"
    key space # the level chooser
    key Right # level 1 framed
    key Return
    on_top " Уровень 1" || fail "level 1 did not open on top"
    key Right
    on_top "$notice" || fail "the solved notice did not show on top"
}
# notice_brought_back: the game window focused under its notice, as a click
# on it does; the notice must come back on top, and Enter then closes it
notice_brought_back() {
    swaymsg "[title=\"$level\"] focus" >/dev/null
    on_top "$notice" || fail "the notice stays under the game window"
    key Return
    on_top "Win Gruzon $version" || fail "Enter did not close the notice"
}
stop_game() {
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
    : >"$work/game.log"
}

step "no QT_QPA_PLATFORM, an X display at hand: Wayland windows"
e2e_start env WAYLAND_DEBUG=1 "$program"
i=0
until grep -q "xdg_toplevel@[0-9]*\.set_title(\"Win Gruzon $version\")" "$work/game.log"; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "no Wayland title window"
    kill -0 "$game" 2>/dev/null || fail "the game ended"
    sleep 0.1
done
on_top "Win Gruzon $version" || fail "the title window is not on top"
views | grep -q "^Win Gruzon $version	true	xdg_shell\$" || fail "the title window is not a Wayland window"
xdotool search --name "$title" >/dev/null 2>&1 && fail "the game made an X11 title window too"

step "the game window focused under the solved notice: the notice comes back"
a_level_solved
notice_brought_back
grep -q 'xdg_activation_v1@[0-9]*\.activate(' "$work/game.log" ||
    fail "the game did not ask for the notice's activation"
stop_game

step "through XWayland (QT_QPA_PLATFORM=xcb): the same"
e2e_start env QT_QPA_PLATFORM=xcb "$program"
window "$title" >/dev/null || fail "no X11 title window on $DISPLAY"
on_top "Win Gruzon $version" || fail "the title window is not on top"
views | grep -q "^Win Gruzon $version	true	xwayland\$" || fail "the title window is not an X11 window"
a_level_solved
notice_brought_back
echo "passed"
