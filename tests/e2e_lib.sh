# Shared by the end-to-end tests: a real X server (and, on request, a real
# window manager or compositor), the game started in a scratch copy of its
# data, and ways to find, press and click its windows. Sourced by sh scripts
# that set -eu, from their first lines (the arguments still the script's).
#
# e2e_setup DATA_DIR [openbox]   e2e_prepare, then Xvfb (and openbox)
# e2e_prepare DATA_DIR           copies DATA_DIR to $work, the game's settings there
# e2e_start PROGRAM [ARG...]     starts the game (a command and its arguments) in $work
#
# Every run lives as a desktop session does: the game finds a session bus of
# the run's own (tests/e2e_session.conf, which starts no service on demand),
# and every process the run started has ended before the test does: one that
# outlives the run fails it, named, and is ended (e2e_leftovers).
# A script outside tests/ sets e2e_dir to the tests folder before sourcing.
e2e_dir=${e2e_dir:-$(dirname "$0")}
# The game's facts from the build: $version, $settings_file and the title
# window's layout, title_* (ctest names the fragment in WG_FACTS).
. "${WG_FACTS:?WG_FACTS names the build folder's facts.sh}"

# e2e_leftovers ID: the processes still running that carry E2E_RUN=ID in their
# environment (what a run started: its bus, servers and game, and what they
# started), one "pid state command" a line
e2e_leftovers() {
    grep -l -s -z -x "E2E_RUN=$1" /proc/[0-9]*/environ | while read -r f; do
        p=${f#/proc/}
        ps -o pid=,stat=,args= -p "${p%/environ}" || true
    done
}
# end PID...: each process (a child of this shell) ended: SIGTERM, SIGKILL
# after 5 s, and waited for
end() {
    for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
    for pid in "$@"; do
        i=0
        while [ -e "/proc/$pid" ] && [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)" != Z ]; do
            i=$((i + 1))
            if [ $i -gt 50 ]; then
                kill -KILL "$pid" 2>/dev/null || true
                break
            fi
            sleep 0.1
        done
        wait "$pid" 2>/dev/null || true
    done
}

if [ -z "${E2E_RUN:-}" ]; then
    # This shell takes in what the run leaves behind (a child subreaper):
    # a process whose parent ended before it is this shell's to reap, and
    # does not stay a zombie of the system's after the test.
    if [ -z "${E2E_REAPER:-}" ]; then
        E2E_REAPER=1 exec /usr/bin/python3 -c 'import ctypes, os, sys
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
os.execvp("sh", ["sh"] + sys.argv[1:])' "$0" "$@"
    fi
    unset E2E_REAPER
    E2E_RUN=$$-$(date +%s%N)
    export E2E_RUN
    # The bus is this shell's own child, ended and waited for here:
    # dbus-run-session leaves its daemon to the system to reap, which shows
    # as a dbus-daemon after the test has ended.
    bus_address=$(mktemp)
    dbus-daemon --config-file="$e2e_dir/e2e_session.conf" --nofork --print-address=3 \
        3>"$bus_address" 2>"$bus_address.log" &
    bus=$!
    i=0
    until [ -s "$bus_address" ]; do
        i=$((i + 1))
        if [ $i -gt 100 ] || ! kill -0 "$bus" 2>/dev/null; then
            echo "FAILED: no session bus: $(cat "$bus_address.log")" >&2
            end $bus
            rm -f "$bus_address" "$bus_address.log"
            exit 1
        fi
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus_address")
    export DBUS_SESSION_BUS_ADDRESS
    # Interrupted (Ctrl-C, a signal), the run is told to end, and cleans up
    # before this shell does: a signal cuts a wait short, so it is waited
    # for until it has ended.
    sh "$0" "$@" &
    inner=$!
    trap 'kill -TERM $inner 2>/dev/null' HUP INT TERM
    while status=0 && wait $inner || status=$?; [ -e "/proc/$inner" ]; do :; done
    end $bus
    rm -f "$bus_address" "$bus_address.log"
    run=$E2E_RUN
    unset E2E_RUN # what follows here starts nothing of the run's
    # What the run started and did not wait for may still be ending: up to
    # 5 s are given.
    i=0
    while left=$(e2e_leftovers "$run") && [ -n "$left" ]; do
        i=$((i + 1))
        if [ $i -gt 50 ]; then
            echo "FAILED: left running after the run:" >&2
            echo "$left" | sed 's/^/  /' >&2
            for p in $(echo "$left" | awk '{print $1}'); do kill -KILL "$p" 2>/dev/null || true; done
            exit 1
        fi
        sleep 0.1
    done
    exit $status
fi

# The screen of every run, the X server's and the compositors' outputs alike
screen_width=1024
screen_height=768

work=$(mktemp -d)
# The run's own runtime folder (sockets of the compositors and buses) and home.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
home="$work/home"
mkdir -p "$home"
xvfb=""
compositor=""
wm=""
game=""
bellwatch=""
# helpers: the PIDs of a script's own background helpers, ended with the run
helpers=""
# also_show: files of a script's own whose last lines a failure shows;
# keep: files a failure keeps, with the screenshot and the logs
also_show=""
keep=""
reported=""
broken=""
# desktop: the desktop's name in a failure; desktop_log: its output, shown
# at a failure
desktop=${desktop:-}
desktop_log="$work/desktop.log"
: >"$desktop_log"
# desktop_path: how the windows are read and driven: x11 (an X server, bare,
# under a window manager or through XWayland), or the name of a compositor
# whose own list of windows is read. Such a compositor's script supplies
#   views             its windows, one a line (views_legend says the columns)
#   view NAME         the line of the window called NAME, empty without one
#   view_shown NAME   whether the window called NAME is shown
#   view_frame NAME   "x y width height" of its frame
#   view_client NAME  "x y width height" of its client area
# and the functions below read the windows through them.
desktop_path=x11
views_legend=""
# host: the X server a desktop draws its screen in; input_display: where a
# player's clicks and keys go (that server), else $DISPLAY
host=""
input_display=""

e2e_cleanup() {
    status=$?
    set +e
    # A command that failed outside fail() shows what was seen as well.
    [ $status -ne 0 ] && [ -z "$reported" ] && e2e_report >&2
    if [ $status -ne 0 ] && [ -s "$desktop_log" ]; then
        echo "the desktop's log${desktop:+ ($desktop)}:"
        tail -n 15 "$desktop_log" | sed 's/^/  /'
    fi >&2
    if [ -n "$broken" ]; then
        printf 'FAILED: promises not kept:\n%s' "$broken" >&2
        status=1
    fi
    # The game first, the X server last: each ends before what it runs on.
    end $game
    end $helpers $bellwatch $wm
    end $compositor
    end $xvfb
    rm -rf "$work"
    exit $status
}
trap e2e_cleanup EXIT
# A run told to end (the shell above passes a Ctrl-C on as TERM: the run, a
# background process of its, ignores Ctrl-C itself) ends what it started as
# a run that ends does.
trap 'exit 130' HUP INT TERM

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
# desktop_fail WHAT: the desktop (its X server, window manager or
# compositor) did not come up: said at once, with its log
desktop_fail() {
    echo "FAILED: ${desktop:+$desktop: }$*" >&2
    reported=1
    exit 1
}

# broken WHAT: a promise not kept. With E2E_KEEP_GOING=1 the run goes on to
# read the others, and fails at its end.
broken() {
    if [ -n "${E2E_KEEP_GOING:-}" ]; then
        echo "BROKEN: $*" >&2
        broken="${broken}  $*
"
    else
        fail "$@"
    fi
}

# What the test saw at a failure: the windows shown, the end of the game's
# output (its own lines and its last Wayland messages apart) or the
# sanitizer's report whole, and the last lines of also_show; the screenshot
# (at E2E_SHOT where set), the whole logs and the files of keep are kept in
# the temporary folder, which outlives the test's own.
e2e_report() {
    reported=1
    if [ "$desktop_path" != x11 ]; then
        echo "the desktop's windows${views_legend:+ ($views_legend)}:"
        views 2>/dev/null | sed 's/^/  /'
    elif [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:"
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
        done
    fi
    kept=$(mktemp -d "${TMPDIR:-/tmp}/e2e-XXXXXX")
    shot=${E2E_SHOT:-$kept/screen.png} # the screen as the player sees it
    if [ "$desktop_path" = sway ]; then
        grim "$shot" 2>/dev/null
    elif [ -n "${host:-${DISPLAY:-}}" ]; then
        DISPLAY=${host:-$DISPLAY} import -window root "$shot" 2>/dev/null
    fi
    # shellcheck disable=SC2086
    cp "$work/game.log" "$desktop_log" $keep "$kept/" 2>/dev/null
    echo "kept: $kept (the logs); the screen: $shot"
    protocol='^\[ *[0-9]+\.[0-9]+\] '
    if grep -q '^==[0-9]*==ERROR: ' "$work/game.log" 2>/dev/null; then
        # Each leak's allocation comes first in its block: the report whole.
        echo "the sanitizer's report:"
        sed -n '/^==[0-9]*==ERROR: /,$p' "$work/game.log" | sed 's/^/  /'
    elif [ -s "$work/game.log" ]; then
        echo "the game's last output:"
        grep -vE "$protocol" "$work/game.log" | grep -v '^QWARN' | tail -n 25 | cut -c1-300 | sed 's/^/  /'
        if grep -qE "$protocol" "$work/game.log"; then
            echo "the last Wayland messages:"
            grep -E "$protocol" "$work/game.log" | tail -n 10 | cut -c1-200 | sed 's/^/  /'
        fi
    fi
    for f in $also_show; do
        [ -s "$f" ] || continue
        echo "the last lines of $(basename "$f"):"
        tail -n 15 "$f" | sed 's/^/  /'
    done
    true
}

# xvfb_start [HEIGHT]: starts Xvfb with a screen screen_width wide and HEIGHT
# high (screen_height unless told), its process in $xvfb, and DISPLAY names it
xvfb_start() {
    # -noreset: by default the server resets when its last client leaves, and
    # refuses connections meanwhile; a search by xdotool that ends just as the
    # game connects would leave the game without a display.
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${1:-$screen_height}x24" -nolisten tcp -noreset \
        3>"$work/display" 2>/dev/null &
    xvfb=$!
    i=0
    while [ ! -s "$work/display" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && desktop_fail "Xvfb did not start"
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
}

# answers_as_desktop SOCKET GLOBALS: the compositor on the Wayland socket
# SOCKET answers a client with the shell and an output; the globals it
# offers are left in GLOBALS
answers_as_desktop() {
    WAYLAND_DISPLAY=$1 weston-info >"$2" 2>&1 &&
        grep -q "'xdg_wm_base'" "$2" && grep -q "'wl_output'" "$2"
}

# compositor_ready NAME TENTHS COMMAND...: waits at most TENTHS tenths of a
# second until COMMAND... succeeds (it may set $socket) and the compositor in
# $compositor, called NAME, answers a client on the Wayland socket $socket
# with the shell and an output (its socket file shows long before it
# listens, and long before its shell is loaded). Then WAYLAND_DISPLAY names
# the socket and $work/globals holds the globals it offers. A compositor
# that ends or does not answer in time fails the run at once, with its log.
compositor_ready() {
    name=$1 tenths=$2
    shift 2
    i=0
    until "$@" && answers_as_desktop "$socket" "$work/globals"; do
        kill -0 "$compositor" 2>/dev/null || desktop_fail "$name ended as it started"
        i=$((i + 1)); [ $i -gt "$tenths" ] && desktop_fail "$name did not start in $((tenths / 10)) s"
        sleep 0.1
    done
    export WAYLAND_DISPLAY="$socket"
}

# draws_title_bars: the compositor offers to draw the programs' title bars
# (server-side decorations), as its globals say
draws_title_bars() { grep -q "'zxdg_decoration_manager_v1'" "$work/globals"; }

# weston_start [--xwayland] OPTION...: starts weston with the OPTIONs on a
# Wayland socket of the run's own (runs side by side never meet), its
# process in $compositor, its log the desktop's; then WAYLAND_DISPLAY names
# it. With --xwayland, DISPLAY names the X display weston listens on, and
# weston's X window manager runs there (XWayland starts with its first
# client).
weston_start() {
    socket=wingruzon-weston-$$
    desktop_log="$XDG_RUNTIME_DIR/weston.log"
    weston --socket="$socket" --width=$screen_width --height=$screen_height --idle-time=0 "$@" \
        >"$desktop_log" 2>&1 &
    compositor=$!
    case " $* " in
    *" --xwayland "*)
        compositor_ready weston 100 grep -q 'xserver listening on display' "$desktop_log"
        DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$desktop_log" | tail -n 1)
        export DISPLAY
        wait_window_manager 150 "weston's X window manager did not start on $DISPLAY"
        ;;
    *) compositor_ready weston 100 true ;;
    esac
}

# wait_window_manager TENTHS FAILURE: waits at most TENTHS tenths of a second
# for a window manager on $DISPLAY, and fails with FAILURE without one
wait_window_manager() {
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1)); [ $i -gt "$1" ] && desktop_fail "$2"
        sleep 0.1
    done
}

