# Shared by the end-to-end tests: a real X server (and, on request, a real
# window manager), the game started in a scratch copy of its data, and ways
# to find, press and click its windows. Sourced by sh scripts that set -eu.
#
# e2e_setup DATA_DIR [openbox]   copies DATA_DIR to $work, starts Xvfb (and openbox)
# e2e_start PROGRAM [ARG...]     starts the game (a command and its arguments) in $work

work=$(mktemp -d)
xvfb=""
compositor=""
wm=""
game=""
bellwatch=""
reported=""
e2e_cleanup() {
    status=$?
    # A command that failed outside fail() shows what was seen as well.
    [ $status -ne 0 ] && [ -z "$reported" ] && e2e_report >&2
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$bellwatch" ] && kill "$bellwatch" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap e2e_cleanup EXIT

# The game's facts from the build: $version, $settings_file and the title
# window's layout, title_* (ctest names the fragment in WG_FACTS).
. "${WG_FACTS:?WG_FACTS names the build folder's facts.sh}"

# The captions of the title window and of the game's message boxes, as
# patterns for window NAME
title="^Win Gruzon $(printf '%s' "$version" | sed 's/[.]/\\./g')\$"
report='^Win Gruzon$'

step() { echo "- $*"; }
fail() {
    echo "FAILED: $*" >&2
    e2e_report >&2
    exit 1
}

# What the test saw at a failure: the visible windows, a screenshot (kept at
# E2E_SHOT, or in the temporary folder, which outlives the test's own) and the
# end of the game's output, or the sanitizer's report whole.
e2e_report() {
    reported=1
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:"
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
        done
        shot=${E2E_SHOT:-$(mktemp "${TMPDIR:-/tmp}/e2e-screen-XXXXXX.png")}
        import -window root "$shot" 2>/dev/null && echo "screenshot: $shot"
    fi
    if grep -q '^==[0-9]*==ERROR: ' "$work/game.log" 2>/dev/null; then
        # Each leak's allocation comes first in its block: the report whole.
        echo "the sanitizer's report:"
        sed -n '/^==[0-9]*==ERROR: /,$p' "$work/game.log" | sed 's/^/  /'
    elif [ -s "$work/game.log" ]; then
        echo "the game's last output:"
        tail -n 20 "$work/game.log" | sed 's/^/  /'
    fi
}

# xvfb_start SIZE: starts Xvfb with a screen of SIZE (WIDTHxHEIGHT), its
# process in $xvfb, and waits until it names its display, in $work/display
xvfb_start() {
    # -noreset: by default the server resets when its last client leaves, and
    # refuses connections meanwhile; a search by xdotool that ends just as the
    # game connects would leave the game without a display.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    i=0
    while [ ! -s "$work/display" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "Xvfb did not start"
        sleep 0.1
    done
}

# answers_as_desktop SOCKET GLOBALS: the compositor on the Wayland socket
# SOCKET answers a client with the shell and an output (its socket file shows
# long before it listens); the globals it offers are left in GLOBALS
answers_as_desktop() {
    WAYLAND_DISPLAY=$1 weston-info >"$2" 2>&1 &&
        grep -q "'xdg_wm_base'" "$2" && grep -q "'wl_output'" "$2"
}

# weston_start SOCKET RUNTIME OPTION...: starts weston with XWayland on the
# Wayland socket SOCKET, its process in $compositor, its log in
# RUNTIME/weston.log; ready once a client is answered with the shell and the
# output (the socket file shows long before) and weston names the X display
# it listens on. The globals it offers are left in RUNTIME/globals. Then
# WAYLAND_DISPLAY and DISPLAY name weston and its X display, and weston's X
# window manager runs there (XWayland starts with its first client).
weston_start() {
    socket=$1 runtime=$2
    shift 2
    weston --socket="$socket" --width=1024 --height=768 --idle-time=0 --xwayland "$@" \
        >"$runtime/weston.log" 2>&1 &
    compositor=$!
    i=0
    until answers_as_desktop "$socket" "$runtime/globals" &&
        grep -q 'xserver listening on display' "$runtime/weston.log"; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "weston did not start with XWayland"
        kill -0 "$compositor" 2>/dev/null || fail "weston ended"
        sleep 0.1
    done
    export WAYLAND_DISPLAY="$socket"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" | tail -n 1)
    export DISPLAY
    wait_window_manager 150 "weston's X window manager did not start on $DISPLAY"
}

# weston_cleanup: at the exit of a script that ran weston_start with
# RUNTIME in $runtime: ends weston, shows the end of its log at a failure,
# removes RUNTIME, then cleans up as e2e_cleanup does.
weston_cleanup() {
    status=$?
    set +e
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    [ $status -ne 0 ] && [ -f "$runtime/weston.log" ] && {
        echo "weston's log:"
        tail -n 15 "$runtime/weston.log"
    } >&2
    rm -rf "$runtime"
    (exit $status)
    e2e_cleanup
}

# wait_window_manager TENTHS FAILURE: waits at most TENTHS tenths of a second
# for a window manager on $DISPLAY, and fails with FAILURE without one
wait_window_manager() {
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1)); [ $i -gt "$1" ] && fail "$2"
        sleep 0.1
    done
}

