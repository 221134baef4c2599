#!/bin/bash
# What the main window costs the application while a row waits for its picture reader, under Xvfb
# (Qt Quick on the display's software OpenGL): a drawing of 20,000 stroked paths on 4000 x 3000
# (bench/tests/make_pictures.py, about 20 MB, which its reader draws for seconds) is pasted into the
# main window with JPEG as the toolbar's format, in a fresh run of the application each time. While
# the row's reader runs the application only waits and shows the waiting row: its own processor
# time then (its process's threads, not its children's) is what showing it costs. It is taken from
# half a second after the reader started to the last look, every quarter of a second, that found
# the reader still running; the engine's work on the decoded picture comes after.
# Each run prints:
#   rest      the application's processor time a second at rest before the paste (3 s)
#   wait      how long it was watched while the row waited
#   app       its processor time in that wait, and per second (the figure to keep below 0.1), with
#             the part of its window's thread, of Qt Quick's render thread and of the display
#             driver's threads (llvmpipe)
#   frames    the frames the window drew in that wait, and per second (with FRAMES=1 only: Qt
#             Quick's timing lines, which cost a little processor time of their own)
#   ended     the processor time of the application and its readers over 10 s once the row has
#             ended and nothing works (from 3 s after its output was written): a program at rest
#             wakes for nothing, so it is none
# then the median of the runs' processor time a second. Then one more run with the window probe
# pinging the window every 20 ms (answering it costs the application processor time of its own, so
# the runs above go without it) prints
#   held      the longest the window's thread was held in the wait (window-ping with --thread:
#             the time its threads waited for a processor taken out)
#
# Usage: window-rest.sh <application binary> [RUNS]   (3 runs unless given, and the probe's run)
# With MAX_PER_SECOND=<x> (e.g. 0.1) the run fails when the median passes it, with MAX_ENDED_S=<x>
# (e.g. 0) when a run's `ended` passes it. With SHOT=<file> a
# screenshot of the screen with the waiting row is saved (a PNG) in the first run. The window probe
# is the build's bench/window-ping beside the application's folder, or PING. The load the runs were
# taken at is printed before and after them (/proc/loadavg).
set -u
app=$1
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
ping=${PING:-$(dirname "$app")/../bench/window-ping}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$here/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg
[ -x "$ping" ] || fail "no window probe at $ping (build the target window-ping, or set PING)"
python=/usr/bin/python3
[ -x "$python" ] || fail "Debian's python3 is not installed"
"$python" "$here/tests/make_pictures.py" "$work" drawing.svg=paths:20000 || fail "the drawing was not made"

session_start
conf="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
hz=$(getconf CLK_TCK)

# ticks: the processor time, in clock ticks, of the application's threads (not its children) as
# "all window render driver": all of them, its window's thread (the process's first), Qt Quick's
# render thread and the display driver's rasterising threads.
ticks() {
    local task name own all=0 window=0 render=0 driver=0
    for task in /proc/"$app_pid"/task/*; do
        own=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$task/stat" 2>/dev/null) || continue
        [ -n "$own" ] || continue
        name=$(cat "$task/comm" 2>/dev/null)
        all=$((all + own))
        if [ "${task##*/}" = "$app_pid" ]; then
            window=$own
        elif [ "$name" = QSGRenderThread ]; then
            render=$((render + own))
        elif [[ $name == llvmpipe-* ]]; then
            driver=$((driver + own))
        fi
    done
    echo "$all $window $render $driver"
}
frames() { grep -c 'frame rendered\|Frame rendered' "$work/app.out"; }
reader_running() { [ "$(session_readers)" -gt 0 ]; }