# window_manager NAME COMMAND...: starts COMMAND on $DISPLAY as the window
# manager NAME, its process in $wm, and waits until it names itself on the
# root window
window_manager() {
    name=$1
    shift
    HOME="$home" "$@" >>"$desktop_log" 2>&1 &
    wm=$!
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm" 2>/dev/null || desktop_fail "$name ended as it started"
        i=$((i + 1)); [ $i -gt 150 ] && desktop_fail "$name did not start in 15 s"
        sleep 0.1
    done
}

e2e_prepare() {
    cp -r "$1"/. "$work/"
    export XDG_CONFIG_HOME="$work/config"
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    unset QT_QPA_PLATFORM
}

e2e_setup() {
    e2e_prepare "$1"
    xvfb_start
    if [ "${2:-}" = openbox ]; then
        window_manager openbox openbox --sm-disable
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
# expression; on a compositor's own list, NAME itself), waiting for it at
# most E2E_WAIT seconds (10 unless set), and not at all once the game has
# ended: a window that does not come fails the test within seconds, not at
# its time limit
window() {
    i=0
    while [ $i -lt $((${E2E_WAIT:-10} * 5)) ]; do
        if [ "$desktop_path" = x11 ]; then
            w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
        else
            w=""
            view_shown "$1" && w=$1
        fi
        [ -n "$w" ] && { echo "$w"; return 0; }
        [ -z "$game" ] || kill -0 "$game" 2>/dev/null || break
        i=$((i + 1)); sleep 0.2
    done
    echo "no window $1" >&2; return 1
}

# gone NAME: waits up to 10 s until no window is called NAME (no visible
# one on X11)
gone() {
    i=0
    while if [ "$desktop_path" = x11 ]; then
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
    else
        [ -n "$(view "$1")" ]
    fi; do
        i=$((i + 1)); [ $i -gt 50 ] && { echo "window $1 stays" >&2; return 1; }
        sleep 0.2
    done
}

# settled COMMAND ARG...: what COMMAND prints, once the same twice a fifth
# of a second apart (a window that has just shown may still be moving: a
# window manager may put it in place after it maps, and sway first tells a
# window that has just mapped with its title bar)
settled() {
    last=""
    i=0
    while now=$("$@") && [ "$now" != "$last" ]; do
        i=$((i + 1)); [ $i -gt 25 ] && fail "$* does not settle: $now"
        last=$now
        sleep 0.2
    done
    echo "$now"
}

# geometry ID: "x y width height" of the X window ID on the screen
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# client_area NAME: "x y width height" of the client area of the window
# called NAME, now
client_area() {
    if [ "$desktop_path" = x11 ]; then
        id=$(window "$1") || fail "no window $1"
        geometry "$id"
    else
        window "$1" >/dev/null || fail "no window $1"
        view_client "$1"
    fi
}

# shadow: the margin around the frame that the window manager's frame window
# holds for a shadow
shadow=0
# frame NAME: "x y width height" of the frame of the window called NAME: on
# X11 its client area grown by the _NET_FRAME_EXTENTS the window manager
# names, or else its frame window less the shadow's margin (the window
# itself without a window manager); on a compositor's list, as it tells
# once it has settled
frame() {
    if [ "$desktop_path" != x11 ]; then
        window "$1" >/dev/null || fail "no window $1"
        settled view_frame "$1"
        return
    fi
    id=$(window "$1") || fail "no window $1"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        echo "$(geometry "$id") $extents" | tr , ' ' |
            awk '{print $1 - $5, $2 - $7, $3 + $5 + $6, $4 + $7 + $8}'
    else
        geometry "$(frame_window "$id")" |
            awk -v s="$shadow" '{print $1 + s, $2 + s, $3 - 2 * s, $4 - 2 * s}'
    fi
}

# free_area: "x y width height" of the screen less the panels' strips
# (_NET_WORKAREA of the first desktop), the whole screen where none is told
free_area() {
    area=""
    [ "$desktop_path" = x11 ] &&
        area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ,)
    echo "${area:-0 0 $screen_width $screen_height}"
}

