#!/bin/sh
# End to end on a real X server, with no window manager or under openbox, the
# start-up's reports and a refused write:
# - with the stored set's tile strip missing, its report shows before the
#   title window, which shows once the report is dismissed;
# - with a settings file nobody may write, holding set 2 and music off, the
#   refused write-back is reported at start, and choosing set 2 in the options
#   window is reported again: a chosen set is always written.
#
# usage: e2e_settings.sh PROGRAM DATA_DIR [openbox]
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" "${3:-}"
options='^Настройки игры$'

# leave: the exit question, confirmed, and the game's end
leave() {
    press "$title" Escape
    press '^Выход из программы$' Return
    e2e_finish || fail "the game ended with status $?"
}

step "a missing tile strip: the report comes first"
mv "$work/graphics/Graphic1.bmp" "$work/Graphic1.bmp"
e2e_start "$program"
window "$report" >/dev/null || fail "no report of the missing strip"
if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
    fail "the title window shows under the report"
fi
press "$report" Return
window "$title" >/dev/null || fail "no title window after the report"
leave
mv "$work/Graphic1.bmp" "$work/graphics/Graphic1.bmp"

step "a settings file nobody may write: reported at start"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Graphics]\nSet=2\n[Audio]\nMusic=0\n' > "$XDG_CONFIG_HOME/$settings_file"
chmod a-w "$XDG_CONFIG_HOME/$settings_file"
e2e_start "$program"
window "$report" >/dev/null || fail "no report of the refused write at start"
press "$report" Return
window "$title" >/dev/null

step "choosing the stored set 2 is reported too"
open_menu_item 2 xdotool search --onlyvisible --name "$options"
click "$options" 50 68 # the second set
window "$report" >/dev/null || fail "no report of the refused write of set 2"
press "$report" Return
gone "$report"
click "$options" 109 293 # Закрыть
gone "$options"
leave
[ "$(cat "$XDG_CONFIG_HOME/$settings_file")" = "$(printf '[Graphics]\nSet=2\n[Audio]\nMusic=0')" ] ||
    fail "the settings file changed"
echo "passed"
