#!/bin/sh
# The game as a screen reader reads it: the game on a real X server (under
# openbox, so windows take the focus as on a desktop), its windows read
# through AT-SPI on an accessibility bus of the run's own, by
# atspi_reader.py, while keys drive it as a player's would:
# - in every window the test opens (title, level, help, options, about box),
#   everything a reader can focus is named;
# - an arrow in the chooser moves the reader's focus to the level's number
#   (focused and selected) while the keys stay with the chooser;
# - after two moves the move count and the time read with their captions, and
#   the board with its level;
# - the help is a window for the reader, its lists and page named;
# - the about box is an alert, read whole: name, version and the three lines.
#
# usage: e2e_openbox_reader.sh PROGRAM DATA_DIR
set -eu
program=$1
. "$(dirname "$0")/e2e_lib.sh"
# The accessibility bus, started by the run on its session bus (which starts
# nothing on demand) and ended with it: at-spi-bus-launcher owns
# org.a11y.Bus there and runs the accessibility bus, which makes its socket
# in the run's runtime folder (else in ~/.cache, where runs side by side
# would meet), and ends it when it ends.
/usr/libexec/at-spi-bus-launcher --launch-immediately >>"$desktop_log" 2>&1 &
helpers=$!
i=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; do
    kill -0 "$helpers" 2>/dev/null || desktop_fail "the accessibility bus ended as it started"
    i=$((i + 1)); [ $i -gt 100 ] && desktop_fail "no accessibility bus in 10 s"
    sleep 0.1
done
e2e_setup "$2" openbox

# Level 8: a corridor with room for two steps to the right.
level_file 8 11111111 15222341 11111111

# Debian's python3, which has python3-pyatspi (a python3 of its own may
# come first on PATH).
reader_script="$(cd "$(dirname "$0")" && pwd)/atspi_reader.py"
reader() { /usr/bin/python3 "$reader_script" "$@"; }

# The reader listens before the game starts: Qt asks once at its start which
# events anyone listens to, and then as listeners come and go.
/usr/bin/python3 "$reader_script" listen "$work/events" >/dev/null 2>"$work/listener.log" &
helpers="$helpers $!"
also_show="$work/events"
i=0
until head -n 1 "$work/events" 2>/dev/null | grep -q '^ready$'; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "the reader did not listen: $(cat "$work/listener.log")"
    sleep 0.1
done

# heard TYPE DETAIL ROLE NAME STATE: waits up to 5 s for an event the reader
# logged, of TYPE with DETAIL from an object of ROLE called NAME, which was
# in STATE then (a state name, or "" for any)
heard() {
    i=0
    until awk -F '\t' -v t="$1" -v d="$2" -v r="$3" -v n="$4" -v s="$5" '
        $1 == t && $2 == d && $3 == r && $4 == n && (s == "" || ("," $6 ",") ~ ("," s ",")) { found = 1 }
        END { exit !found }' "$work/events"; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "the reader heard no $1 $2 from $3 \"$4\""
        sleep 0.1
    done
}
# all_named WINDOW: everything the reader can focus in WINDOW has a name or a label
all_named() {
    reader unnamed "$1" >&2 || fail "unnamed objects in $1 (above)"
}
# reads WINDOW ROLE NAME [STATE]: the window holds that object, waiting up to 5 s
reads() {
    i=0
    until reader has "$@"; do
        i=$((i + 1)); [ $i -gt 50 ] && {
            reader tree "$1" >&2 || true
            fail "no $2 \"$3\" ${4:-} in $1 (its tree above)"
        }
        sleep 0.1
    done
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_start "$program"
window "$title" >/dev/null
reader_title='^Win Gruzon '

step "the title screen: its one focused thing named"
reads "$reader_title" filler 'Заставка' focused
all_named "$reader_title"

step "an arrow in the chooser: the reader's focus on level 1, the keys still with the chooser"
press "$title" space
reads "$reader_title" filler 'Выбор уровня'
press "$title" Right
heard object:state-changed:focused 1 label 'Уровень 1' focused
reads "$reader_title" label 'Уровень 1' selected
press "$title" Down
heard object:state-changed:focused 1 label 'Уровень 8' focused
heard object:state-changed:focused 0 label 'Уровень 1' ''
reads "$reader_title" label 'Уровень 1' showing
reader has "$reader_title" label 'Уровень 1' selected && fail "level 1 stays selected"
reads "$reader_title" filler 'Выбор уровня' focused
all_named "$reader_title"

step "Enter opens level 8; two moves: the count and the time read with their captions"
press "$title" Return
level='^ Уровень 8$'
window "$level" >/dev/null
reads "$level" dialog ' Уровень 8'
press "$level" Right
press "$level" Right
reads "$level" label 'Число ходов: 2'
heard object:property-change:accessible-name 0 label 'Число ходов: 2' ''
reads "$level" label 'Время игры: [0-9]+:[0-9]{2}:[0-9]{2}.*'
reads "$level" image 'Поле уровня 8'
for button in Вверх Влево Вниз Вправо 'Начать уровень с начала' Свернуть; do
    reads "$level" 'push button' "$button"
done
all_named "$level"
reader tree "$level"

step "the help: a window for the reader, its lists and page named"
press "$level" Escape
gone "$level" || fail "the level did not close"
press "$title" F1
help='справка$'
window "$help" >/dev/null
[ "$(reader role "$help")" = frame ] || fail "the help reads as a $(reader role "$help"), not a frame"
reads "$help" 'list' 'Разделы справки'
reads "$help" 'list' 'Ключевые слова'
reads "$help" label 'Текст справки' focusable
all_named "$help"
press "$help" Escape
gone "$help" || fail "the help did not close"

step "the options: every focusable thing named"
options='^Настройки игры$'
menu_keys "Down Down" window "$options"
all_named "$options"
click "$options" 109 293 # «Закрыть»
gone "$options" || fail "the options did not close"

step "the about box: an alert, read whole"
about='^О программе$'
menu_keys "Right Up" window "$about"
[ "$(reader role "$about")" = alert ] || fail "the about box reads as a $(reader role "$about"), not an alert"
reader lines "$about" >"$work/lines"
printf '%s\n' 'Win Gruzon' "version $version" 'Авторы: команда Win Gruzon' '© 2026' 'Лицензия: MIT' |
    diff - "$work/lines" >&2 || fail "the about box reads otherwise (above)"
all_named "$about"
press "$about" Return
gone "$about" || fail "the about box did not close"

step "leave the game"
press "$title" Escape
press '^Выход из программы$' Return
e2e_finish || fail "the game ended with status $?"
passed
