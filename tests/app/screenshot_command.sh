#!/bin/sh
# deckhands --screenshot writes a PNG of the requested size; skipped (77) where this
# machine has no offscreen OpenGL ES.
set -u
app="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if ! "$app" --screenshot "$dir/shot.png" --frames 10 --size 90x160 --data-dir "$dir/data" --seed 3 \
        2>"$dir/err"; then
    cat "$dir/err" >&2
    grep -q "offscreen rendering unavailable" "$dir/err" && exit 77
    exit 1
fi
# The PNG signature, then the size in the header's first chunk.
[ "$(od -An -tx1 -N8 "$dir/shot.png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; exit 1; }
[ "$(od -An -tu1 -j16 -N8 "$dir/shot.png" | tr -s ' ')" = " 0 0 0 90 0 0 0 160" ] || { echo "wrong size"; exit 1; }
