#!/bin/sh
# The game on a Wayland desktop: a headless compositor (weston, which runs as
# root as CI does) and Qt's Wayland plugin. The program's own test drives a
# whole level (reveal, open, solve), the options window and the about box on
# it, as real Wayland windows; the protocol log must show the desktop file's
# name on every window and an owner for each modal window a player meets with
# the title window or a level on screen; the about box's picture must be an
# oval with transparent corners.
#
# usage: e2e_wayland.sh TEST_PROGRAM
set -eu
test_program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
compositor=""
cleanup() {
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

export XDG_RUNTIME_DIR="$runtime"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
weston --backend=headless-backend.so --socket=wingruzon-test --width=1024 --height=768 \
    --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
i=0
until [ -S "$runtime/wingruzon-test" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { cat "$runtime/weston.log" >&2; fail "weston did not start"; }
    kill -0 "$compositor" 2>/dev/null || { cat "$runtime/weston.log" >&2; fail "weston ended"; }
    sleep 0.1
done

echo "- a level, the options and the about box on Qt's Wayland plugin"
WAYLAND_DISPLAY=wingruzon-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    WG_ABOUT_SHOT="$runtime/about.png" \
    timeout 60 "$test_program" typicalLevel optionsEnterDoesNotClose aboutBoxIsPaintedOval \
    >"$runtime/log" 2>&1 || { grep -vE "^\[|^ " "$runtime/log" | grep -v "^#" | tail -12 >&2; fail "the test run failed"; }
grep -q '^Totals: 5 passed, 0 failed' "$runtime/log" || fail "not every case passed on Wayland"

echo "- every window names the desktop file"
# ids REQUEST: the xdg_toplevel objects that sent REQUEST (a regular expression)
ids() { grep "xdg_toplevel@[0-9]*\.$1" "$runtime/log" | sed 's/.*xdg_toplevel@\([0-9]*\)\..*/\1/' | sort -u; }
windows=$(ids 'set_title(' | wc -l)
named=$(ids 'set_app_id("io\.github\.wingruzon\.wingruzon")' | wc -l)
[ "$windows" -gt 0 ] && [ "$named" -eq "$windows" ] || fail "$windows windows, $named with the desktop file's name"

echo "- the options window and the solved notice are kept above their owners"
for caption in "Настройки игры" "Win Gruzon"; do
    found=""
    for id in $(ids "set_title(\"$caption\")"); do
        grep -q "xdg_toplevel@$id\.set_parent(xdg_toplevel@" "$runtime/log" && found=1
    done
    [ -n "$found" ] || fail "\"$caption\" has no owner"
done

echo "- the about box is an oval: transparent corners, green ring"
corner=$(convert "$runtime/about.png" -format '%[fx:int(255*p{0,0}.a)]' info:)
ring=$(convert "$runtime/about.png" -format '%[fx:int(255*p{163,2}.g)]' info:)
[ "$corner" = 0 ] || fail "the about box's corner is opaque ($corner)"
[ "$ring" = 128 ] || fail "the about box's ring is not green ($ring)"
echo "passed"
