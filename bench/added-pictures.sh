#!/bin/bash
# What added pictures cost the running application and its picture readers: each case below is made
# here (bench/tests/make_pictures.py), pasted into the main window under Xvfb in a fresh run of the
# application (default settings: same format, the Soft preset; PNG for SVG documents and JPEG for
# the other inputs no format is written in, which would otherwise be refused before reading), and
# followed until the application has run no reader and used no processor time for IDLE seconds
# (default 3). Each case prints:
#   cpu       the processor time of the application and its readers from the paste to its rest
#   readers   the part of it the pictures' processes took
#   reads     how many picture readers the files were given (a reader read again alone counts twice)
#   app peak  the application's own peak resident memory during it (VmHWM, reset before the paste)
#   with readers  the peak of the application and its readers together (proportional set sizes,
#                 each shared page once; sampled every half second)
#   large at once the most readers holding more than 256 MiB at the same time
#   window    the longest the window's thread took to answer the window manager's ping (window-ping,
#             every 20 ms from when the application has settled after its start and a first row)
#   and for each file whether it was compressed, refused as too large to read, or failed otherwise
#   (from the application's log).
#
# Real pictures, which must be compressed:
#   heic-48mp        an 8000 x 6000 HEIC photo (Soft: lossless HEIC)
#   jpeg-45mp-webp   an 8200 x 5500 JPEG photo, to WebP (the toolbar's format)
#   jpeg-192mp       a 16000 x 12000 baseline JPEG panorama
#   png-250mp        an 18000 x 14000 PNG panorama
#   tiff-200mp       a 16330 x 12250 TIFF
#   png16-100mp      a 10000 x 10000 PNG of 16 bits a channel
#   map-2000, map-3000  SVG maps of 2000 and 3000 text labels
#   drawing-6000, drawing-20000, drawing-40000  SVG drawings of 6000, 20000 and 40000 stroked closed
#                    paths on 4000 x 3000 (6, 20 and 40 MB), to PNG
#   drawing-40000-svgz  the last compressed (svgz)
#   town-map-3000, town-map-8000, town-map-16000  an SVG town map of 6.8 MB with costly fills
#                    (gradients, clip paths, groups at an opacity, a drop shadow, dashed roads,
#                    symbols, 5000 labels; bench/tests/make_drawings.py) exported at 3000 x 2100,
#                    8000 x 5600 and 16000 x 11200, to PNG
#   illustration-3000, illustration-8000, illustration-16000  an SVG illustration of 1.4 MB of
#                    layered gradient shapes at opacities, clip paths, blur filters, at the same sizes
#   poster-3000, poster-8000  an SVG poster of 3.3 MB as a layout program exports it: a style sheet
#                    of 170 classes painting 3000 shapes and text, gradients and clip paths it refers
#                    to, three embedded JPEG photos, at 3000 x 2100 and 8000 x 5600, to PNG
#   page-3000, page-8000  an SVG page of 2.6 MB in an editor's own format: ids, style attributes and
#                    the editor's settings on everything, RDF metadata, a layer not displayed, linked
#                    gradients (some unused), an embedded PNG screenshot and a pattern of an embedded
#                    JPEG, at the same sizes
#   svg-19000        a 139-byte SVG of one rectangle on 19000 x 19000, named .jpg
#   svg-comment-400mb  an SVG of one rectangle on 4000 x 3000 whose root element comes after a comment
#                    of 400 MB, and a 6000 x 4000 photo (JPEG) pasted after it, to JPEG
#   photo            an ordinary 6000 x 4000 photo (JPEG)
# Small or crafted files that declare another picture than they hold (read, or too large to read):
#   ico-19000        an ICO whose entry says 16 x 16, holding a 19000 x 19000 PNG, named .jpg
#   icns-19000       the same PNG in an ICNS, which declares no size
#   mng-16000        an MNG of 16000 x 16000
#   heic-ispe        an 8000 x 6000 HEIC whose image size box says 64 x 64
#   svg-as-jpg       a 139-byte SVG of 22000 x 22000 named photo.jpg
#   svg-as-jpg-x4    four copies of it pasted at once
#   svg-circles      200 half-transparent circles on a 22000 x 22000 canvas (15 KB), named .jpg; its
#                    readers may take at most 5 times what those of its plain twin (svg-as-jpg) take
#                    and 3 s (checked when both cases run)
#   svg-many-circles 3000 such circles on 6000 x 6000 (215 KB): more drawing than its allowance of 31 s,
#                    stopped by its processor time and not read again; its reader may run no more
#                    than that allowance and a second (checked)
#   gif-screen       a GIF whose screen is 16000 x 16000, named .jpg
#   webp-lossless    a lossless WebP of 16383 x 16383 (32 bytes)
#   bmp-rle8         an RLE8 BMP of 16000 x 16000 named .jpg
#   tiff-jpeg-scans  a TIFF of one 8192 x 8192 strip of progressive JPEG data whose last scan comes
#                    300 more times, named .jpg
#   jpeg-frame-30000 a JPEG of a few kilobytes whose frame header says 30000 x 30000
# Pictures pasted as data (image/jpeg on the clipboard), with JPEG as the toolbar's format:
#   data-hidden-scans  a JPEG whose hidden scans would read its 8192 x 8192 frame thousands of times
#   data-normal        the same frame with its own scans only; the hidden scans may cost at most 5
#                      times its processor time and 3 s (checked when both cases run)
#
# Usage: added-pictures.sh <application binary> [CASE...]   (all cases when none is named)
# The window probe is the build's bench/window-ping beside the application's folder, or PING.
# With MAX_CPU_S=<s>, MAX_RSS_MIB=<n> (the application with its readers) or MAX_WINDOW_MS=<ms> set,
# the run fails when a case passes it. With CGROUP_MIB=<n> the application runs in a memory cgroup
# of its own limited to n MiB (made below this shell's, as root or where one is delegated), and each
# case also prints the cgroup's peak. With LIMITS=1 each file's lines of the whole limit (when it
# was let through, when its reader started, at its work) and of its end are printed.
#
# The readers' processor time measured idle, which sizes their allowances (PictureCost.h), is in
# the table at the end of this file.
set -u
app=$1
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(heic-48mp jpeg-45mp-webp jpeg-192mp png-250mp tiff-200mp png16-100mp map-2000 map-3000
    drawing-6000 drawing-20000 drawing-40000 drawing-40000-svgz town-map-3000 town-map-8000 town-map-16000
    illustration-3000 illustration-8000 illustration-16000 poster-3000 poster-8000 page-3000 page-8000 svg-19000
    svg-comment-400mb photo ico-19000 icns-19000 mng-16000 heic-ispe
    svg-as-jpg svg-as-jpg-x4 svg-circles svg-many-circles gif-screen webp-lossless bmp-rle8 tiff-jpeg-scans jpeg-frame-30000 data-normal
    data-hidden-scans)
