#!/bin/bash
# Memory and time of a big batch in the running application: COUNT camera-sized photos
# (3000 x 2000, 6 MP, with sensor-like noise) are put on the clipboard as a URI list, pasted into
# the main window under Xvfb, and compressed with the default toolbar (same format, Auto). The
# run ends when every output is in the output folder; it prints the total time, the time per file,
# the processor time the application and its picture readers spent on the batch (user and system,
# which a busy machine changes far less than the time), the application's peak resident memory
# (VmHWM of /proc/<pid>/status) and the peak of the application and its readers together (their
# proportional set sizes, each shared page counted once; sampled every tenth of a second).
#
# Usage: paste-memory.sh <application binary> [COUNT]   (COUNT defaults to 200)
# With MAX_RSS_MIB=<n> set, the run fails when the application's peak passes n MiB. With
# PROGRESSIVE=1 the photos are made progressive (jpegtran -progressive) before they are copied;
# with FORMAT=png they are PNGs; SIZE=<width>x<height> gives another size.
set -u
app=$1
count=${2:-200}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg
[ "${PROGRESSIVE:-}" = 1 ] && session_require jpegtran

# The inputs: a few distinct photos made by an independent tool, each copied under many names
# with a different tail after the picture data (ignored by decoders), so no two files are alike.
inputs="$work/inputs"
mkdir -p "$inputs"
distinct=4
format=${FORMAT:-jpg}
ffmpeg -v error -f lavfi -i "testsrc2=size=${SIZE:-3000x2000}:rate=1" -vf "noise=alls=14:allf=t" \
    -frames:v "$distinct" -q:v 3 "$work/source_%d.$format" || fail "ffmpeg"
if [ "${PROGRESSIVE:-}" = 1 ]; then
    for i in $(seq 1 "$distinct"); do
        jpegtran -progressive -outfile "$work/progressive.jpg" "$work/source_$i.jpg" || fail "jpegtran"
        mv "$work/progressive.jpg" "$work/source_$i.jpg"
    done
fi
for i in $(seq 1 "$count"); do
    source="$work/source_$(( (i - 1) % distinct + 1 )).$format"
    name=$(printf 'photo %04d.%s' "$i" "$format")
    { cat "$source"; printf 'copy %d' "$i"; } >"$inputs/$name"
done

session_start
session_start_app 60
session_clipboard_files "$inputs"/*

peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status"; }
cpu_s() { awk -v t="$(session_cpu_ticks)" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }'; }
# The processor time of the pictures' processes that have ended, in seconds.
readers_cpu_s() {
    local pid ticks=0
    for pid in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
        ticks=$((ticks + $(awk '{ sub(/^.*\) /, ""); print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
    done
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }'
}
# The memory of the application and its readers together (each shared page once), kept at its peak.
peak_total=0
sample() {
    local total
    total=$(session_pss_kib)
    [ "$total" -gt "$peak_total" ] && peak_total=$total
    return 0
}
idle_kib=$(peak_kib)
cpu_start=$(cpu_s)
readers_cpu_start=$(readers_cpu_s)

xdotool windowfocus --sync "$window" || fail "could not focus the main window"
start=$(date +%s.%N)
xdotool key --clearmodifiers ctrl+v

# Outputs are renamed into place when complete; temporary files start with a dot. Each wait ends
# at the next output; ten minutes without one end the run.
done_count=0
new_output() {
    session_app_ended && { tail -n 20 "$work/app.out" >&2; fail "the application ended during the run"; }
    sample
    now_count=$(find "$output" -maxdepth 1 -type f ! -name '.*' | wc -l)
    [ "$now_count" -ne "$done_count" ]
}
while [ "$done_count" -lt "$count" ]; do
    session_wait 600 new_output || fail "no output for ten minutes; $done_count of $count written"
    done_count=$now_count
done
finish=$(date +%s.%N)
peak=$(peak_kib)
cpu_end=$(cpu_s)
readers_cpu_end=$(readers_cpu_s)

input_mib=$(du -sm "$inputs" | cut -f1)
output_mib=$(du -sm "$output" | cut -f1)
awk -v n="$count" -v s="$start" -v f="$finish" -v peak="$peak" -v idle="$idle_kib" -v in_mib="$input_mib" \
    -v out_mib="$output_mib" -v total="$peak_total" -v cpu="$(awk -v a="$cpu_end" -v b="$cpu_start" 'BEGIN { print a - b }')" \
    -v readers="$(awk -v a="$readers_cpu_end" -v b="$readers_cpu_start" 'BEGIN { print a - b }')" 'BEGIN {
        t = f - s
        printf "files %d (%d MiB in, %d MiB out)\n", n, in_mib, out_mib
        printf "total time %.1f s, %.0f ms per file\n", t, 1000 * t / n
        printf "processor time %.1f s, %.0f ms per file (the readers %.1f s)\n", cpu, 1000 * cpu / n, readers
        printf "peak resident memory %.0f MiB (before pasting %.0f MiB), with the readers %.0f MiB\n", peak / 1024, idle / 1024, total / 1024
    }'
session_quit_app 60

if [ -n "${MAX_RSS_MIB:-}" ] && [ "$peak" -gt $((MAX_RSS_MIB * 1024)) ]; then
    fail "peak resident memory $((peak / 1024)) MiB is above $MAX_RSS_MIB MiB"
fi
