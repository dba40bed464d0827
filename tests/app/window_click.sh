#!/bin/sh
# Plays the desktop app under the X server of $DISPLAY: waits for its window, clicks at
# (X, Y) window pixels from the top-left a few times over some seconds, then closes it
# the way a window manager would and leaves the state dump in DATA_DIR/state.json.
# usage: window_click.sh APP DATA_DIR X Y
set -u
app="$1" data="$2" x="$3" y="$4"
# The X client and the GL driver keep allocations to the end; the engine's own code is
# leak-checked by the unit tests.
ASAN_OPTIONS=detect_leaks=0 "$app" --data-dir "$data" --dump-state "$data/state.json" --size 540x960 \
    --seed 1 2>"$data/app.log" &
pid=$!
win=""
for _ in $(seq 1 150); do
    win=$(xdotool search --name '^Deckhands$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.2
done
if [ -z "$win" ]; then
    kill "$pid" 2>/dev/null
    echo "the window never showed" >&2
    cat "$data/app.log" >&2
    exit 1
fi
# The boat slides in first; a click before the board opens finds no button, so a few
# clicks a second apart cover a slow machine.
sleep 2
for _ in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" "$x" "$y" click 1
    sleep 1
done
kill -TERM "$pid"
wait "$pid"
