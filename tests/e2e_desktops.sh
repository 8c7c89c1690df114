#!/bin/sh
# The same promises on every desktop, one run per desktop (the table in
# tests/CMakeLists.txt names them), as a player meets the game there:
# - the title window and the game window centred, frame and all, on the free
#   area of the screen the first time they show;
# - over three levels the game window opens where level 1 opened, and the
#   title window comes back where it was after each;
# - no maximize offered for the title and game windows, and no minimize
#   where the window manager takes its buttons from the windows' hints,
#   while they rest (_NET_WM_ALLOWED_ACTIONS, where the window manager sets
#   it); moving and closing still offered;
# - «Свернуть», the game window's button and the title window's menu item,
#   minimizes where the window manager can, and the window comes back where
#   it was; elsewhere the window stays shown, usable and in place;
# - the options window and the solved notice above their owners from their
#   first opening, and back on top after a click on the owner;
# - the solved notice, a failure report, the exit question and the help
#   centred, frame and all, on the free area of the screen, within 3 pixels;
# - the about box an oval: green inside, the desktop at its corners;
# - the game alive at the end, leaving with status 0 through the question.
#
# As every end-to-end run (e2e_lib.sh), each gives the game a session bus of
# its own, as a desktop session does, and ends it (and whatever it started)
# with the run.
#
# usage: e2e_desktops.sh PROGRAM DATA_DIR DESKTOP
set -eu
# sway's XWayland takes the first free X display of :0 to :32 only, and
# does not start where other X servers hold them all: under sway the run
# has a /tmp of its own (where X servers leave their sockets and locks),
# and a network of its own (where they listen too). The real /tmp is at
# /mnt there, the run's folders and what a failure keeps in it; all it held
# but the X servers' locks and sockets is bound back in place, since the
# checkout, the build and what the environment names may be there.
case $3 in
sway_*)
    if [ -z "${E2E_OWN_TMP:-}" ]; then
        exec env E2E_OWN_TMP=1 unshare --mount --net sh -c '
            mount --make-rprivate / && mount --bind /tmp /mnt && mount -t tmpfs -o mode=1777 none /tmp &&
                mkdir -m 1777 /tmp/.X11-unix || exit 1
            for entry in /mnt/* /mnt/.[!.]*; do
                name=${entry#/mnt/}
                case $name in "*" | ".[!.]*" | .X*-lock | .X11-unix) continue ;; esac
                if [ -d "$entry" ]; then mkdir "/tmp/$name"; else touch "/tmp/$name"; fi 2>/dev/null &&
                    mount --bind "$entry" "/tmp/$name" 2>/dev/null || true
            done
            TMPDIR=/mnt exec sh "$0" "$@"' "$0" "$@"
    fi
    ;;
esac
program=$1
desktop=$3
. "$(dirname "$0")/e2e_lib.sh"

# Level 1: one push to the right solves it. Levels 2 and 3 are the shipped
# ones. Level 4 cannot load.
e2e_prepare "$2"
level_file 1 11111 15341 11111
short_level 4
# On Qt's Wayland plugin the sanitizer build checks no leaks here: the fast
# unwinder cannot tell ours from those of the plugin and of Mesa, whose
# frames it does not reach (some of their modules are gone before the
# report), and the slow one makes the game too slow for these runs.
# e2e_weston_wayland checks that path's leaks with the slow one.
wayland_leaks="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# --- The desktops -----------------------------------------------------------
# Each row of the table starts its desktop here and says how the game meets it:
# desktop_path, the way the windows are read and driven (x11: an X server,
# bare, under a window manager or through XWayland), and can_minimize, whether
# its window manager carries out a program's request to minimize a window.
# The desktop's own output goes to $desktop_log, shown at a failure; a
# desktop that ends before it is ready fails the run at once, with that log
# (window_manager, compositor_ready).

through_xwayland=no
on_wayland=no # the game on Qt's Wayland plugin, its protocol in game.log
can_minimize() { [ "$minimizes" = yes ]; }
# can_point: whether the run has a pointer to click with (the menus, the
# game window's buttons)
can_point() { [ "$pointer" = yes ]; }
pointer=yes
minimizes=yes
# buttons_from_hints: whether the window manager offers (and draws) the
# minimize and maximize buttons as the window's Motif hints say; openbox
# and KWin offer minimize whatever they say
buttons_from_hints=yes
# xvfb_desktop: an X server of its own, its desktop a color that no
# window of the game shows
xvfb_desktop() {
    xvfb_start
    xsetroot -solid '#336699'
}
case $desktop in
bare) # an X server alone: nothing minimizes, places are the game's own
    xvfb_desktop
    minimizes=no
    ;;
openbox | xfwm4 | marco | muffin | kwin_x11 | i3)
    xvfb_desktop
    unset WAYLAND_DISPLAY
    # GNOME's settings library keeps the window managers' settings in memory:
    # no settings daemon is started, and none outlives the run.
    export GSETTINGS_BACKEND=memory
    case $desktop in
    openbox)
        window_manager openbox openbox --sm-disable
        buttons_from_hints=no
        ;;
    xfwm4) window_manager xfwm4 xfwm4 --sm-client-disable ;;
    marco) window_manager marco marco --sm-disable ;;
    muffin) window_manager muffin muffin --replace ;;
    kwin_x11)
        window_manager "KWin" kwin_x11 --replace
        buttons_from_hints=no
        ;;
    i3) # i3 cannot minimize a window; no bar, so the whole screen is free
        printf '# i3 config file (v4)\nfont pango:DejaVu Sans 8\n' >"$home/i3.config"
        window_manager i3 i3 -c "$home/i3.config"
        minimizes=no
        ;;
    esac
    ;;
mutter) # GNOME's compositor, headless, with its XWayland: the game takes
    # the X11 path there, framed by mutter's X window manager
    socket=wingruzon-mutter-$$
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
    HOME="$home" mutter --headless --wayland --virtual-monitor "${screen_width}x$screen_height" \
        --wayland-display="$socket" >>"$desktop_log" 2>&1 &
    compositor=$!
    # Ready once mutter names its X display too.
    compositor_ready mutter 150 grep -q 'Using public X11 display' "$desktop_log"
    draws_title_bars && desktop_fail "this mutter offers server-side decorations: the game would stay on Wayland"
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$desktop_log" | tail -n 1)
    export DISPLAY
    # Xwayland lets in only the clients that show mutter's key.
    XAUTHORITY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    export XAUTHORITY
    wait_window_manager 100 "mutter's X window manager did not start on $DISPLAY"
    through_xwayland=yes
    ;;
weston) # weston's X window manager through XWayland, weston on its X11
    # backend inside an X server of its own (its headless backend has no
    # seat, and input through XTEST would end Xwayland there): clicks and
    # keys go to the window weston draws in, as a player's do; screenshots
    # are taken of it; the windows are read on XWayland. It cannot minimize.
    xvfb_start $((screen_height + 32)) # higher than weston's output: see below
    host=$DISPLAY
    input_display=$host
    unset WAYLAND_DISPLAY
    weston_start --xwayland --backend=x11-backend.so --use-pixman
    grep -q "'wl_seat'" "$work/globals" || desktop_fail "weston offers no seat"
    output=$(DISPLAY=$host xdotool search --class 'Weston Compositor') ||
        desktop_fail "no window of weston's on $host"
    DISPLAY=$host xdotool windowfocus "$output"
    # The pointer enters weston's window from below it (the host screen is
    # higher): weston follows the pointer from its entering on.
    DISPLAY=$host xdotool mousemove --sync $((screen_width / 2)) $((screen_height + 22)) \
        mousemove --sync $((screen_width / 2)) $((screen_height - 68))
    shadow=32 # weston's frame window keeps a margin for the shadow
    through_xwayland=yes
    minimizes=no
    ;;
sway_wayland | sway_xwayland)
    # sway, which draws the programs' title bars (it offers server-side
    # decorations), headless, with its XWayland. Started without
    # QT_QPA_PLATFORM, with an X display at hand, the game stays on Qt's
    # Wayland plugin; through XWayland it is the player's choice
    # (QT_QPA_PLATFORM=xcb). Keys come from a virtual keyboard (wtype), the
    # windows' order, focus and places from sway's own tree; there is no
    # pointer. sway floats the game's fixed-size windows and dialogs, and
    # cannot minimize. sway refuses to run as root: as root (as CI runs) it
    # runs as the user nobody, in a runtime folder that nobody owns.
    desktop_path=sway
    minimizes=no
    # On the X11 path clicks go to its XWayland (XTEST): there is no pointer
    # on the Wayland path.
    [ $desktop = sway_xwayland ] || pointer=no
    as_compositor=""
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$work"
        chown nobody:nogroup "$XDG_RUNTIME_DIR" "$home"
        as_compositor="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    printf 'output HEADLESS-1 resolution %sx%s\nxwayland enable\n' $screen_width $screen_height \
        >"$home/sway.config"
    # No input devices: keys come from wtype's virtual keyboard. E2E_RUN
    # marks sway and what it starts as the run's.
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$home" \
        E2E_RUN="$E2E_RUN" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        $as_compositor sway -c "$home/sway.config" >>"$desktop_log" 2>&1 &
    compositor=$!
    # Ready once its IPC socket answers, which names its Wayland socket.
    sway_answers() {
        SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null) &&
            swaymsg -s "$SWAYSOCK" -t get_outputs >/dev/null 2>&1 &&
            socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1)
    }
    compositor_ready sway 100 sway_answers
    export SWAYSOCK
    draws_title_bars || desktop_fail "this sway offers no server-side decorations"
    # XWayland starts with its first client, here a command run by sway,
    # which names the X display and lets the game (another user as root)
    # connect.
    printf 'echo "$DISPLAY" >"%s/display"\nxhost +si:localuser:%s >"%s/xhost" 2>&1\n' \
        "$home" "$(id -un)" "$home" >"$home/xready"
    swaymsg exec "sh $home/xready" >/dev/null
    i=0
    until grep -q 'added\|enabled' "$home/xhost" 2>/dev/null; do
        kill -0 "$compositor" 2>/dev/null || desktop_fail "sway ended as its XWayland started"
        i=$((i + 1)); [ $i -gt 100 ] && desktop_fail "sway's XWayland did not start: $(cat "$home/xhost" 2>/dev/null)"
        sleep 0.1
    done
    DISPLAY="$(cat "$home/display")"
    export DISPLAY
    ;;
kwin_wayland)
    # KDE's KWin on Wayland, nested in an X server of its own (its output is
    # a window there, where clicks and keys go as a player's do and
    # screenshots are taken), with its XWayland. KWin draws the programs'
    # title bars: the game stays on Qt's Wayland plugin. The windows are
    # read through KWin's scripting, on the run's session bus. kwin_wayland
    # carries a file capability that a container may refuse to execute: a
    # copy runs without it.
    desktop_path=kwin
    xvfb_start $((screen_height + 32))
    host=$DISPLAY
    input_display=$host
    socket=wingruzon-kwin-$$
    cp "$(command -v kwin_wayland)" "$home/kwin_wayland"
    # Run by KWin once its XWayland is up: names the X display.
    printf '#!/bin/sh\necho "$DISPLAY" >"%s/xdisplay"\n' "$home" >"$home/xready"
    chmod +x "$home/xready"
    unset WAYLAND_DISPLAY
    DISPLAY=$host HOME="$home" QT_LOGGING_RULES="kwin_scripting.debug=true" \
        "$home/kwin_wayland" --x11-display "$host" --socket "$socket" --xwayland \
        --width $screen_width --height $screen_height "$home/xready" >>"$desktop_log" 2>&1 &
    compositor=$!
    # Ready once its XWayland is up too.
    compositor_ready KWin 150 test -s "$home/xdisplay"
    draws_title_bars || desktop_fail "this KWin offers no server-side decorations"
    DISPLAY=$(cat "$home/xdisplay")
    export DISPLAY
    ;;
*)
    desktop_fail "no such desktop"
    ;;
esac

# desktop_checks: what one desktop needs checked beyond the promises above
desktop_checks() { :; }
case $desktop in
sway_wayland)
    desktop_checks() {
        step "the notice was brought back through xdg_activation_v1"
        grep -q 'xdg_activation_v1@[0-9]*\.activate(' "$work/game.log" ||
            broken "the game did not ask for the notice's activation"
    }
    ;;
weston)
    desktop_checks() {
        step "weston's maximize (Super+Shift+M): the title window keeps its size and place, also after a level"
        key "$title" super+shift+m
        sleep 1
        size=$(xwininfo -id "$(window "$title")" | awk '/Width/ {w = $2} /Height/ {h = $2} END {print w "x" h}')
        echo "  the title window after the maximize: $size"
        [ "$size" = "${title_ClientWidth}x$((title_ClientHeight + $(menu_height)))" ] ||
            broken "the title window is $size after weston's maximize"
        same_place "the title window, after weston's maximize" "$first_title" "$(place "$title")"
        open_level 1
        leave_level 1
        same_place "the title window, after weston's maximize and a level" "$first_title" "$(place "$title")"

        step "the title window's menu opens at the window, not where Qt last believed it"
        click "$title" 20 $(($(menu_height) / 2))
        i=0
        until menu=$(xdotool search --onlyvisible --class wingruzon 2>/dev/null | while read -r m; do
            [ "$(xdotool getwindowname "$m")" = wingruzon ] && echo "$m"
        done | head -n 1) && [ -n "$menu" ]; do
            i=$((i + 1)); [ $i -gt 25 ] && fail "the menu did not open"
            sleep 0.2
        done
        set -- $(geometry "$menu")
        echo "  the menu at $1,$2, the title window at $first_title"
        [ "$2" -eq $((${first_title#*,} + $(menu_height))) ] && [ "$1" -ge "${first_title%,*}" ] &&
            [ "$1" -le $((${first_title%,*} + 40)) ] ||
            broken "the menu opened at $1,$2, away from the title window at $first_title"
        xin key Escape

        step "the about box, second opening: where it was the first time"
        open_about
        first_about=$(place "$about")
        key "$about" Escape
        gone "$about"
        open_about
        same_place "the about box, second opening" "$first_about" "$(place "$about")"
        key "$about" Escape
        gone "$about"
    }
    ;;
esac

# oval_at PICTURE X Y: the about box, at (X, Y) of the screen's PICTURE, is
# green inside its ring and shows the desktop at its corners: not its green,
# and black only where the desktop beside it is black too
oval_at() {
    pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
    ring=$(pixel "$1" $(($2 + 163)) $(($3 + 2)))
    corner=$(pixel "$1" $(($2 + 1)) $(($3 + 1)))
    beside=$(pixel "$1" $(($2 - 3)) $(($3 - 3)))
    echo "  the about box's ring: $ring; its corner: $corner; beside it: $beside"
    [ "$ring" = 0,128,0 ] || broken "the about box's ring is not green: $ring"
    [ "$corner" != 0,128,0 ] || broken "the about box's corner is its own green"
    [ "$corner" != 0,0,0 ] || [ "$beside" = 0,0,0 ] || broken "the about box's corner is black, the desktop $beside"
}

# --- The X11 path: the windows read with xwininfo and xprop, driven with xdotool

# e2e_start_game: the game started, its title window up; through XWayland
# it must have asked the compositor and chosen the X11 path, making no
# Wayland window of its own
e2e_start_game() {
    if [ $through_xwayland = yes ]; then
        e2e_start env WAYLAND_DEBUG=1 "$program"
        w=$(window "$title") || fail "no X11 title window on $DISPLAY"
        grep -q "wl_registry" "$work/game.log" || fail "the game did not ask the compositor"
        ! grep -q 'xdg_toplevel@[0-9]*\.set_title(' "$work/game.log" || fail "the game made a Wayland window besides"
    else
        e2e_start "$program"
        window "$title" >/dev/null || fail "no title window"
    fi
}

allowed_actions() {
    xprop -id "$(window "$1")" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p' | sed 's/_NET_WM_ACTION_//g'
}

# key_when_active NAME KEY TENTHS: KEY pressed in the window called NAME
# once the desktop has it active (is_active, as each path reads it, every
# TENTHS tenths of a second); after a second another is made active by a
# click on a bare spot of it, after three it is given up
key_when_active() {
    i=0
    until is_active "$1"; do
        i=$((i + 1))
        [ $i = $((10 / $3)) ] && case $1 in "$title") click "$1" 4 $(($(menu_height) + 4)) ;; *) click "$1" 2 2 ;; esac
        [ $i -gt $((30 / $3)) ] && fail "$1 does not become active to press $2 in"
        sleep "0.$3"
    done
    xin key "$2"
}
# is_active NAME: the window called NAME is the one the compositor has
# active, as its X window manager tells
is_active() {
    w=$(window "$1") || fail "no window $1 to press a key in"
    [ "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')" = "$(printf 0x%x "$w")" ]
}
# key NAME KEY: KEY pressed in the window called NAME (where the input goes
# to another display, in the window that display's compositor has active)
key() {
    if [ -n "$input_display" ]; then
        key_when_active "$1" "$2" 1
    else
        press "$1" "$2"
    fi
}
reveal_levels() { key "$title" space; }
# pick_level N: level N chosen in the level chooser (a click on its number)
pick_level() { click_level "$1"; }
open_level() {
    pick_level "$1"
    window "$(level "$1")" >/dev/null || fail "level $1 did not open"
}
open_level_failing() {
    pick_level "$1"
    window "$report" >/dev/null || fail "level $1 brought no report"
}
leave_level() {
    key "$(level "$1")" Escape
    gone "$(level "$1")"
    window "$title" >/dev/null
}

# stacked_above UPPER LOWER: the frame of the window called UPPER stands
# above that of the window called LOWER among the root's children
stacked_above() {
    upper=$(frame_window "$(window "$1")")
    lower=$(frame_window "$(xdotool search --onlyvisible --name "$2" | tail -n 1)")
    first=$(xwininfo -root -children | awk '/^ +0x/ {print $1}' | grep -m 1 -x -e "$upper" -e "$lower")
    [ "$first" = "$upper" ]
}
# lower_name LOWER: the window called LOWER as a failure names it
lower_name() { xdotool getwindowname "$(xdotool search --onlyvisible --name "$1" | tail -n 1)"; }
# above WHAT UPPER LOWER: waits up to 3 s for the window called UPPER to
# stand above the one called LOWER (stacked_above, as each path reads it)
above() {
    i=0
    until stacked_above "$2" "$3" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 30 ]; then
            broken "$1 stands below $(lower_name "$3")"
            return 0
        fi
        sleep 0.1
    done
    echo "  $1: above"
}
# click_owner NAME: a click on the window called NAME, which a modal window blocks
click_owner() {
    case $1 in
    "$title") click "$1" 4 $(($(menu_height) + 4)) ;; # the bare background
    *) click "$1" 300 200 ;;                            # the board
    esac
    sleep 0.3 # the window manager has raised what it raises
}

minimized_now() { [ "$(wm_state "$1")" = Iconic ]; }
wait_minimized() {
    i=0
    until [ "$(wm_state "$1")" = Iconic ]; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "$1 is not minimized"
        sleep 0.1
    done
}
game_minimize() { click "$(level 1)" 662 354; }
title_minimize() {
    if can_minimize; then
        menu_keys Down sh -c "xprop -id $(window "$title") WM_STATE | grep -q Iconic"
    else
        click "$title" 20 $(($(menu_height) / 2))
        sleep 0.3
        xin key Down Return
    fi
}
# restore_window NAME: the minimized window called NAME brought back as a
# task bar does
restore_window() {
    restore "$(xdotool search --name "$1" | tail -n 1)"
    shown "$1"
}
# shown NAME: the window called NAME is shown, not minimized (WM_STATE is
# the window manager's: none without one)
shown() {
    i=0
    until [ "$(wm_state "$1")" != Iconic ] && xdotool search --onlyvisible --name "$1" >/dev/null; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "$1 is not shown: $(wm_state "$1")"
        sleep 0.1
    done
}

open_options() { menu_keys "Down Down" xdotool search --onlyvisible --name "$options"; }
close_options() {
    click "$options" 109 293 # "Закрыть"
    gone "$options"
}
open_about() { menu_x=57 menu_keys Up xdotool search --onlyvisible --name "$about"; }
# oval NAME: the about box called NAME an oval on the screen, as oval_at
# says. Where the screen cannot be read (mutter's XWayland shows no root
# window), in the window's own picture, read without its alpha: there the
# transparent corners show black.
oval() {
    sleep 1 # a compositor fades windows in and out
    id=$(window "$1")
    set -- $(geometry "$id")
    if DISPLAY=${input_display:-$DISPLAY} import -window root "$work/screen.png" 2>/dev/null; then
        oval_at "$work/screen.png" "$1" "$2"
    else
        import -window "$id" "$work/about.png" 2>/dev/null || fail "no picture of the about box"
        oval_at "$work/about.png" 0 0
    fi
}

# --- sway: the windows read from sway's tree, keys from a virtual keyboard
if [ "$desktop_path" = sway ]; then
    case $desktop in sway_xwayland) platform=xcb ;; *) platform="" ;; esac
    # views: sway's windows, bottom to top as it stacks floating ones, one
    # a line: name, focused (true or false), shell (xdg_shell or xwayland),
    # and the place and size of the window's client area (x y width
    # height). sway centres a window below its title bar each time it maps,
    # on both paths, whatever a program asks: the client area with its
    # borders, 2 pixels from the client's own centre. The container's rect
    # is told now with the title bar, now without; the client area, the
    # rect's corner moved by the window's own rect, is the same either way.
    views() {
        swaymsg -r -t get_tree 2>/dev/null | awk -F'": ' '
            function value(v) { sub(/,$/, "", v); gsub(/"/, "", v); return v }
            /^ *"focused": / { focused = value($2) }
            /^ *"name": / { name = value($2) }
            /^ *"rect": / { block = "rect" }
            /^ *"window_rect": / { block = "window" }
            /^ *"(deco_rect|geometry)": / { block = "" }
            /^ *"x": / && block == "rect" { x = value($2) }
            /^ *"y": / && block == "rect" { y = value($2) }
            /^ *"x": / && block == "window" { wx = value($2) }
            /^ *"y": / && block == "window" { wy = value($2) }
            /^ *"width": / && block == "window" { ww = value($2) }
            /^ *"height": / && block == "window" { wh = value($2); block = "" }
            /^ *"shell": / { print name "\t" focused "\t" value($2) "\t" x + wx " " y + wy " " ww " " wh }'
    }
    # view NAME: the line of views of the window called NAME
    view() { views | NAME="$1" awk -F'\t' '$1 ~ ENVIRON["NAME"]' | tail -n 1; }
    view_shown() { [ -n "$(view "$1")" ]; }
    view_frame() { view "$1" | cut -f4; }
    view_client() { view_frame "$1"; }
    views_legend="bottom to top: name, focused, shell, place"
    allowed_actions() {
        [ -n "$platform" ] || return 0
        xprop -id "$(xdotool search --onlyvisible --name "$1" | tail -n 1)" _NET_WM_ALLOWED_ACTIONS |
            sed -n 's/.*= //p' | sed 's/_NET_WM_ACTION_//g'
    }
    # on_top NAME: waits up to 3 s for the window called NAME to be sway's
    # top window and focused
    on_top() {
        i=0
        until views | tail -n 1 | NAME="$1" awk -F'\t' '$1 ~ ENVIRON["NAME"] && $2 == "true" { f = 1 } END { exit !f }'; do
            i=$((i + 1)); [ $i -gt 30 ] && return 1
            sleep 0.1
        done
    }
    # key NAME KEY...: the KEYs from a virtual keyboard, which sway adds as
    # it comes, once the window called NAME is on top with the keyboard; the
    # pauses let the game take the new keyboard before the first key, and
    # the last key before the keyboard goes. A KEY may carry a modifier:
    # alt+KEY.
    key() {
        on_top "$1" || fail "$1 is not on top with the keyboard to press $2 in"
        shift
        set -- $(for k in "$@"; do
            case $k in alt+*) echo "-M alt -k ${k#alt+} -m alt -s 150" ;; *) echo "-k $k -s 150" ;; esac
        done)
        wtype -s 300 "$@"
    }
    # sway lists its windows bottom to top
    stacked_above() {
        views | NAME="$1" LOWER="$2" awk -F'\t' '
            $1 ~ ENVIRON["LOWER"] { l = NR } $1 ~ ENVIRON["NAME"] { u = NR } END { exit !(u && l && u > l) }'
    }
    lower_name() { echo "$1"; }
    # click_owner NAME: the window called NAME focused, as a click on it
    # does (there is no pointer)
    click_owner() {
        swaymsg "[title=\"$1\"] focus" >/dev/null
        sleep 0.3
    }
    e2e_start_game() {
        if [ -n "$platform" ]; then
            e2e_start env QT_QPA_PLATFORM=xcb "$program"
            xdotool_title=$(E2E_WAIT=10 sh -c 'i=0; until xdotool search --name "$0" >/dev/null 2>&1; do i=$((i + 1)); [ $i -gt 50 ] && exit 1; sleep 0.2; done' "$title") ||
                fail "no X11 title window on $DISPLAY"
            window "$title" >/dev/null || fail "no title window"
            view "$title" | grep -q "	xwayland	" || fail "the title window is not an X11 window"
        else
            e2e_start env "$wayland_leaks" WAYLAND_DEBUG=1 "$program"
            on_wayland=yes
            wayland_title
            window "$title" >/dev/null || fail "no title window"
            view "$title" | grep -q "	xdg_shell	" || fail "the title window is not a Wayland window"
            ! xdotool search --name "$title" >/dev/null 2>&1 || fail "the game made an X11 title window too"
        fi
    }
    framed=0 # the level the chooser's frame is on, 0 before the first
    # pick_level N: the chooser's frame moved to level N with the arrow keys,
    # and Return
    pick_level() {
        keys=""
        if [ $framed = 0 ]; then keys=Right; framed=1; fi
        while [ $framed -lt "$1" ]; do keys="$keys Right"; framed=$((framed + 1)); done
        while [ $framed -gt "$1" ]; do keys="$keys Left"; framed=$((framed - 1)); done
        key "$title" $keys Return
    }
    leave_level() {
        key "$(level "$1")" Escape
        gone "$(level "$1")"
        on_top "$title" || fail "Esc did not bring back the title window"
    }
    shown() { window "$1" >/dev/null || fail "$1 is not shown"; }
    # On the X11 path clicks go through XWayland (click), keys from the
    # virtual keyboard to the window sway has focused.
    # menu KEY...: the title window's first menu (the one at menu_x)
    # clicked, then the KEYs
    menu() {
        click "$title" "${menu_x:-20}" 9
        sleep 0.5 # the menu opens
        set -- $(for k in "$@"; do echo "-k $k -s 150"; done)
        wtype -s 100 "$@"
    }
    game_minimize() { click "$(level 1)" 662 354; }
    title_minimize() { menu Down Return; }
    open_options() {
        menu Down Down Return
        window "$options" >/dev/null || fail "the options window did not open"
    }
    close_options() {
        click "$options" 109 293 # "Закрыть"
        gone "$options"
    }
    open_about() {
        menu_x=57 menu Up Return
        window "$about" >/dev/null || fail "the about box did not open"
    }
    oval() {
        sleep 0.5
        set -- $(frame "$1")
        grim "$work/screen.png" || fail "no screenshot"
        oval_at "$work/screen.png" "$1" "$2"
    }
fi

# --- KWin on Wayland: the windows read through KWin's scripting, clicks and
# keys given in the X server KWin draws in
if [ "$desktop_path" = kwin ]; then
    # views: KWin's windows, one a line: caption, active (true or false),
    # minimized (true or false), place in the stacking order (higher is
    # above), the frame and the client area (x y width height each). A
    # script loaded into KWin prints them into its log between two marks.
    # Each script has a name of its own (views are asked in subshells, which
    # count nothing for the next).
    views() {
        queries=$(date +%s%N)
        cat >"$home/views$queries.js" <<JS
print("WGBEGIN $queries");
var ws = workspace.clientList();
for (var i = 0; i < ws.length; ++i) {
    var w = ws[i], f = w.frameGeometry, b = w.bufferGeometry;
    print("WGVIEW\t" + w.caption + "\t" + (workspace.activeClient == w) + "\t" + w.minimized + "\t" +
          w.stackingOrder + "\t" + f.x + " " + f.y + " " + f.width + " " + f.height + "\t" +
          b.x + " " + b.y + " " + b.width + " " + b.height);
}
print("WGEND $queries");
JS
        kwin_script "$home/views$queries.js" "views$queries"
        i=0
        until grep -q "WGEND $queries\$" "$desktop_log"; do
            i=$((i + 1))
            if [ $i -gt 50 ]; then
                echo "KWin's script did not answer" >&2
                return 1
            fi
            sleep 0.05
        done
        kwin_unload "views$queries"
        rm -f "$home/views$queries.js" # KWin reads it as the script runs
        sed -n "/WGBEGIN $queries\$/,/WGEND $queries\$/p" "$desktop_log" | sed -n 's/.*WGVIEW\t//p'
    }
    # kwin_script FILE NAME: runs the script FILE in KWin, under NAME
    kwin_script() {
        id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.kde.kwin.Scripting.loadScript string:"$1" string:"$2" | awk '/int32/ {print $2}')
        dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    }
    # kwin_unload NAME: the script that ran under NAME forgotten
    kwin_unload() {
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.kde.kwin.Scripting.unloadScript string:"$1" >/dev/null
    }
    # view NAME: the line of the window called NAME; KWin trims the
    # spaces around a caption (" Уровень 1" is "Уровень 1" there)
    view() { views | NAME="$(echo "$1" | sed 's/^^ */^/')" awk -F'\t' '$1 ~ ENVIRON["NAME"]' | tail -n 1; }
    view_shown() { [ -n "$(view "$1")" ] && ! minimized "$1"; }
    view_frame() { view "$1" | cut -f5; }
    view_client() { view "$1" | cut -f6; }
    views_legend="caption, active, minimized, stacking, frame, client"
    allowed_actions() { :; }
    # key NAME KEY: KEY pressed in the window called NAME, once KWin has it
    # active
    is_active() { [ "$(view "$1" | cut -f2)" = true ]; }
    key() { key_when_active "$1" "$2" 2; }
    # KWin tells each window's place in its stacking order
    stacked_above() {
        views | NAME="$(echo "$1" | sed 's/^^ */^/')" LOWER="$(echo "$2" | sed 's/^^ */^/')" awk -F'\t' '
            $1 ~ ENVIRON["LOWER"] { l = $4 } $1 ~ ENVIRON["NAME"] { u = $4 } END { exit !(u != "" && l != "" && u + 0 > l + 0) }'
    }
    lower_name() { echo "$1"; }
    e2e_start_game() {
        e2e_start env "$wayland_leaks" WAYLAND_DEBUG=1 "$program"
        on_wayland=yes
        wayland_title
        window "$title" >/dev/null || fail "no title window"
        ! xdotool search --name "$title" >/dev/null 2>&1 || fail "the game made an X11 title window too"
    }
    minimized() { [ "$(view "$1" | cut -f3)" = true ]; }
    minimized_now() { minimized "$1"; }
    wait_minimized() {
        i=0
        until minimized "$1"; do
            i=$((i + 1)); [ $i -gt 25 ] && fail "$1 is not minimized"
            sleep 0.2
        done
    }
    title_minimize() { menu_keys Down minimized "$title"; }
    # restore_window NAME: the minimized window called NAME brought back as
    # a task bar does: shown and made active
    restore_window() {
        queries=$(date +%s%N)
        cat >"$home/restore$queries.js" <<JS
var ws = workspace.clientList();
for (var i = 0; i < ws.length; ++i)
    if (ws[i].caption.match(/$(echo "$1" | sed 's/^^ */^/')/)) { ws[i].minimized = false; workspace.activeClient = ws[i]; }
JS
        kwin_script "$home/restore$queries.js" "restore$queries"
        shown "$1"
        kwin_unload "restore$queries"
        rm -f "$home/restore$queries.js"
    }
    shown() {
        i=0
        until view_shown "$1"; do
            i=$((i + 1)); [ $i -gt 25 ] && fail "$1 is not shown"
            sleep 0.2
        done
    }
    open_options() { menu_keys "Down Down" view_of "$options"; }
    open_about() { menu_x=57 menu_keys Up view_of "$about"; }
    view_of() { [ -n "$(view "$1")" ]; }
    oval() {
        sleep 1
        set -- $(client_area "$1")
        DISPLAY=$host import -window root "$work/screen.png" 2>/dev/null || fail "no screenshot"
        oval_at "$work/screen.png" "$1" "$2"
    }
