#!/usr/bin/env bash
# Starts the program under Xvfb, clicks "Demo" and "Löse >", and saves a
# screenshot of the window.  Usage: scripts/screenshot.sh [BINARY] [OUTPUT.png]
# QT_SCALE_FACTOR in the environment scales the window (e.g. 2).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/desktop.sh
source "$here/scripts/lib/desktop.sh"
binary=${1:-$here/build/app/vektoria}
output=${2:-$here/docs/pictures/vektoria.png}
# Always on a display of its own, so the window is alone and unobscured.
own_display "$0" "$@"
app=""
trap 'kill $app 2>/dev/null || true' EXIT
"$binary" &
app=$!
window=$(wait_for_window '^Vektoria$' 30 "$app")
sleep 0.5
echo "window title: $(xprop -id "$window" _NET_WM_NAME)"
echo "window class: $(xprop -id "$window" WM_CLASS)"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
click_control "$window" Demo
click_control "$window" Löse
import -window "$window" "$output"
echo "saved $output"