# centred WHAT NAME: the frame of the window called NAME is centred on the
# free area of the screen, within centre_within pixels (1 unless set); up to
# 3 s are given, as a window manager may name a frame only after the window
# has mapped (KWin), and the game moves the window once it is named
centre_within=${centre_within:-1}
centred() {
    centred_name=$2
    set -- "$1" "$(frame "$centred_name")" "$(free_area)"
    i=0
    until is_centred "$2 $3" || [ $i -ge 15 ]; do
        sleep 0.2
        i=$((i + 1))
        set -- "$1" "$(frame "$centred_name")" "$3"
    done
    echo "  $1: frame $2 (x y width height), the free area $3"
    is_centred "$2 $3" ||
        broken "$1 is not centred: off by ($(echo "$2 $3" |
            awk '{ printf "%.1f, %.1f", ($1 + $3 / 2) - ($5 + $7 / 2), ($2 + $4 / 2) - ($6 + $8 / 2) }'))"
}
# is_centred "FRAME AREA": the frame's centre within centre_within pixels of
# the area's (counted twice over: no rounding)
is_centred() {
    echo "$1" | awk -v d=$((2 * centre_within)) '{ dx = 2 * $1 + $3 - 2 * $5 - $7; dy = 2 * $2 + $4 - 2 * $6 - $8
                       exit !(dx * dx <= d * d && dy * dy <= d * d) }'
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

