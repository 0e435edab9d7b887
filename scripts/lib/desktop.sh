# What the scripts that drive the window share: a display of their own, a
# private message bus, waiting for a window, and the window's controls by
# name.  Sourced by bash scripts, after `set -euo pipefail`.
# shellcheck shell=bash

vektoria_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Runs the calling script again on a private Xvfb display, unless it
# already runs on one; call as: own_display "$0" "$@"
own_display() {
    [[ -n "${VEKTORIA_OWN_DISPLAY:-}" ]] && return 0
    VEKTORIA_OWN_DISPLAY=1 exec "$vektoria_root/scripts/with-xvfb" "$@"
}

# A message bus of the script's own, as a desktop gives its programs; it
# ends with the display.
private_bus() {
    eval "$(dbus-launch --sh-syntax --exit-with-x11)"
}

# Starts openbox and waits until it manages the display: a window mapped
# while it starts up may stay unseen.  Its process id is left in wm_pid.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    # shellcheck disable=SC2034  # for the caller
    wm_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "the window manager did not start" >&2
    return 1
}

# Waits until a visible window whose name matches $1 appears, at most $2
# seconds (30 by default), and prints its id.  With $3, the process that
# should show it: its end stops the wait at once.
wait_for_window() {
    local pattern=$1 seconds=${2:-30} pid=${3:-} id="" i
    for ((i = 0; i < seconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended before a window '$pattern' appeared" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window '$pattern' after $seconds s" >&2
    return 1
}

# Gives window $1 the keyboard, through the window manager where one runs.
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.5
}

# Presses keys as xdotool names them, with time for the window to answer.
keys() {
    xdotool key --clearmodifiers --delay 80 "$@"
    sleep 0.4
}

# The centres of the window's controls, in the window's own pixels at
# scale 1.
declare -A vektoria_control=(
    [x1-equation1]="50 62"
    [x1-equation2]="50 87"
    [x1-equation3]="50 112"
    [Speichern]="56 248"
    [Demo]="136 232"
    [Löse]="540 140"
)

# Clicks control $2 of window $1 with mouse button $3 (1 by default);
# QT_SCALE_FACTOR scales the window and so the place.
click_control() {
    local window=$1 name=$2 button=${3:-1} scale=${QT_SCALE_FACTOR:-1} x y
    [[ -n "${vektoria_control[$name]:-}" ]] || { echo "no control '$name'" >&2; return 1; }
    read -r x y <<<"${vektoria_control[$name]}"
    # The scale may be a fraction (1.5): bash counts in integers only.
    read -r x y < <(awk -v x="$x" -v y="$y" -v s="$scale" \
        'BEGIN { printf "%d %d\n", x * s + 0.5, y * s + 0.5 }')
    xdotool mousemove --window "$window" "$x" "$y" click "$button"
    sleep 0.4
}
