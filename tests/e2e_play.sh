#!/bin/sh
# End to end on a real X server: starts the built game in a scratch folder,
# reveals the levels with a key press, clicks level 1, restarts it with F12
# and with its button (each beeps), solves it with a real key press, dismisses the solved notice and leaves through the exit question
# (in the sanitizer build its leaks are checked there: a leak fails the run).
# With "openbox", the same under a real window manager.
#
# usage: e2e_play.sh PROGRAM DATA_DIR [openbox]
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" "${3:-}"

# One box, one push to the right.
level_file 1 11111 15341 11111

bells_start
e2e_start "$program"

step "title window"
press "$title" space

step "click level 1"
click_level 1

step "F12 and the restart button beep"
rung=$(bells)
press '^ Уровень 1$' F12
rings_after "$rung" || fail "F12 did not beep"
rung=$(bells)
click '^ Уровень 1$' 661 284 # the restart button
rings_after "$rung" || fail "the restart button did not beep"

step "play it"
press '^ Уровень 1$' Right

step "solved notice"
press "$report" Return

step "back to the title, leave"
press "$title" Escape
press '^Выход из программы$' Return

e2e_finish || fail "the game ended with status $?"
[ -s "$work/config/$settings_file" ] || fail "no settings file written"
passed "the game ended with status 0"
