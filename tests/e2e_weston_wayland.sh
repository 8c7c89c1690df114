#!/bin/sh
# The game on a Wayland desktop: a headless compositor (weston, which runs as
# root as CI does) and Qt's Wayland plugin. The program's own test drives a
# whole level (reveal, open, solve), the options window and the about box on
# it, as real Wayland windows; the protocol log must show the desktop file's
# name on every window and an owner for each modal window a player meets with
# the title window or a level on screen; the about box's picture must be an
# oval with transparent corners. HIDE_PROGRAM hides a window right after each
# paint: every surface must be destroyed only once the compositor has
# answered its last frame (the Wayland client of Qt 6.4 aborts otherwise, now
# and then).
#
# usage: e2e_weston_wayland.sh TEST_PROGRAM HIDE_PROGRAM
set -eu
test_program=$1
hide_program=$2
desktop=weston
. "$(dirname "$0")/e2e_lib.sh"
# At a failure: the test's own lines, its last protocol messages and
# weston's log (e2e_report); the whole logs and the about box's picture are
# kept.
keep="$work/about.png"

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
unset DISPLAY WAYLAND_DISPLAY
weston_start --backend=headless-backend.so

step "a level, the options and the about box on Qt's Wayland plugin"
# The log is read once the program has ended and written all of it.
status=0
# libwayland and Mesa keep no frame pointers: only the slow unwinder reaches
# the frames of Qt's Wayland plugin that lsan.supp names.
LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" \
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    WG_ABOUT_SHOT="$work/about.png" \
    timeout 60 "$test_program" typicalLevel optionsEnterDoesNotClose aboutBoxIsPaintedOval \
    >"$work/game.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the test run ended with status $status"
grep -q '^Totals: 5 passed, 0 failed' "$work/game.log" || fail "not every case passed on Wayland"

step "every window hides only once the compositor has answered its last frame"
set -- $(early_hides "$work/game.log")
[ "$1" -eq 0 ] || fail "$1 of $2 surfaces destroyed before their last frame was answered"

step "every window names the desktop file"
# ids REQUEST: the xdg_toplevel objects that sent REQUEST (a regular expression)
ids() { grep "xdg_toplevel@[0-9]*\.$1" "$work/game.log" | sed 's/.*xdg_toplevel@\([0-9]*\)\..*/\1/' | sort -u; }
windows=$(ids 'set_title(' | wc -l)
named=$(ids 'set_app_id("io\.github\.wingruzon\.wingruzon")' | wc -l)
[ "$windows" -gt 0 ] && [ "$named" -eq "$windows" ] || fail "$windows windows, $named with the desktop file's name"

step "the options window and the solved notice are kept above their owners"
for caption in "Настройки игры" "Win Gruzon"; do
    found=""
    for id in $(ids "set_title(\"$caption\")"); do
        grep -q "xdg_toplevel@$id\.set_parent(xdg_toplevel@" "$work/game.log" && found=1
    done
    [ -n "$found" ] || fail "\"$caption\" has no owner"
done

step "the about box is an oval: transparent corners, green ring"
corner=$(convert "$work/about.png" -format '%[fx:int(255*p{0,0}.a)]' info:)
ring=$(convert "$work/about.png" -format '%[fx:int(255*p{163,2}.g)]' info:)
[ "$corner" = 0 ] || fail "the about box's corner is opaque ($corner)"
[ "$ring" = 128 ] || fail "the about box's ring is not green ($ring)"
step "a window hides only once the compositor has answered its last frame"
status=0
LSAN_OPTIONS="${LSAN_OPTIONS:-}:fast_unwind_on_malloc=0" \
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    timeout 60 "$hide_program" >"$work/game.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the hiding run ended with status $status"
grep -q '^Totals: 3 passed, 0 failed, 0 skipped' "$work/game.log" || fail "the hiding case did not pass"
set -- $(early_hides "$work/game.log")
[ "$2" -ge 20 ] || fail "only $2 surfaces destroyed"
[ "$1" -eq 0 ] || fail "$1 of $2 surfaces destroyed before their last frame was answered"
passed
