#!/bin/sh
# The web build's program plays the autoplay under node and must print exactly the
# native build's lines for the same seed, wall times aside: the simulation gives the
# same results on every platform.
# Usage: autoplay-matches-native.sh NATIVE_PROGRAM WEB_SCRIPT
set -eu
native="$1"
web="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Wall times differ from run to run and machine to machine; nothing else may.
without_wall_times() {
    sed -E -e 's/wall [0-9.]+ s/wall -/' \
        -e 's/in [0-9.]+ s of wall time, [0-9]+ game seconds per wall second/in - of wall time/' "$1"
}

"$native" --autoplay --levels 10 --seed 1 --data-dir "$work/native" >"$work/native.txt" 2>"$work/native.err"
# The script finds its packed files in the working folder; it would fetch its wasm with
# node's fetch, which cannot read files.
(cd "$(dirname "$web")" && node --no-experimental-fetch "$(basename "$web")" --autoplay --levels 10 --seed 1) \
    >"$work/web.txt" 2>"$work/web.err"

without_wall_times "$work/native.txt" >"$work/native.cmp"
without_wall_times "$work/web.txt" >"$work/web.cmp"
if ! diff -u "$work/native.cmp" "$work/web.cmp"; then
    echo "autoplay-matches-native: the web build's autoplay differs from the native one" >&2
    cat "$work/web.err" >&2
    exit 1
fi
if ! grep -q "autoplay: 10 of 10 levels complete" "$work/web.txt"; then
    echo "autoplay-matches-native: the autoplay did not complete its levels" >&2
    cat "$work/web.txt" "$work/web.err" >&2
    exit 1
fi
echo "autoplay-matches-native: $(wc -l <"$work/web.txt") lines alike"