e2e_setup() {
    cp -r "$1"/. "$work/"
    xvfb_start 1024x768
    export DISPLAY=":$(cat "$work/display")"
    export XDG_CONFIG_HOME="$work/config"
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    unset QT_QPA_PLATFORM
    if [ "${2:-}" = openbox ]; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        wait_window_manager 100 "openbox did not start"
    fi
}

# level_file N ROW...: level N's file, its first rows and then empty lines
# up to the 20 rows of a board (CR LF line ends, as the shipped files)
level_file() {
    f="$work/Levels/St$1.lev"; shift
    : > "$f"
    r=0
    for row in "$@"; do printf '%s\r\n' "$row" >> "$f"; r=$((r + 1)); done
    while [ $r -lt 20 ]; do printf '\r\n' >> "$f"; r=$((r + 1)); done
}

# short_level N: level N's file cut short after three rows, which the game
# cannot load
short_level() {
    printf '111\r\n151\r\n111\r\n' > "$work/Levels/St$1.lev"
}

# The game's output goes to $work/game.log, shown at a failure.
e2e_start() {
    (cd "$work" && exec "$@") >>"$work/game.log" 2>&1 &
    game=$!
}

# bells_start: from now on each bell of the X server (the simple beep) adds a
# line to $work/bells; xkbevd comes with Xvfb's keyboard tools.
bells_start() {
    : >"$work/bells"
    printf 'soundDirectory=""\nsoundCmd=""\nBell() shell "echo bell >>%s"\n' "$work/bells" \
        >"$work/xkbevd.cfg"
    xkbevd -cfg "$work/xkbevd.cfg" >/dev/null 2>&1 &
    bellwatch=$!
    sleep 0.3 # listening
}

# bells: the bells rung since bells_start
bells() { wc -l <"$work/bells"; }

# rings_after N: waits up to 3 s for a bell after the first N
rings_after() {
    i=0
    while [ "$(bells)" -le "$1" ]; do
        i=$((i + 1)); [ $i -gt 30 ] && return 1
        sleep 0.1
    done
}

# window NAME: the id of the visible window called NAME (a regular
# expression), waiting for it at most E2E_WAIT seconds (10 unless set), and
# not at all once the game has ended: a window that does not come fails the
# test within seconds, not at its time limit
window() {
    i=0
    while [ $i -lt $((${E2E_WAIT:-10} * 5)) ]; do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        [ -z "$game" ] || kill -0 "$game" 2>/dev/null || break
        i=$((i + 1)); sleep 0.2
    done
    echo "no window $1" >&2; return 1
}

# gone NAME: waits until no visible window is called NAME
gone() {
    i=0
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -gt 100 ] && { echo "window $1 stays" >&2; return 1; }
        sleep 0.1
    done
}

# press NAME KEY: focus the window called NAME and press KEY. Qt may replace
# a window's native window while showing it, so a failed try is repeated
# (with the window found again); a window that is not there fails at once.
press() {
    i=0
    while [ $i -lt 10 ]; do
        w=$(window "$1") || fail "no window $1 to press $2 in"
        timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null &&
            xdotool key --clearmodifiers "$2" 2>/dev/null && return 0
        i=$((i + 1)); sleep 0.2
    done
    fail "could not press $2 in $1"
}

# xin ARG...: xdotool for clicks and keys, sent to $input_display where a
# desktop draws its X display inside another X server (where a player's
# input comes from), else to $DISPLAY
input_display=""
xin() { DISPLAY=${input_display:-$DISPLAY} xdotool "$@"; }

# click NAME X Y: a left click at (X, Y) of the window's client area. The
# place comes from xwininfo: under a reparenting window manager xdotool's own
# geometry counts the frame twice.
click() {
    w=$(window "$1")
    ox=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $4}')
    oy=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $4}')
    pointer_to $((ox + $2)) $((oy + $3))
    xin click 1
}

# pointer_to X Y: the pointer at (X, Y) of the screen. xdotool's --sync waits
# for the pointer to move, which it never does when it is there already: its
# wait would end only at xdotool's own time limit, 15 s later.
pointer_to() {
    eval "$(xin getmouselocation --shell)"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] || xin mousemove --sync "$1" "$2"
}