fi


options='^Настройки игры$'
about='^О программе$'
help='справка$'
question='^Выход из программы$'
level() { echo "^ Уровень $1\$"; }

# A promise not kept is broken (e2e_lib.sh): with E2E_KEEP_GOING=1 the run
# goes on to read the others, and fails at its end.
# Centred within 3 pixels: sway centres the client area below its title
# bar, 2 pixels from the frame's centre.
centre_within=3
# rests WHAT NAME: the window called NAME offers no maximize, no minimize
# either where the window manager takes its buttons from the window's Motif
# hints, and still moving and closing, where the window manager says
rests() {
    actions=$(allowed_actions "$2")
    if [ -z "$actions" ]; then
        echo "  $1: no allowed actions told"
        return 0
    fi
    echo "  $1: $actions"
    case $actions in *MAXIMIZE*) broken "$1 offers maximize: $actions" ;; esac
    if [ "$buttons_from_hints" = yes ]; then
        case $actions in *MINIMIZE*) broken "$1 offers minimize: $actions" ;; esac
    fi
    case $actions in *MOVE*CLOSE* | *CLOSE*MOVE*) ;; *) broken "$1 cannot be moved or closed: $actions" ;; esac
}

e2e_start_game

step "the title window: centred the first time; the buttons it is offered"
centred "the title window" "$title"
first_title=$(place "$title")
rests "the title window" "$title"
reveal_levels

