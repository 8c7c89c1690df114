#!/bin/sh
# The game's windows under a real window manager (openbox inside Xvfb), as a
# new player meets them: the title window back, shown and normal, after a
# level whatever happened to it before; every window opening again where it
# was last (the window manager's frame is not taken for its place); message
# boxes wide enough for their captions; «Свернуть» minimizing though the
# windows' hints, at rest, allow neither minimizing nor maximizing (nor the
# buttons), and restoring to the same place; and a
# level chosen and played with the keyboard only.
#
# usage: e2e_openbox_manners.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" openbox

# Level 1: one push to the right solves it. Level 2 cannot load.
level_file 1 11111 15341 11111
short_level 2

options='^Настройки игры$'
about='^О программе$'

# state ID: the window's WM_STATE and _NET_WM_STATE, on one line
state() { xprop -id "$1" WM_STATE _NET_WM_STATE | tr -s '\t\n' '  '; }
wait_normal() { # NAME
    i=0
    until id=$(xdotool search --onlyvisible --name "$1" | tail -n 1) && [ -n "$id" ] &&
        state "$id" | grep -q 'window state: Normal' && ! state "$id" | grep -q HIDDEN; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "$1 is not shown normal: $(state "$(xdotool search --name "$1" | tail -n 1)")"
        sleep 0.1
    done
}
wait_iconic() { # ID
    i=0
    until state "$1" | grep -q 'window state: Iconic'; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "window $1 is not minimized"
        sleep 0.1
    done
}
# at_rest ID: the window's Motif hints at rest, as xfwm4, marco, muffin and
# mutter draw buttons and grant actions from them: moving and closing
# allowed, minimizing and maximizing not (the function is allowed only for
# the moment of «Свернуть»), and no minimize or maximize button (decorations
# 0x20, 0x40, or all).
at_rest() {
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
    echo "  _MOTIF_WM_HINTS of $1: $hints"
    flags=$(echo "$hints" | cut -d, -f1)
    functions=$(echo "$hints" | cut -d, -f2)
    decorations=$(echo "$hints" | cut -d, -f3)
    [ -n "$functions" ] || fail "window $1 has no Motif hints"
    [ $((flags & 1)) -ne 0 ] && [ $((functions & 0x19)) -eq 0 ] ||
        fail "the Motif hints of window $1 allow minimizing or maximizing it ($hints)"
    [ $((functions & 0x24)) -eq $((0x24)) ] ||
        fail "the Motif hints of window $1 forbid moving or closing it ($hints)"
    [ $((flags & 2)) -ne 0 ] && [ $((decorations & 0x61)) -eq 0 ] ||
        fail "the frame of window $1 may show a minimize or maximize button ($hints)"
}
# fits_caption NAME CAPTION: openbox (its default theme, "sans" bold 8 pt)
# centres the caption in the title bar, with the window's three buttons and
# their gaps (54 pixels) at the right; the window must leave that room on
# both sides of the caption.
title_font=$(fc-match -f '%{file}' 'sans:bold')
fits_caption() {
    text=$(convert -font "$title_font" -pointsize 8 -density 96 label:"$2" -format %w info:)
    id=$(window "$1") || fail "no window $1"
    width=$(xwininfo -id "$id" | awk '/Width/ {print $2}')
    echo "  \"$2\": $width pixels wide, the caption needs $((text + 2 * 54))"
    [ "$width" -ge $((text + 2 * 54)) ] || fail "the caption \"$2\" is cut in a window $width pixels wide"
}

e2e_start "$program"

step "a level chosen with the keyboard only: no frame before the first arrow key"
first_title=$(place "$title")
press "$title" space
press "$title" Return # no frame yet: nothing opens
sleep 0.5
xdotool search --onlyvisible --name '^ Уровень' >/dev/null && fail "Enter opened a level without a frame"
press "$title" Right # the frame on level 1
press "$title" Right # level 2
press "$title" Down  # level 9
press "$title" Return
window '^ Уровень 9$' >/dev/null
first_game=$(place '^ Уровень 9$')
press '^ Уровень 9$' Escape
gone '^ Уровень 9$'
same_place "the title window, before and after a level" "$first_title" "$(place "$title")"
press "$title" Up   # level 2
press "$title" Left # level 1
press "$title" space
window '^ Уровень 1$' >/dev/null
same_place "the game window, first and second opening" "$first_game" "$(place '^ Уровень 1$')"
press '^ Уровень 1$' Right

step "the solved notice is wide enough for its caption"
fits_caption "$report" "Win Gruzon"
press "$report" Return
gone '^ Уровень 1$'

step "a failure report is wide enough for its caption"
press "$title" Right # level 2, which cannot load
press "$title" Return
fits_caption "$report" "Win Gruzon"
press "$report" Return
gone '^ Уровень 2$'

step "the game window stays where the player moved it"
click_level 1
gamewin=$(window '^ Уровень 1$')
same_place "the game window, third opening" "$first_game" "$(place '^ Уровень 1$')"
xdotool windowmove --sync "$gamewin" 40 30
moved=$(place '^ Уровень 1$')
press '^ Уровень 1$' Escape
gone '^ Уровень 1$'
click_level 1
same_place "the game window, after the player moved it" "$moved" "$(place '^ Уровень 1$')"

step "the game window minimized, restored, left: it opens normal the next time"
gamewin=$(window '^ Уровень 1$')
at_rest "$gamewin"
before=$(place '^ Уровень 1$')
click '^ Уровень 1$' 662 354 # its "Свернуть" button
wait_iconic "$gamewin"
restore "$gamewin"
back_in_place "the game window, minimized and restored" '^ Уровень 1$' "$before"
at_rest "$gamewin"
press '^ Уровень 1$' Escape
gone '^ Уровень 1$'
click_level 1
wait_normal '^ Уровень 1$'
press '^ Уровень 1$' Escape
gone '^ Уровень 1$'

step "the title window minimized from its menu and restored comes back after a level"
at_rest "$(window "$title")"
before=$(place "$title")
menu_keys Down sh -c "xprop -id $(window "$title") WM_STATE | grep -q Iconic"
titlewin=$(xdotool search --name "$title" | tail -n 1)
restore "$titlewin"
wait_normal "$title"
back_in_place "the title window, minimized and restored" "$title" "$before"
at_rest "$titlewin"
press "$title" Left # the frame from level 2 to level 1
press "$title" space
window '^ Уровень 1$' >/dev/null
press '^ Уровень 1$' Escape
gone '^ Уровень 1$'
wait_normal "$title"
same_place "the title window, after it was minimized" "$first_title" "$(place "$title")"


step "the options window opens where it was last"
menu_keys "Down Down" xdotool search --onlyvisible --name "$options"
first_options=$(place "$options")
click "$options" 109 293 # "Закрыть"
gone "$options"
menu_keys "Down Down" xdotool search --onlyvisible --name "$options"
same_place "the options window, first and second opening" "$first_options" "$(place "$options")"
click "$options" 109 293
gone "$options"

step "the about box opens where it was"
menu_keys "Right Up" xdotool search --onlyvisible --name "$about"
first_about=$(place "$about")
press "$about" Return
gone "$about"
wait_normal "$title"
menu_keys "Right Up" xdotool search --onlyvisible --name "$about"
same_place "the about box, first and second opening" "$first_about" "$(place "$about")"
press "$about" Escape
gone "$about"

step "the exit question is wide enough for its caption"
press "$title" Escape
fits_caption '^Выход из программы$' "Выход из программы"
press '^Выход из программы$' Return
e2e_finish || fail "the game ended with status $?"
passed
