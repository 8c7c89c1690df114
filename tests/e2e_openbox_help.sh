#!/bin/sh
# The help on a real X server, used as a player would: F1 on the title screen
# opens it, a click opens level 1 (a modal window), and the help, still on
# screen, must take a click, keys and Esc while the level stays open. Its
# owner for the window manager is the window it was asked from. Under a real
# window manager (openbox), as on a desktop.
#
# usage: e2e_openbox_help.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" openbox
# picture NAME: a digest of what the window called NAME shows now
picture() {
    sleep 0.5
    import -window "$(window "$1")" rgb:- 2>/dev/null | md5sum
}

help='справка$'
level='^ Уровень 1$'

e2e_start "$program"

step "F1 on the title screen opens the help"
press "$title" F1
helpWindow=$(window "$help")

# owned_by NAME: the help's owner for the window manager (WM_TRANSIENT_FOR)
# is the window called NAME, so that a tiling one keeps it above that window
owned_by() {
    owner=$(xprop -id "$(window "$help")" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
    expected=$(window "$1")
    [ -n "$owner" ] && [ "$(printf '%d' "$owner")" = "$expected" ] ||
        fail "the help's owner is \"${owner:-none}\", not the window $expected ($1)"
}
owned_by "$title"

# The help carries the program's icon, as the title window does.
icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | md5sum; }
[ "$(icon "$helpWindow")" = "$(icon "$(window "$title")")" ] ||
    fail "the help window's icon is not the program's"

step "click level 1: the level opens, the help stays"
# The help stays above the title window, its owner: the player moves it
# aside, below the title window's level numbers.
xdotool windowmove --sync "$helpWindow" 0 540
click_level 1
window "$level" >/dev/null
window "$help" >/dev/null

step "a click in the help's contents opens a topic"
xdotool windowraise "$(window "$help")"
before=$(picture "$help")
click "$help" 60 44
clicked=$(picture "$help")
[ "$clicked" != "$before" ] || fail "the help ignored a click under the level"

step "keys in the help open the next topic"
press "$help" Down
press "$help" Return
[ "$(picture "$help")" != "$clicked" ] || fail "the help ignored keys under the level"

step "F1 in the level while the help shows: the level becomes its owner"
press "$level" F1
owned_by "$level"

step "Esc closes the help; the level is still open"
press "$help" Escape
gone "$help" || fail "the help did not close under the level"
window "$level" >/dev/null

step "F1 in the level opens the help again; its close box closes it"
press "$level" F1
window "$help" >/dev/null
owned_by "$level"
close_box "$help"
gone "$help" || fail "the help's close box did nothing under the level"
window "$level" >/dev/null

step "leave the level and the game"
press "$level" Escape
press "$title" Escape
press '^Выход из программы$' Return

e2e_finish || fail "the game ended with status $?"
passed
