#!/bin/sh
# End to end on a real X server: starts the built game in a scratch folder,
# reveals the levels with a key press, clicks level 1, solves it with a real
# key press, dismisses the solved notice and leaves through the exit question.
#
# usage: e2e_play.sh PROGRAM DATA_DIR
set -eu
program=$1
data=$2

. "$(dirname "$0")/e2e_common.sh"

# One box, one push to the right.
printf '11111\r\n15341\r\n11111\r\n' > "$work/Levels/St1.lev"
i=0; while [ $i -lt 17 ]; do printf '\r\n' >> "$work/Levels/St1.lev"; i=$((i + 1)); done

start_game

step "title window"
press '^Win Gruzon 1\.1a$' space

step "click level 1"
click_first_level

step "play it"
press '^ Уровень 1$' Right

step "solved notice"
press '^Win Gruzon$' Return

step "back to the title, leave"
press '^Win Gruzon 1\.1a$' Escape
press '^Выход из программы$' Return

wait_for_exit
[ -s "$work/config/Gruzbox.ini" ] || { echo "no settings file written"; exit 1; }
echo "passed: the game ended with status $status"
exit "$status"
