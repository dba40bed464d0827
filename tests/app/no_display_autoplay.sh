#!/bin/sh
# Without a display and without --data-dir the autoplay plays in a fresh temporary data
# folder, named on its first line, and leaves the player's own data folder alone.
set -u
app="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$home" \
    "$app" --levels 1 >"$home.out" 2>"$home.err"
status=$?
first=$(head -n 1 "$home.err")
folder=$(printf '%s\n' "$first" | sed -n 's/.*fresh data folder \(.*\)$/\1/p')
rm -f "$home.out"
[ "$status" -eq 0 ] || { cat "$home.err"; rm -f "$home.err"; echo "exit $status"; exit 1; }
rm -f "$home.err"
[ -n "$folder" ] || { echo "first line names no fresh folder: $first"; exit 1; }
[ -f "$folder/prefs.json" ] || { echo "nothing saved in $folder"; exit 1; }
rm -rf "$folder"
[ -z "$(ls -A "$home")" ] || { echo "the player's data folder was written"; exit 1; }
exit 0