idle_seconds=${IDLE:-3}
here=$(cd "$(dirname "$0")" && pwd)
ping=${PING:-$(dirname "$app")/../bench/window-ping}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$here/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg heif-enc
if [ -n "${CGROUP_MIB:-}" ]; then
    session_memory_cgroup $((CGROUP_MIB << 20)) || fail "no memory cgroup for the application: $cgroup_why"
    echo "the application runs in $session_cgroup, limited to $CGROUP_MIB MiB"
fi
[ -x "$ping" ] || fail "no window probe at $ping (build the target window-ping, or set PING)"
python=/usr/bin/python3
[ -x "$python" ] || fail "Debian's python3 is not installed"

files="$work/files"
mkdir -p "$files"
# make NAME=KIND...: the pictures of the cases run, made once.
make() { "$python" "$here/tests/make_pictures.py" "$files" "$@" || fail "the pictures were not made"; }
make_drawing() { "$python" "$here/tests/make_drawings.py" "$files" "$@" || fail "the drawings were not made"; }

session_start
conf="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks_before=0

peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status"; }
# The processor time of the pictures' processes: each starter's reaped children, with its children
# still running, kept as the most seen of each starter (one that ended took its figure with it).
declare -A starter_ticks starter_base
stat_ticks() { awk -v from="$2" -v to="$3" '{ sub(/^.*\) /, ""); for (i = from; i <= to; i++) t += $i; print t + 0 }' "/proc/$1/stat" 2>/dev/null; }
sample_readers() {
    local starter ticks pid
    for starter in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
        ticks=$(stat_ticks "$starter" 14 15)
        [ -n "$ticks" ] || continue
        for pid in $(cat /proc/"$starter"/task/*/children 2>/dev/null); do ticks=$((ticks + $(stat_ticks "$pid" 12 13 || echo 0))); done
        [ -n "${starter_base[$starter]:-}" ] || starter_base[$starter]=0
        [ "$ticks" -gt "${starter_ticks[$starter]:-0}" ] && starter_ticks[$starter]=$ticks
    done
}
reader_ticks() {
    local starter total=0
    for starter in "${!starter_ticks[@]}"; do total=$((total + starter_ticks[$starter] - starter_base[$starter])); done
    echo "$total"
}
# The memory of the application and its readers now (each shared page counted once), and how many
# pictures' processes hold more than 256 MiB; kept as the peaks of the case.
sample() {
    local total large=0 pid rss
    total=$(session_pss_kib)
    for pid in $(session_reader_pids); do
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        [ "${rss:-0}" -gt $((256 * 1024)) ] && large=$((large + 1))
    done
    [ "$total" -gt "$peak_total" ] && peak_total=$total
    [ "$large" -gt "$most_large" ] && most_large=$large
    sample_readers
}
at_rest_sampled() {
    sample
    session_at_rest "$idle_seconds"
}

# run_case NAME TOOLBAR KIND FILE...: one fresh run of the application with the toolbar's format
# TOOLBAR (0 same as input, 1 PNG, 2 JPEG, 3 WebP), the files pasted as a URI list (KIND "files") or the
# one file as image/jpeg data (KIND "data"), then at rest.
run_case() {
    local name=$1 toolbar=$2 kind=$3
    shift 3
    rm -rf "${output:?}"/* "$output"/.[!.]* 2>/dev/null
    printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=%s\n' "$toolbar" >"$conf"
    session_start_app 120
    local log_file
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$conf" -print 2>/dev/null | head -n 1)
    session_first_row
    session_wait_at_rest 2 120 || fail "$name: the application did not settle after its start"
    if [ "$kind" = data ]; then session_clipboard_data image/jpeg "$1"; else session_clipboard_files "$@"; fi
    "$ping" "$window" 36000 >"$work/ping.out" 2>&1 &
    local ping_pid=$!
    # Answering the ping costs the application processor time at rest, more on a busy machine
    # (up to 4 ticks a second at load 12): twice what it costs before the paste is what rest may cost.
    sleep 1
    local ping_ticks
    ping_ticks=$(session_cpu_ticks)
    sleep 2
    rest_rate=$(($(session_cpu_ticks) - ping_ticks))
    local before_cpu
    before_cpu=$(session_cpu_ticks)
    echo 5 >"/proc/$app_pid/clear_refs"  # the application's peak starts from the memory used now
    peak_total=0
    most_large=0
    starter_ticks=()
    starter_base=()
    local starter
    for starter in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
        starter_base[$starter]=$(stat_ticks "$starter" 14 15)
        starter_ticks[$starter]=${starter_base[$starter]}
    done
    [ -n "$session_cgroup" ] && session_cgroup_peak_reset
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    rest_ticks=$before_cpu
    rest_look_ms=$(date +%s%3N)
    rest_since=$(date +%s)
    session_wait --every 0.5 3600 at_rest_sampled || fail "$name: the application did not come to rest within an hour"
    kill -TERM "$ping_pid"
    wait "$ping_pid"
    rest_rate=0
    local used=$((rest_ticks - before_cpu)) peak held compressed=0 too_large=0 failed=0 file shown reads=0 readers
    readers=$(reader_ticks)
    peak=$(peak_kib)
    held=$(sed -n 's/^longest \([0-9]*\) ms.*/\1/p' "$work/ping.out")
    local written
    for file in "$@"; do
        if [ "$kind" = data ]; then
            shown="Pasted Image"
            written=$(ls "$output"/Pasted* 2>/dev/null)
        else
            shown=$file
            written=$(ls "$output/$(basename "${file%.*}")".* 2>/dev/null)
        fi
        reads=$((reads + $(grep -cF "$shown: read by a picture reader" "$log_file")))
        reader_allowance_case=$(grep -F "$shown: read by a picture reader" "$log_file" |
            sed -n 's/.* and \([0-9]*\) s of processor time.*/\1/p' | tail -n 1)
        [ -n "${LIMITS:-}" ] && grep -F "$shown: " "$log_file" |
            grep -E ": (let through|read by a picture reader|the work on|.*too large|the picture reader)" | sed 's/^.*\] //'
        if [ -n "$written" ]; then
            compressed=$((compressed + 1))
        elif grep -F "$shown: " "$log_file" | grep -q "too large to read"; then
            too_large=$((too_large + 1))
        else
            failed=$((failed + 1))
        fi
    done
    local cgroup_peak=""
    [ -n "$session_cgroup" ] && cgroup_peak=$(($(session_cgroup_peak_bytes) >> 20))
    session_quit_app 600
    cpu_ticks_case=$used
    reader_ticks_case=$readers
    awk -v n="$name" -v t="$used" -v rt="$readers" -v rd="$reads" -v hz="$ticks_per_second" -v p="$peak" -v a="$peak_total" \
        -v l="$most_large" -v w="${held:-none}" -v c="$compressed" -v r="$too_large" -v f="$failed" -v all="$#" -v cg="$cgroup_peak" \
        'BEGIN { printf "%-18s cpu %7.1f s  readers %7.1f s  reads %d  app peak %6.0f MiB  with readers %6.0f MiB  large at once %d  window %5s ms  compressed %d, too large %d, failed %d of %d%s\n", n, t / hz, rt / hz, rd, p / 1024, a / 1024, l, w, c, r, f, all, cg == "" ? "" : "  cgroup peak " cg " MiB" }'
    if [ -n "${MAX_CPU_S:-}" ] && [ "$used" -gt $((MAX_CPU_S * ticks_per_second)) ]; then
        fail "$name: more than $MAX_CPU_S s of processor time"
    fi
    if [ -n "${MAX_RSS_MIB:-}" ] && [ "$peak_total" -gt $((MAX_RSS_MIB * 1024)) ]; then
        fail "$name: the application with its readers held more than $MAX_RSS_MIB MiB"
    fi
    if [ -n "${MAX_WINDOW_MS:-}" ] && { [ -z "$held" ] || [ "$held" -gt "$MAX_WINDOW_MS" ]; }; then
        fail "$name: the window's thread was held ${held:-without end} ms"
    fi
}

normal_ticks=""
plain_reader_ticks=""
circles_reader_ticks=""
# The drawing of circles against its plain twin, once both have run.
check_circles() {
    [ -n "$plain_reader_ticks" ] && [ -n "$circles_reader_ticks" ] || return 0
    awk -v c="$circles_reader_ticks" -v p="$plain_reader_ticks" -v hz="$ticks_per_second" 'BEGIN {
        allowed = 5 * p / hz + 3
        printf "circles on the plain canvas: readers %.1f s against %.1f s allowed (5 x %.1f s + 3 s): %s\n",
               c / hz, allowed, p / hz, c / hz <= allowed ? "ok" : "OVER"
        exit !(c / hz <= allowed) }' || fail "the circles' readers took more than allowed"
}
for case in "${cases[@]}"; do
    case $case in
        heic-48mp) make heic-48mp.heic=photo:8000:6000 && run_case "$case" 0 files "$files/heic-48mp.heic" ;;
        jpeg-45mp-webp) make jpeg-45mp.jpg=photo:8200:5500 && run_case "$case" 3 files "$files/jpeg-45mp.jpg" ;;
        jpeg-192mp) make jpeg-192mp.jpg=photo:16000:12000 && run_case "$case" 0 files "$files/jpeg-192mp.jpg" ;;
        png-250mp) make png-250mp.png=photo:18000:14000 && run_case "$case" 0 files "$files/png-250mp.png" ;;
        tiff-200mp) make tiff-200mp.tif=photo:16330:12250 && run_case "$case" 2 files "$files/tiff-200mp.tif" ;;
        png16-100mp) make png16-100mp.png=photo16:10000:10000 && run_case "$case" 0 files "$files/png16-100mp.png" ;;
        map-2000 | map-3000) make "$case.svg=map:${case#map-}" && run_case "$case" 1 files "$files/$case.svg" ;;
        drawing-6000 | drawing-20000 | drawing-40000)
            make "$case.svg=paths:${case#drawing-}" && run_case "$case" 1 files "$files/$case.svg" ;;
        drawing-40000-svgz) make drawing-40000.svgz=paths:40000 && run_case "$case" 1 files "$files/drawing-40000.svgz" ;;
        town-map-* | illustration-* | poster-* | page-*)
            width=${case##*-}
            make_drawing "$case.svg=${case%-*}:$width:$((width * 7 / 10))" &&
                run_case "$case" 1 files "$files/$case.svg" ;;
        svg-19000) make svg-19000.jpg=svg-canvas:19000:19000 && run_case "$case" 0 files "$files/svg-19000.jpg" ;;
        svg-comment-400mb)
            make svg-comment-400mb.svg=svg-comment:400 photo.jpg=photo:6000:4000 &&
                run_case "$case" 2 files "$files/svg-comment-400mb.svg" "$files/photo.jpg"
            rm -f "$files/svg-comment-400mb.svg" ;;
        photo) make photo.jpg=photo:6000:4000 && run_case "$case" 0 files "$files/photo.jpg" ;;
        ico-19000) make ico-19000.jpg=ico-png:19000 && run_case "$case" 0 files "$files/ico-19000.jpg" ;;
        icns-19000) make icns-19000.icns=icns-png:19000 && run_case "$case" 2 files "$files/icns-19000.icns" ;;
        mng-16000) make mng-16000.mng=mng:16000 && run_case "$case" 2 files "$files/mng-16000.mng" ;;
        heic-ispe) make heic-ispe.heic=heic-ispe:8000:6000:64 && run_case "$case" 0 files "$files/heic-ispe.heic" ;;
        svg-as-jpg)
            make svg-as-jpg.jpg=svg-canvas:22000:22000 && run_case "$case" 0 files "$files/svg-as-jpg.jpg"
            plain_reader_ticks=$reader_ticks_case
            check_circles ;;
        svg-as-jpg-x4)
            make svg-as-jpg-1.jpg=svg-canvas:22000:22000 svg-as-jpg-2.jpg=svg-canvas:22000:22000 \
                svg-as-jpg-3.jpg=svg-canvas:22000:22000 svg-as-jpg-4.jpg=svg-canvas:22000:22000
            run_case "$case" 0 files "$files"/svg-as-jpg-[1-4].jpg ;;
        svg-circles)
            make svg-circles.jpg=svg-circles:22000:22000:200 && run_case "$case" 0 files "$files/svg-circles.jpg"
            circles_reader_ticks=$reader_ticks_case
            check_circles ;;
        svg-many-circles)
            make svg-many-circles.svg=svg-circles:6000:6000:3000 && run_case "$case" 1 files "$files/svg-many-circles.svg"
            # Stopped by its processor time: its one reader ran no more than that and a second.
            awk -v r="$reader_ticks_case" -v a="${reader_allowance_case:-0}" -v hz="$ticks_per_second" 'BEGIN {
                printf "many circles: reader %.1f s against its %d s of processor time: %s\n", r / hz, a, r / hz <= a + 1 ? "ok" : "OVER"
                exit !(r / hz <= a + 1) }' || fail "the reader ran past its processor time" ;;
        gif-screen) make gif-screen.jpg=gif-screen:16000:16000 && run_case "$case" 0 files "$files/gif-screen.jpg" ;;
        webp-lossless) make webp-lossless.webp=webp-lossless:16383 && run_case "$case" 0 files "$files/webp-lossless.webp" ;;
        bmp-rle8) make bmp-rle8.jpg=bmp-rle8:16000 && run_case "$case" 0 files "$files/bmp-rle8.jpg" ;;
        tiff-jpeg-scans) make tiff-jpeg-scans.jpg=tiff-jpeg-scans:8192:300 && run_case "$case" 0 files "$files/tiff-jpeg-scans.jpg" ;;
        jpeg-frame-30000) make jpeg-frame-30000.jpg=jpeg-frame:30000:30000 && run_case "$case" 0 files "$files/jpeg-frame-30000.jpg" ;;
        data-normal | data-hidden-scans)
            [ -f "$files/hidden-huffman-colour.jpg" ] ||
                "$python" "$here/tests/make_pdf_reproducers.py" --layouts "$files" hidden-huffman-colour ||
                fail "the JPEGs of scans were not made"
            if [ "$case" = data-normal ]; then
                run_case "$case" 2 data "$files/hidden-huffman-colour-normal.jpg"
                normal_ticks=$cpu_ticks_case
            else
                run_case "$case" 2 data "$files/hidden-huffman-colour.jpg"
                if [ -n "$normal_ticks" ]; then
                    awk -v h="$cpu_ticks_case" -v n="$normal_ticks" -v hz="$ticks_per_second" 'BEGIN {
                        allowed = 5 * n / hz + 3
                        printf "hidden scans as data: %.1f s against %.1f s allowed (5 x %.1f s + 3 s): %s\n",
                               h / hz, allowed, n / hz, h / hz <= allowed ? "ok" : "OVER"
                        exit !(h / hz <= allowed) }' || fail "the hidden scans cost more than allowed"
                fi
            fi ;;
        *) fail "unknown case $case" ;;
    esac
