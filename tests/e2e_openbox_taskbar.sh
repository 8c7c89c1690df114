#!/bin/sh
# End to end under a real window manager (openbox inside Xvfb): what a task
# bar and a window manager see of the game's windows. The icon on every
# window; the game window a task bar lists, fixed in size, minimized by its
# "Свернуть" button and brought back as a task bar does, with the level as it
# was; minimizing from the title's menu; Enter in the options window; a level
# file that cannot load; the title window's close box; and a whole run with no
# sound card, where every report shows over its window and the level plays.
#
# usage: e2e_openbox_taskbar.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" openbox

# Level 1: a step, then the solving push, both to the right. Level 2 is cut short.
level_file 1 111111 152341 111111
short_level 2

has_icon() { xprop -id "$(window "$1")" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no icon on $1"; }
net_state() { xprop -id "$1" _NET_WM_STATE; }
wait_state() { # NAME STATE
    i=0
    until [ "$(wm_state "$1")" = "$2" ]; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "$1 is not $2"
        sleep 0.1
    done
}
is_state() { [ "$(wm_state "$1")" = "$2" ]; }

e2e_start "$program"

step "the title window carries the game's icon"
has_icon "$title"
xprop -id "$(window "$title")" WM_CLASS | grep -q '"wingruzon"' || fail "WM_CLASS"
press "$title" space

step "a level file that cannot load: a report, then the chooser again"
click_level 2
has_icon "$report"
press "$report" Return
gone '^ Уровень 2$'
window "$title" >/dev/null

step "the game window: listed by a task bar, fixed in size"
click_level 1
gamewin=$(window '^ Уровень 1$')
has_icon '^ Уровень 1$'
xprop -id "$gamewin" WM_TRANSIENT_FOR | grep -q 'not found' || fail "transient for a hidden window"
xprop -id "$gamewin" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the game window can be maximized"
press '^ Уровень 1$' Right

step "minimized by its button, brought back as a task bar does"
click '^ Уровень 1$' 662 354
wait_state '^ Уровень 1$' Iconic
net_state "$gamewin" | grep -q SKIP_TASKBAR && fail "hidden from task bars"
restore "$gamewin"
wait_state '^ Уровень 1$' Normal
step "the level as it was: one more push solves it"
press '^ Уровень 1$' Right
press "$report" Return
gone '^ Уровень 1$'

step "minimized from the title's menu, brought back"
open_menu_item 1 is_state "$title" Iconic
restore "$(xdotool search --name "$title" | tail -n 1)"
wait_state "$title" Normal

step "Enter in the options window does not close it"
open_menu_item 2 xdotool search --onlyvisible --name '^Настройки игры$'
has_icon '^Настройки игры$'
press '^Настройки игры$' Return
sleep 0.5
window '^Настройки игры$' >/dev/null
click '^Настройки игры$' 109 293
gone '^Настройки игры$'

step "the close box asks the exit question; Cancel keeps the game"
close_box "$title"
has_icon '^Выход из программы$'
press '^Выход из программы$' Escape
gone '^Выход из программы$'
close_box "$title"
press '^Выход из программы$' Return
e2e_finish || fail "the game ended with status $?"

step "no sound card: each report over its window, the level still played"
rm -rf "$work/config"
SDL_AUDIODRIVER=nosuchdriver
export SDL_AUDIODRIVER
e2e_start "$program"
window "$report" >/dev/null
xdotool search --onlyvisible --name "$title" >/dev/null || fail "the title window is not up behind its report"
press "$report" Return
press "$title" space
click_level 1
window "$report" >/dev/null
xdotool search --onlyvisible --name '^ Уровень 1$' >/dev/null || fail "the game window is not up behind its report"
press "$report" Return
press '^ Уровень 1$' Right
press '^ Уровень 1$' Right
press "$report" Return # solved
press "$report" Return # the title tune, when the game window closes
press "$title" Escape
press '^Выход из программы$' Return
e2e_finish || fail "the game ended with status $?"
passed
