#!/bin/bash
# The end-to-end sessions' own set-up (session.sh), without a display:
# - A job the test starts in the background and stops before it has become its command (still
#   expanding `$(...)` in its arguments, as on a busy machine) leaves the session as it was: its
#   folder and files stay.
# - The session's clipboard servers among other displays': stand-ins for xclip (a sleeping process
#   named xclip, with a DISPLAY of its own) are started in the order each row gives, so that the
#   session's server has the lowest, a middle or the highest process number among them, or is
#   alone, or missing. In each row session_clipboard_servers lists exactly the session's server and
#   succeeds, and session_clipboard_owner names it. The other displays' names are the session's
#   with a character changed or added, which a pattern or a prefix would take for it. Other
#   sessions' real servers, where the machine runs any, are passed over as well.
# Usage: session_test.sh
set -u

source "$(dirname "$0")/session.sh"
session_require pgrep sleep

# A stopped job that was still a copy of this shell.
touch "$work/kept"
slow_words() { sleep 5; echo word; }
/bin/true "$(slow_words)" &
job=$!
sleep 0.5
kill -TERM "$job"
wait "$job"
[ -f "$work/kept" ] || fail "a job stopped before it became its command ended the session"
echo "ok: a job stopped before it became its command leaves the session as it was"

mkdir -p "$work/bin"
ln -s "$(command -v sleep)" "$work/bin/xclip"
export DISPLAY=":7.0-$$"
others=(":7x0-$$" ":7.0-${$}0" ":7.0-$$.1")

# stand_in NAME DISPLAY: a server on DISPLAY, its process number in `pids[NAME]` once it runs as xclip.
declare -A pids=()
runs_as_xclip() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = xclip ]; }
stand_in() {
    DISPLAY=$2 "$work/bin/xclip" 600 &
    pids[$1]=$!
    session_wait 10 runs_as_xclip "${pids[$1]}" || fail "the stand-in for $1 did not start"
}
stop_stand_ins() {
    local name
    for name in "${!pids[@]}"; do kill "${pids[$name]}" 2>/dev/null && wait "${pids[$name]}" 2>/dev/null; done
    pids=()
}
trap 'stop_stand_ins; session_cleanup' EXIT

# Each row: its name, then the servers in the order they start ("session" or an index of `others`).
rows=(
    "session first:session 0 1 2"
    "session in the middle:0 session 1 2"
    "session last:0 1 2 session"
    "session alone:session"
    "no server of the session:0 1 2"
)
for row in "${rows[@]}"; do
    name=${row%%:*}
    for server in ${row#*:}; do
        if [ "$server" = session ]; then stand_in session "$DISPLAY"; else stand_in "other $server" "${others[$server]}"; fi
    done
    expected=${pids[session]:-}
    found=$(session_clipboard_servers) || fail "$name: the listing failed"
    [ "$found" = "$expected" ] || fail "$name: listed '$(echo $found)', expected '$expected' (servers: $(pgrep -x xclip | tr '\n' ' '))"
    if [ -n "$expected" ]; then
        owner=$(session_clipboard_owner) || fail "$name: no owner of the clipboard was found"
        [ "$owner" = "$expected" ] || fail "$name: the owner found is '$owner', expected '$expected'"
    fi
    stop_stand_ins
done
echo "PASS: the session's clipboard server is found alone, first, in the middle and last, and none when it has none"
