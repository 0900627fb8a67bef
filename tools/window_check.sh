#!/bin/bash
# Opens the game in a real X window under Xvfb, toggles full screen and back with F11 and takes a
# screenshot of the whole screen at each step (start, full screen, back), with or without a window manager.
#   tools/window_check.sh <out-prefix> [WIDTHxHEIGHT] [wm]
# Needs xvfb, imagemagick (import), xdotool and, for "wm", openbox; the release build of the game.
set -eu
out=${1:?out prefix}
screen=${2:-1600x900}
wm=${3:-}
here=$(cd "$(dirname "$0")/.." && pwd)
export out wm here
xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    unset SDL_VIDEODRIVER
    export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
    if [ "$wm" = wm ]; then openbox >/dev/null 2>&1 & sleep 1; fi
    "$here/build/release/plofrand" >/dev/null 2>&1 &
    game=$!
    shot() {
        import -window root "${out}_$1.png"
        echo "$1: $(xwininfo -root -tree | grep -m1 Plofrand | sed "s/^ *//")"
    }
    sleep 6; shot start
    xdotool key F11; sleep 3; shot fullscreen
    xdotool key F11; sleep 3; shot back
    kill $game; wait $game 2>/dev/null || true
'