# click NAME X Y: a left click at (X, Y) of the window's client area. On
# X11 the place comes from xwininfo: under a reparenting window manager
# xdotool's own geometry counts the frame twice.
click() {
    set -- "$1" "$2" "$3" $(client_area "$1")
    pointer_to $(($4 + $2)) $(($5 + $3))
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
    set -- "$1" $(client_area "$1")
    click "$1" $(($4 - 9)) -10
}

# restore ID: brings a minimized window back as a task bar does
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
    set -- $(client_area "$title")
    echo $(($4 - title_ClientHeight))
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

# early_hides LOG: of the surfaces the Wayland protocol log LOG (WAYLAND_DEBUG=1)
# shows destroyed, how many went while the compositor had yet to answer their
# last frame callback, and how many went in all ("EARLY ALL").
early_hides() {
    awk '
    /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
        s = $0; sub(/.*wl_surface@/, "", s); sub(/\..*/, "", s)
        c = $0; sub(/.*wl_callback@/, "", c); sub(/\).*/, "", c)
        owner[c] = s; waiting[s] = c }
    / wl_callback@[0-9]+\.done\(/ {
        c = $0; sub(/.*wl_callback@/, "", c); sub(/\..*/, "", c)
        if (c in owner) { delete waiting[owner[c]]; delete owner[c] } }
    /-> wl_surface@[0-9]+\.destroy\(\)/ {
        s = $0; sub(/.*wl_surface@/, "", s); sub(/\..*/, "", s)
        hides++; if (s in waiting) early++; delete waiting[s] }
    END { printf "%d %d\n", early, hides }' "$1"
}

# place NAME: "x,y" of the client area of the window called NAME, once the
# window manager has put it there
place() {
    window "$1" >/dev/null || fail "no window $1"
    settled client_corner "$1"
}
client_corner() { client_area "$1" | awk '{print $1 "," $2}'; }
# same_place WHAT BEFORE AFTER: the window WHAT stands at AFTER as it did at
# BEFORE
same_place() {
    echo "  $1: $2 then $3"
    [ "$2" = "$3" ] || broken "$1 moved from $2 to $3"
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

# wm_state NAME: the window manager's WM_STATE of the window called NAME,
# shown or not (a minimized window is not "visible" to xdotool): Normal or
# Iconic, empty without a window manager
wm_state() { xprop -id "$(xdotool search --name "$1" | tail -n 1)" WM_STATE | awk '/window state/ {print $3}'; }

# passed: the run's end, once every promise was kept
passed() {
    [ -z "$broken" ] || { reported=1; exit 1; }
    echo "passed${1:+: $1}"
}