# frame_window ID: the child of the root that holds window ID (the window
# manager's frame, or the window itself where there is none)
frame_window() {
    [ -n "${root:-}" ] || root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    id=$(printf '0x%x' "$1")
    while :; do
        parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/ {print $4}')
        [ -n "$parent" ] || return 1
        [ "$parent" = "$root" ] && break
        id=$parent
    done
    echo "$id"
}

# close_box NAME: the close button at the right of openbox's title bar
close_box() {
    w=$(window "$1")
    width=$(xwininfo -id "$w" | awk '/Width/ {print $2}')
    click "$1" $((width - 9)) -10
}

# restore ID: brings a minimised window back as a task bar does
# (_NET_ACTIVE_WINDOW), and waits until it is the active window
restore() {
    i=0
    until [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; do
        xdotool windowactivate "$1" 2>/dev/null || true
        i=$((i + 1)); [ $i -gt 50 ] && fail "window $1 did not come back"
        sleep 0.1
    done
}

# menu_height: the title window's menu bar, above its client area
menu_height() {
    w=$(window "$title")
    echo $(($(xwininfo -id "$w" | awk '/Height/ {print $2}') - title_ClientHeight))
}

# click_level N: a click on the middle of level N's number in the title window
click_level() {
    m=$(menu_height)
    column=$((($1 - 1) % title_GridColumns))
    row=$((($1 - 1) / title_GridColumns))
    click "$title" $((title_GridLeft + title_GridPitch * column + title_NumberSize / 2)) \
        $((m + title_GridTop + title_GridPitch * row + title_NumberSize / 2))
}

# menu_keys "KEY..." CHECK...: opens the title's first menu (or the one at
# menu_x) with a click, presses the KEYs and Return, until the command
# CHECK... succeeds (a menu that opens while the window manager is still
# activating the window may miss the keys)
menu_keys() {
    keys=$1; shift
    tries=0
    while :; do
        [ -n "$input_display" ] || timeout 5 xdotool windowfocus --sync "$(window "$title")" 2>/dev/null || true
        click "$title" "${menu_x:-20}" $(($(menu_height) / 2))
        # The menu opens: a window of the game's without a caption of its own.
        t=0
        until xdotool search --onlyvisible --class wingruzon 2>/dev/null | while read -r m; do
            [ "$(xdotool getwindowname "$m")" = wingruzon ] && echo "$m"
        done | grep -q .; do
            t=$((t + 1)); [ $t -gt 20 ] && break
            sleep 0.1
        done
        sleep 0.2
        for key in $keys; do xin key "$key"; sleep 0.1; done
        xin key Return
        t=0
        while [ $t -lt 30 ]; do "$@" >/dev/null 2>&1 && return 0; t=$((t + 1)); sleep 0.1; done
        tries=$((tries + 1)); [ $tries -ge 5 ] && fail "menu keys $keys did nothing"
        xin key Escape
    done
}

# open_menu_item N CHECK...: the title's first menu, its N-th item
open_menu_item() {
    n=$1; shift
    keys=""; k=0; while [ $k -lt "$n" ]; do keys="$keys Down"; k=$((k + 1)); done
    menu_keys "$keys" "$@"
}

# e2e_stop: ends the game and empties its output, for the next start
e2e_stop() {
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
    : >"$work/game.log"
}

# wayland_title: waits for the game's title window as a Wayland window (the
# game started with WAYLAND_DEBUG=1 logs its protocol in $work/game.log)
wayland_title() {
    i=0
    until grep -q "xdg_toplevel@[0-9]*\.set_title(\"Win Gruzon $version\")" "$work/game.log"; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no Wayland title window"
        kill -0 "$game" 2>/dev/null || fail "the game ended"
        sleep 0.1
    done
}

# e2e_finish: waits for the game to end and returns its status
e2e_finish() {
    i=0
    while kill -0 "$game" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "the game did not end"
        sleep 0.1
    done
    status=0
    wait "$game" || status=$?
    game=""
    return $status
}

# place NAME: "x,y" of the client area of the visible window called NAME
place() {
    id=$(window "$1") || fail "no window $1"
    xwininfo -id "$id" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
}
same_place() { # WHAT BEFORE AFTER
    echo "  $1: $2 then $3"
    [ "$2" = "$3" ] || fail "$1 moved from $2 to $3"
}
# back_in_place WHAT NAME BEFORE: the window called NAME comes back to
# BEFORE once the window manager has shown it again (openbox animates a
# restore: until it ends the window stands elsewhere)
back_in_place() {
    i=0
    until now=$(place "$2") && [ "$now" = "$3" ]; do
        i=$((i + 1)); [ $i -gt 50 ] && break
        sleep 0.1
    done
    same_place "$1" "$3" "$now"
}
