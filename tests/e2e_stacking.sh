#!/bin/sh
# Where the game's windows stand on a real X server, with openbox or with no
# window manager at all (where X stacks windows only as they are made and
# raised):
# - every modal window (options, about, the solved notice, a failure report,
#   the help) stands above the program's other windows on its first and its
#   second opening;
# - the title window, the solved notice, the failure report, the help and the
#   exit question are centred, frame and all, on the free area of the screen
#   (a panel's strip along the bottom taken out of _NET_WORKAREA), not on the
#   whole screen, nor on the game window, which is moved away from the centre
#   first;
# - the help, asked for by F1 while its search tab shows, shows its contents
#   tab, as it did after the first F1;
# - the exit question, covered by the title window, comes back in front with
#   the keyboard at a second Esc.
#
# usage: e2e_stacking.sh PROGRAM DATA_DIR [openbox]
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" "${3:-}"

# Level 1: one push to the right solves it. Level 2 cannot load.
level_file 1 11111 15341 11111
short_level 2

options='^Настройки игры$'
about='^О программе$'
help='справка$'
question='^Выход из программы$'
level='^ Уровень 1$'

# stack: the root's children on screen, top first, as "id name"
stack() {
    xwininfo -root -children |
        awk '/^ +0x/ {print $1}' | while read -r id; do
        xwininfo -id "$id" | grep -q 'IsViewable' || continue
        # a window manager's frame is named after the window it holds
        echo "$id $(xwininfo -tree -id "$id" | awk -F'"' 'NF > 2 && $2 != "" {print $2; exit}')"
    done
}
# on_top NAME WHAT: the visible window called NAME stands above every other
# visible window of the program
on_top() {
    id=$(window "$1") || fail "no window $1"
    mine=$(frame_window "$id")
    order=$(xwininfo -root -children | awk '/^ +0x/ {print $1}') # top first
    for other in $(xdotool search --onlyvisible --class wingruzon 2>/dev/null); do
        [ "$other" = "$id" ] && continue
        theirs=$(frame_window "$other")
        [ "$theirs" = "$mine" ] && continue
        first=$(echo "$order" | grep -m 1 -x -e "$mine" -e "$theirs" || true)
        if [ "$first" != "$mine" ]; then
            echo "  the stack, top first:"; stack | sed 's/^/    /'
            fail "$2: $(xdotool getwindowname "$other") stands above it"
        fi
    done
    echo "  $2: on top"
}
# The free area: a panel's strip 40 pixels high along the bottom, as a panel
# would leave it in _NET_WORKAREA (openbox writes it as it starts, and keeps
# it until a window's struts change). The windows are centred on it within
# a pixel (centred).
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$screen_width,$((screen_height - 40))"
# pane NAME: a digest of the left 220 pixels of the window called NAME, where
# the help shows its tabs, once two in a row agree (the window has repainted)
pane() {
    shown=""
    i=0
    while [ $i -lt 30 ]; do
        now=$(import -window "$(window "$1")" -crop 220x400+0+0 rgb:- 2>/dev/null | md5sum)
        [ "$now" = "$shown" ] && break
        shown=$now
        i=$((i + 1)); sleep 0.1
    done
    echo "$shown"
}

e2e_start "$program"
step "the title window, first showing"
centred "the title window" "$title"
press "$title" space

for opening in first second; do
    step "the options window, $opening opening"
    menu_keys "Down Down" xdotool search --onlyvisible --name "$options"
    on_top "$options" "the options window"
    click "$options" 109 293 # "Закрыть"
    gone "$options"

    step "the about box, $opening opening"
    menu_keys "Right Up" xdotool search --onlyvisible --name "$about"
    on_top "$about" "the about box"
    press "$about" Escape
    gone "$about"
    window "$title" >/dev/null

    step "the solved notice, $opening time, the game window in a corner"
    click_level 1
    xdotool windowmove --sync "$(window "$level")" 0 0 2>/dev/null || true
    press "$level" Right
    window "$report" >/dev/null
    on_top "$report" "the notice"
    centred "the notice" "$report"
    press "$report" Return
    gone "$level"

    step "a failure report, $opening time"
    click_level 2
    window "$report" >/dev/null
    on_top "$report" "the report"
    centred "the report" "$report"
    press "$report" Return
    gone '^ Уровень 2$'
done

step "the help, first opening: F1 on the title screen"
press "$title" F1
on_top "$help" "the help"
centred "the help" "$help"
contents=$(pane "$help")
press "$help" Escape
gone "$help"

step "the help, second opening: its search tab, then F1 again"
menu_keys "Right Down" xdotool search --onlyvisible --name "$help"
on_top "$help" "the help"
[ "$(pane "$help")" != "$contents" ] || fail "the search request left the contents tab"
press "$title" F1
on_top "$help" "the help"
[ "$(pane "$help")" = "$contents" ] || fail "F1 left the help on its search tab"
press "$help" Escape
gone "$help"

step "the exit question, covered by the title window, back at a second Esc"
press "$title" Escape
on_top "$question" "the exit question"
centred "the exit question" "$question"
asked=$(window "$question")
click "$title" 4 $(($(menu_height) + 4)) # the bare background
xdotool windowraise "$(window "$title")" # no window manager raises it on a click
i=0
while [ "$(stack | head -n 1 | cut -d' ' -f1)" = "$(frame_window "$asked")" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "the title window does not cover the question"
    sleep 0.1
done
press "$title" Escape
on_top "$question" "the exit question after a second Esc"
i=0
until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$asked" ]; do
    i=$((i + 1))
    [ $i -gt 50 ] && fail "the question does not have the keyboard: $(xdotool getwindowfocus getwindowname 2>/dev/null)"
    sleep 0.1
done
xdotool key Return # to the window with the keyboard: OK
e2e_finish || fail "the game ended with status $?"
passed
