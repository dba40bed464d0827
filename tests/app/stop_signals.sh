#!/bin/sh
# Ctrl-C and SIGTERM end the headless runs as closing the window ends the game: the
# frame in hand finishes, the preferences are saved, the autoplay prints its summary,
# and the exit status is 128 plus the signal.
set -u
app="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for signal in INT TERM; do
    # The last run's lines would pass for this one's until the new process opens them.
    rm -rf "$dir/data" "$dir/out" "$dir/err"
    "$app" --autoplay --levels 100000 --data-dir "$dir/data" --seed 5 >"$dir/out" 2>"$dir/err" &
    pid=$!
    # Until the first level is cleared: the game is well under way.
    tries=0
    until grep -q "complete in" "$dir/out" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 600 ] && { kill -KILL "$pid"; echo "no level cleared"; exit 1; }
        sleep 0.1
    done
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    case "$signal" in INT) want=130 ;; TERM) want=143 ;; esac
    [ "$status" -eq "$want" ] || { cat "$dir/err"; echo "SIG$signal: exit $status, not $want"; exit 1; }
    grep -q "^autoplay: " "$dir/out" || { echo "SIG$signal: no summary"; exit 1; }
    grep -q '"Level"' "$dir/data/prefs.json" || { echo "SIG$signal: progress not saved"; exit 1; }
done
exit 0