step "three levels: the game window centred, then where it was; the title window back in place"
for n in 1 2 3; do
    open_level $n
    if [ $n = 1 ]; then
        centred "the game window" "$(level 1)"
        rests "the game window" "$(level 1)"
        first_game=$(place "$(level 1)")
    else
        same_place "the game window, level $n" "$first_game" "$(place "$(level $n)")"
    fi
    leave_level $n
    same_place "the title window, after level $n" "$first_title" "$(place "$title")"
done

step "«Свернуть» of the game window: $(can_minimize && echo "minimized, restored in place" ||
    echo "shown, usable and in place")"
open_level 1
if can_point; then
    game_minimize
    if can_minimize; then
        wait_minimized "$(level 1)"
        # The window stays minimized once the game has done asking.
        sleep 0.5
        minimized_now "$(level 1)" || broken "the game window came back by itself"
        restore_window "$(level 1)"
        rests "the game window, restored" "$(level 1)"
    else
        sleep 0.5
        shown "$(level 1)"
    fi
    back_in_place "the game window, after «Свернуть»" "$(level 1)" "$first_game"
else
    echo "  not here: no pointer"
fi

step "the solved notice: above the game window, centred; back on top after a click on the game window"
key "$(level 1)" Right
window "$report" >/dev/null
above "the notice" "$report" "$(level 1)"
centred "the notice" "$report"
click_owner "$(level 1)"
above "the notice, after a click on the game window" "$report" "$(level 1)"
key "$report" Return
gone "$(level 1)"
same_place "the title window, after the notice" "$first_title" "$(place "$title")"