echo "load before: $(cat /proc/loadavg)"
rates=()
ended_most=0
for run in $(seq 1 $((runs + 1))); do
    probed=""
    [ "$run" -gt "$runs" ] && probed=1
    printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=2\n' >"$conf"
    rm -rf "${output:?}"/* 2>/dev/null
    if [ -n "${FRAMES:-}" ]; then
        session_start_app 120 QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"
    else
        session_start_app 120
    fi
    # A first row, so that what the first row of a run costs (its effects built) is paid before.
    session_first_row
    session_wait_at_rest 2 120 || fail "the application did not settle after its start"
    read -r rest_before _ < <(ticks)
    sleep 3
    read -r rest_after _ < <(ticks)
    session_clipboard_files "$work/drawing.svg"
    if [ -n "$probed" ]; then
        session_ping_start
    fi
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 reader_running || fail "no reader started for the drawing"
    sleep 0.5
    first=$(date +%s%3N)
    read -r all0 window0 render0 driver0 < <(ticks)
    frames0=$(frames)
    last=$first all1=$all0 window1=$window0 render1=$render0 driver1=$driver0 frames1=$frames0
    shot_taken=""
    while :; do
        sleep 0.25
        now=$(date +%s%3N)
        read -r all window_ticks render driver < <(ticks)
        seen_frames=$(frames)
        reader_running || break
        last=$now all1=$all window1=$window_ticks render1=$render driver1=$driver frames1=$seen_frames
        if [ -n "${SHOT:-}" ] && [ "$run" -eq 1 ] && [ -z "$shot_taken" ] && [ $((now - first)) -ge 1000 ]; then
            ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$SHOT" || fail "screenshot"
            shot_taken=1
        fi
    done
    held=""
    if [ -n "$probed" ]; then
        kill -TERM "$ping_pid"
        wait "$ping_pid"
        held=$(sed -n 's/^held \([0-9]*\) ms.*/\1/p' "$work/ping.out")
        [ -n "$held" ] || fail "the window probe gave no figure: $(cat "$work/ping.out")"
    fi
    [ $((last - first)) -ge 2000 ] || fail "the reader ran less than 2.5 s: no wait to measure"
    session_wait 300 compgen -G "$output/drawing.*" >/dev/null || fail "the drawing was not compressed"
    ended=""
    if [ -z "$probed" ]; then
        sleep 3
        ended_before=$(session_cpu_ticks)
        sleep 10
        ended=$(($(session_cpu_ticks) - ended_before))
        [ "$ended" -gt "$ended_most" ] && ended_most=$ended
    fi
    rate=$(awk -v t=$((all1 - all0)) -v ms=$((last - first)) -v hz="$hz" 'BEGIN { printf "%.3f", t / hz / (ms / 1000) }')
    [ -n "$probed" ] || rates+=("$rate")
    awk -v r="$run" -v rest=$((rest_after - rest_before)) -v ms=$((last - first)) -v t=$((all1 - all0)) \
        -v g=$((window1 - window0)) -v rt=$((render1 - render0)) -v d=$((driver1 - driver0)) -v hz="$hz" \
        -v rate="$rate" -v f=$((frames1 - frames0)) -v frames="${FRAMES:-}" -v held="$held" -v ended="$ended" 'BEGIN {
        s = ms / 1000
        printf "%s  rest %.3f  wait %5.2f s  app %5.2f s = %s a second (window thread %.2f s, render thread %.2f s, driver %.2f s)",
               held == "" ? "run " r : "probed", rest / hz / 3, s, t / hz, rate, g / hz, rt / hz, d / hz
        if (frames != "") printf "  frames %d = %.1f a second", f, f / s
        if (held != "") printf "  held %s ms", held
        if (ended != "") printf "  ended %.2f s in 10 s", ended / hz
        printf "\n" }'
    session_quit_app 600
done
echo "load after: $(cat /proc/loadavg)"
median=$(printf '%s\n' "${rates[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median: $median s of processor time a second while the row waits"
echo "ended: at most $(awk -v t="$ended_most" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }') s of processor time in 10 s once the row had ended"
if [ -n "${MAX_ENDED_S:-}" ]; then
    awk -v t="$ended_most" -v hz="$hz" -v x="$MAX_ENDED_S" 'BEGIN { exit !(t / hz <= x) }' ||
        fail "the application and its readers used processor time at rest once the row had ended"
fi
if [ -n "${MAX_PER_SECOND:-}" ]; then
    awk -v m="$median" -v x="$MAX_PER_SECOND" 'BEGIN { exit !(m <= x) }' ||
        fail "the window of a waiting row cost more than $MAX_PER_SECOND s a second"
fi
