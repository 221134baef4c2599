#!/bin/bash
# The real program under Xvfb in a memory cgroup limited to 3 GiB, as desktop sessions, sandboxes
# and containers run programs, on a machine with far more memory: a JPEG of a few kilobytes whose
# frame says 30000 x 30000 (3.6 GB decoded, more to compress) fails as too large to read against
# the whole limit the session leaves, before anything decodes it, and the program lives on: a photo
# pasted after it is compressed, and the cgroup never came near its limit. Where no memory cgroup
# can be made here the test says why and is skipped (exit 77).
# Usage: memory_limited_session_test.sh <application binary> <source folder>
set -u
app=$1
source_dir=$2
limit=$((3 << 30))

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg
if ! session_memory_cgroup "$limit"; then
    echo "SKIPPED: no memory cgroup for the program: $cgroup_why"
    exit 77
fi
echo "the program runs in $session_cgroup, limited to $limit bytes"
session_start

inputs="$work/inputs"
mkdir -p "$inputs"
/usr/bin/python3 "$source_dir/bench/tests/make_pictures.py" "$inputs" "frame 30000.jpg=jpeg-frame:30000:30000" ||
    fail "the JPEG was not made"
ffmpeg -v error -f lavfi -i "testsrc2=size=1600x1200" -frames:v 1 -q:v 3 "$inputs/photo.jpg" || fail "ffmpeg"

session_start_app 120
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"

session_clipboard_files "$inputs/frame 30000.jpg"
session_view_drawn
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
refused() {
    session_app_ended && fail "the program ended (the kernel's log says why: dmesg | grep -i 'out of memory')"
    session_end_lines "$inputs/frame 30000.jpg" <"$log_file" | grep -q .
}
session_wait 120 refused || fail "nothing was logged of the JPEG within two minutes"
line=$(session_end_lines "$inputs/frame 30000.jpg" <"$log_file")
echo "$line"
grep -q "too large to read" <<<"$line" || fail "the JPEG did not fail as too large to read"
# The whole limit the JPEG met is the session's, not the machine's.
whole=$(sed -n 's/.*more than the whole limit of \([0-9]*\) MiB.*/\1/p' <<<"$line")
[ -n "$whole" ] && [ "$whole" -lt $((limit >> 20)) ] || fail "the whole limit ($whole MiB) is not below the session's limit"

session_clipboard_files "$inputs/photo.jpg"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
compressed() {
    session_app_ended && fail "the program ended"
    compgen -G "$output/photo.*" >/dev/null
}
session_wait 120 compressed || fail "the photo pasted after the JPEG was not compressed"
[ -z "$(ls "$output/frame 30000".* 2>/dev/null)" ] || fail "the JPEG was written"
peak=$(session_cgroup_peak_bytes)
echo "the cgroup held at most $((peak >> 20)) MiB"
[ "$peak" -lt $((limit / 2)) ] || fail "the cgroup held $peak bytes"
session_quit_app 120
echo "PASS"