step "a failure report: above the game window, centred"
open_level_failing 4
above "the report" "$report" "$(level 4)"
centred "the report" "$report"
key "$report" Return
gone "$(level 4)"

step "«Свернуть» of the title window: $(can_minimize && echo "minimized, restored in place" ||
    echo "shown, usable and in place")"
if can_point; then
    title_minimize
    if can_minimize; then
        sleep 0.5
        minimized_now "$title" || broken "the title window came back by itself"
        restore_window "$title"
        rests "the title window, restored" "$title"
    else
        sleep 0.5
        shown "$title"
    fi
    back_in_place "the title window, after «Свернуть»" "$title" "$first_title"
else
    echo "  not here: no pointer"
fi

step "the options window: above the title window; back on top after a click on it"
if can_point; then
    open_options
    above "the options window" "$options" "$title"
    click_owner "$title"
    above "the options window, after a click on the title window" "$options" "$title"
    close_options
    same_place "the title window, after the options" "$first_title" "$(place "$title")"
else
    echo "  not here: no pointer"
fi

step "the help: centred"
key "$title" F1
window "$help" >/dev/null
centred "the help" "$help"
key "$help" Escape
gone "$help"

step "the about box: an oval"
if can_point; then
    open_about
    oval "$about"
    key "$about" Escape
    gone "$about"
    same_place "the title window, after the about box" "$first_title" "$(place "$title")"
else
    echo "  not here: no pointer"
fi

desktop_checks

step "the exit question: centred; Cancel keeps the game"
key "$title" Escape
window "$question" >/dev/null
centred "the exit question" "$question"
key "$question" Escape
gone "$question"
kill -0 "$game" 2>/dev/null || fail "the game ended"
shown "$title"

step "leaving through the question"
key "$title" Escape
window "$question" >/dev/null
key "$question" Return
e2e_finish || fail "the game ended with status $?"
if [ $on_wayland = yes ]; then
    step "every window hid only once the compositor had answered its last frame"
    set -- $(early_hides "$work/game.log")
    [ "$1" -eq 0 ] || fail "$1 of $2 surfaces destroyed before their last frame was answered"
    echo "  $2 surfaces destroyed, each once its last frame was answered"
fi
passed
