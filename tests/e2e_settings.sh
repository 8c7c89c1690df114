#!/bin/sh
# End to end on a real X server, with no window manager or under openbox, the
# start-up's reports and a refused write:
# - with the stored set's tile strip missing, its report shows before the
#   title window, which shows once the report is dismissed;
# - with a settings file nobody may write, holding set 2 and music off, the
#   refused write-back is reported at start, the tiles are cut all the same
#   (a level's board is drawn), and choosing set 3 in the options window is
#   reported again, its tiles shown all the same;
# - the same when the system itself refuses the write, for root too: the game
#   runs where no file may grow (ulimit -f 0).
#
# usage: e2e_settings.sh PROGRAM DATA_DIR [openbox]
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$2" "${3:-}"
options='^Настройки игры$'

# board_drawn: level 1 opened from the title window shows its tiles (an empty
# board is one grey), then Esc takes it back to the chooser
board_drawn() {
    press "$title" space
    click_level 1
    sleep 0.5 # drawn
    colors=$(import -window "$(window '^ Уровень 1$')" -crop 600x400+11+9 +repage \
        -format %k info: 2>/dev/null)
    [ "${colors:-0}" -gt 8 ] || fail "level 1's board is blank ($colors colors)"
    press '^ Уровень 1$' Escape
    window "$title" >/dev/null
}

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
board_drawn

step "choosing set 3 is reported too, and its tiles show"
open_menu_item 2 xdotool search --onlyvisible --name "$options"
# previews: the five tile pictures of the options window
previews() {
    import -window "$(window "$options")" -crop 100x68+32+128 +repage rgb:- 2>/dev/null | md5sum
}
before=$(previews)
click "$options" 50 88 # the third set
window "$report" >/dev/null || fail "no report of the refused write of set 3"
press "$report" Return
gone "$report"
sleep 0.3 # repainted
[ "$(previews)" != "$before" ] || fail "the options window still shows set 2's tiles"
click "$options" 109 293 # Закрыть
gone "$options"
leave
[ "$(cat "$XDG_CONFIG_HOME/$settings_file")" = "$(printf '[Graphics]\nSet=2\n[Audio]\nMusic=0')" ] ||
    fail "the settings file changed"

step "the system refuses the write: reported at start, the tiles cut"
stored=$(printf '[Graphics]\nSet=3\n[Audio]\nMusic=0\nSound=0')
chmod u+w "$XDG_CONFIG_HOME/$settings_file"
printf '%s\n' "$stored" >"$XDG_CONFIG_HOME/$settings_file"
# A write past 0 bytes fails with EFBIG instead of ending the game.
e2e_start sh -c 'trap "" XFSZ; ulimit -f 0; exec "$0"' "$program"
window "$report" >/dev/null || fail "no report of the refused write at start"
press "$report" Return
window "$title" >/dev/null
board_drawn
leave
[ "$(cat "$XDG_CONFIG_HOME/$settings_file")" = "$stored" ] || fail "the settings file changed"
passed