done

# The readers' processor time (the `readers` column) measured idle on 8 cores (load average 1.5-4.4
# during the run, the benchmark's own included), against the allowance the picture is read under
# (10 s and the allowance of its kind, PictureCost.h), at least three times it for every real
# picture; the crafted drawings are bounded by it instead:
#   case                readers  allowance  ratio
#   png-250mp            11.5 s      73 s    6.3
#   tiff-200mp            6.5 s      61 s    9.4
#   png16-100mp           7.9 s      60 s    7.6
#   webp-lossless        13.8 s      78 s    5.7
#   heic-48mp            15.9 s      68 s    4.3
#   svg-19000             8.4 s      54 s    6.4
#   svg-as-jpg           12.3 s      69 s    5.6
#   map-3000              1.1 s      12 s   10.9
#   drawing-6000          2.0 s      21 s   10.5
#   drawing-20000         7.1 s      42 s    5.9
#   drawing-40000        12.1 s      72 s    6.0
#   drawing-40000-svgz   12.6 s      72 s    5.7
#   svg-circles          27.5 s      69 s    2.5  (crafted: at most 5 x svg-as-jpg + 3 s)
#   svg-many-circles     15.3 s      15 s      -  (crafted: stopped by its processor time, read once)
#   jpeg-frame-30000      0.0 s       -        -  (JPEG: decoded in the application, no reader)
# Beside busy-machine.sh with its defaults (load average 20-40): svg-19000 13.9 s, svg-as-jpg
# 19.3 s, drawing-6000 3.5 s, drawing-20000 8.6 s and drawing-40000 16.5 s, each compressed;
# svg-circles 43.2 s, compressed, against 99.4 s allowed by its twin; svg-many-circles stopped by
# its 15 s and read once: 15.1 s at load 35 (before the reader kept its limit by a timer on its
# own processor-time clock, the kernel's limit, which counts ticks, let it run 31-35 s).
# Since a drawing's allowance counts the bytes of its document that draw (DrawnBytes.h: 92-99.9 %
# of these documents; comments, metadata and blanks earn nothing), each real drawing read once and
# compressed; readers against the allowance, with other sessions' work on the machine (load average
# 15-38) and beside busy-machine.sh with its defaults (load average 19-45):
#   case                allowance  readers  beside busy
#   map-2000                17 s     1.1 s     1.2 s
#   map-3000                19 s     1.4 s     1.4 s
#   drawing-6000           131 s     2.6 s     2.8 s
#   drawing-20000          404 s     9.3 s     7.8 s
#   drawing-40000          610 s    17.1 s    17.6 s
#   drawing-40000-svgz     610 s    17.4 s    15.4 s
#   town-map-3000           86 s     6.0 s     4.2 s
#   town-map-8000          486 s    29.6 s    24.4 s
#   town-map-16000         610 s    74.0 s    59.9 s
#   illustration-3000       27 s     5.4 s     4.5 s
#   illustration-8000      118 s    17.0 s    14.8 s
#   illustration-16000     433 s    45.5 s    42.5 s
#   poster-3000             28 s     4.9 s     3.1 s
#   poster-8000            119 s     9.9 s     7.8 s
#   page-3000               29 s     6.0 s     4.8 s
#   page-8000              131 s    21.7 s    17.7 s
#   svg-19000              101 s    20.4 s    22.3 s
# A 260 KB svgz holding one rectangle and a circle on 4000 x 3000 around a comment of 255 MB is given
# 14 s (610 s by its length) and read beside busy-machine.sh, in 53 s by the clock; a document of 1 MB,
# the same around a comment, on 18500 x 18500, 96 s (610 s), read in 95 s by the clock.
# The poster and the page count 44 % and 62 % of their documents as drawn (the style sheet's
# comments, the photos' data, the editor's settings and metadata, the layer not displayed and the
# gradients nothing uses count nothing); their rows above were read with other sessions' work on the
# machine at load 16-22 and beside busy-machine.sh at load 13-18; on a quiet machine (load 1-6)
# their readers took 2.4 s, 6.7 s, 4.5 s and 13.7 s.
# svg-comment-400mb, at load 47-51 (other sessions' work): the application's own peak 329 MiB, that
# of the photo's work (the photo alone: 327 MiB), and 9.0 s of its own processor time (the photo
# alone: 5.0 s); the drawing was refused as too large to read, as before. Before its declaration was
# read by a scan that keeps nothing of the prolog, on a thread of its own, the same case held
# 963 MiB and took 26.1 s of the application's own, and the photo waited for the declaration.
