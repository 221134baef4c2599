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
#   took      the time by the clock from the paste until every file was written or refused (looked
#             at every half second)
#   and for each file whether it was compressed, refused as too large to read, or failed otherwise
#   (from the application's log). A drawing that was compressed is compared with the drawing as the
#   drawing reader draws it with no limit of memory (the build's app_test_drawing_difference, or
#   DIFFERENCE): "pictures" gives the largest difference of a tile's mean colour, which a picture the
#   drawing embeds left out of the output shows (the output of the Soft preset, lossless PNG, is the
#   drawing itself: 0), and the run fails above 2.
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
#   photo-poster-3000  an SVG poster of 3000 x 2100 with six photos of 6000 x 4000 embedded as JPEG
#                    (37 MB), to PNG
#   collage-4, collage-8  collages of four and eight such photos at 1920 x 1080 (25 and 49 MB)
#   contact-sheet    a page of twelve such photos at 1920 x 1080 (73 MB)
#   mockup           a user-interface mock-up of 1920 x 1080 (170 KB: a style sheet, 300 shapes, four
#                    screenshots of 2560 x 1440 embedded as PNG, each past half the drawing's share)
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
#   svg-circles      200 half-transparent circles on a 22000 x 22000 canvas (15 KB), named .jpg
#   svg-many-circles 3000 such circles on 6000 x 6000 (215 KB): a minute of drawing
#   gif-screen       a GIF whose screen is 16000 x 16000, named .jpg
#   webp-lossless    a lossless WebP of 16383 x 16383 (32 bytes)
#   bmp-rle8         an RLE8 BMP of 16000 x 16000 named .jpg
#   tiff-jpeg-scans  a TIFF of one 8192 x 8192 strip of progressive JPEG data whose last scan comes
#                    300 more times, named .jpg
#   jpeg-frame-30000 a JPEG of a few kilobytes whose frame header says 30000 x 30000
# Drawings that hold the rows after them, if anything does (JPEG as the toolbar's format):
#   hostile-prologs  ten drawings whose root comes after a prolog of hundreds of megabytes (comments,
#                    one of markup characters, an instruction, 400 entities of 256 KB, a document
#                    type that never ends, a billion laughs; four compressed, one inflating to 1 GiB)
#                    pasted before a 6000 x 4000 photo: "let through" gives when the photo was let
#                    through after the paste, which must be within 2 s
#   ceiling          a drawing of 1.1 KB that draws for minutes (a shape over a 16000 x 12000 canvas
#                    placed 1728 times by <use>): its row removed once its reader runs, which must end
#                    the reader within 1 s; then 20 photos of 4000 x 3000 pasted alone, and again
#                    while the drawing is read, which must be written within 1.3 times their time
#                    alone with the window's thread held under 100 ms (the longest answer to a ping,
#                    less the time its threads waited for a processor); then the application quit
#                    while the drawing is read, which must end its reader within 1 s
# Drawings pasted 2 s before three photos, each case in a fresh run, the photos pasted alone first:
# the photos must be written within 1.3 times their time alone, and the drawing after them, or fail
# as too large before it is drawn where the session cannot hold its compression. The photos are the
# real ones of the shared corpus (VELMORA_IMAGE_CORPUS: the 20 MP photo of its PDF after the
# ceiling, the 4 MP one after the others), or photo-like pictures of 24 and 6 MP where there is none:
#   gives-way-ceiling       the ceiling drawing (16000 x 12000), to WebP: its share fills the budget
#   gives-way-ceiling-4gib  the same in a memory cgroup of 4 GiB: its compression needs more than the
#                           session gives
#   gives-way-unsized       a fan of 384 gradients padded by a <symbol> to 12000 x 12000, declaring no
#                           size, to JPEG: it runs alone
# Pictures pasted as data (image/jpeg on the clipboard), with JPEG as the toolbar's format:
#   data-hidden-scans  a JPEG whose hidden scans would read its 8192 x 8192 frame thousands of times
#   data-normal        the same frame with its own scans only; the hidden scans may cost at most 5
#                      times its processor time and 3 s (checked when both cases run)
#
# Usage: added-pictures.sh <application binary> [CASE...]   (all cases when none is named)
# The window probe is the build's bench/window-ping beside the application's folder, or PING; the
# drawings' comparison the build's app/tests/app_test_drawing_difference, or DIFFERENCE (left out
# where there is none).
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
    illustration-3000 illustration-8000 illustration-16000 poster-3000 poster-8000 page-3000 page-8000
    photo-poster-3000 collage-4 collage-8 contact-sheet mockup svg-19000
    svg-comment-400mb hostile-prologs ceiling photo ico-19000 icns-19000 mng-16000 heic-ispe
    svg-as-jpg svg-as-jpg-x4 svg-circles svg-many-circles gif-screen webp-lossless bmp-rle8 tiff-jpeg-scans jpeg-frame-30000 data-normal
    data-hidden-scans gives-way-ceiling gives-way-ceiling-4gib gives-way-unsized)
idle_seconds=${IDLE:-3}
here=$(cd "$(dirname "$0")" && pwd)
ping=${PING:-$(dirname "$app")/../bench/window-ping}
difference=${DIFFERENCE:-$(dirname "$app")/tests/app_test_drawing_difference}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$here/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg heif-enc pdfimages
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
# Whether every file pasted has been written or refused (its end in the log), once: `done_ms` is then
# the time it was first seen so.
all_ended() {
    local file
    for file in "${case_files[@]}"; do
        if [ "$case_kind" = data ]; then
            compgen -G "$output/Pasted*" >/dev/null && continue
            session_end_lines "Pasted Image" <"$case_log" | grep -q . || return 1
        else
            compgen -G "$output/$(basename "${file%.*}").*" >/dev/null && continue
            session_end_lines "$file" <"$case_log" | grep -q . || return 1
        fi
    done
}
at_rest_sampled() {
    sample
    [ -z "$done_ms" ] && all_ended && done_ms=$(date +%s%3N)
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
    case_log=$log_file
    case_kind=$kind
    case_files=("$@")
    done_ms=""
    let_through_ms=""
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
    local pasted_ms
    pasted_ms=$(date +%s%3N)
    # LET_THROUGH_OF: the file whose let-through is timed from the paste.
    if [ -n "${LET_THROUGH_OF:-}" ]; then
        session_wait --every 0.05 600 grep -qF "$LET_THROUGH_OF: let through (" "$log_file" ||
            fail "$name: $LET_THROUGH_OF was not let through within ten minutes"
        let_through_ms=$(($(date +%s%3N) - pasted_ms))
    fi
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
    took_s=$(awk -v d="${done_ms:-0}" -v p="$pasted_ms" 'BEGIN { printf "%.1f", (d > 0 ? (d - p) / 1000 : -1) }')
    cpu_ticks_case=$used
    reader_ticks_case=$readers
    awk -v n="$name" -v t="$used" -v rt="$readers" -v rd="$reads" -v hz="$ticks_per_second" -v p="$peak" -v a="$peak_total" \
        -v l="$most_large" -v w="${held:-none}" -v c="$compressed" -v r="$too_large" -v f="$failed" -v all="$#" -v cg="$cgroup_peak" \
        -v took="$took_s" -v lt="$let_through_ms" \
        'BEGIN { printf "%-18s cpu %7.1f s  readers %7.1f s  reads %d  app peak %6.0f MiB  with readers %6.0f MiB  large at once %d  window %5s ms  took %6s s  compressed %d, too large %d, failed %d of %d%s%s\n", n, t / hz, rt / hz, rd, p / 1024, a / 1024, l, w, took, c, r, f, all, cg == "" ? "" : "  cgroup peak " cg " MiB", lt == "" ? "" : "  let through " lt " ms" }'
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
# check_drawing FILE: the output of the drawing FILE against the drawing drawn with no limit of
# memory (after its run_case: the outputs stay until the next one).
check_drawing() {
    local written result worst
    [ -x "$difference" ] || return 0
    written=$(ls "$output/$(basename "${1%.*}")".* 2>/dev/null | head -n 1)
    [ -n "$written" ] || return 0
    result=$("$difference" "$1" "$written") || fail "$(basename "$1"): its output cannot be compared with the drawing"
    worst=$(echo "$result" | awk '{ print $4 }')
    echo "$(basename "$1") against the drawing drawn without limits: $result"
    awk -v w="$worst" 'BEGIN { exit !(w <= 2) }' || fail "$(basename "$1"): its output lacks what the drawing draws"
}

# The ceiling case's steps. reader_of NAME: the pid of the picture process reading NAME, once the
# log says it started and one runs that no other case of this run has seen.
reader_running() {
    grep -qF "$1: read by a picture reader" "$log_file" || return 1
    local pid
    for pid in $(session_reader_pids); do
        [ -z "${seen_readers[$pid]:-}" ] || continue
        seen_readers[$pid]=1
        reader_pid=$pid
        return 0
    done
    return 1
}
gone() { [ ! -d "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
# photos_written PREFIX COUNT: COUNT outputs of the photos named PREFIX-*.
photos_written() { [ "$(compgen -G "$output/$1-*.jpeg" | wc -l)" -ge "$2" ]; }
# paste_photos PREFIX: the 20 photos under names of their own pasted, the window watched; `photos_ms`
# holds the time from the paste to the last output, `photos_window` the window's longest hold.
paste_photos() {
    local i start
    for i in $(seq -w 1 20); do ln -f "$files/ceiling-photo.jpg" "$files/$1-$i.jpg" || fail "the photos were not linked"; done
    session_clipboard_files "$files/$1"-*.jpg
    # The window's threads and the clipboard's owner watched: the time they waited for a processor
    # is taken out of the hold (on a busy machine it is most of a ping's answer).
    local owner
    owner=$(session_clipboard_owner) || fail "no xclip serves the clipboard"
    session_ping_start --thread "$owner"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    start=$(date +%s%3N)
    session_wait --every 0.1 1800 photos_written "$1" 20 || fail "the photos $1-* were not written within half an hour"
    photos_ms=$(($(date +%s%3N) - start))
    kill -TERM "$ping_pid"
    wait "$ping_pid"
    photos_window=$(sed -n 's/^longest \([0-9]*\) ms.*/\1/p' "$work/ping.out")
    photos_held=$(sed -n 's/^held \([0-9]*\) ms.*/\1/p' "$work/ping.out")
}
ceiling_case() {
    make ceiling.svg=svg-uses:16000:12000:12 ceiling-photo.jpg=photo:4000:3000
    local -A seen_readers=()
    local reader_pid="" removed_ms alone_ms alone_window alone_held after_ms after_window after_held quit_ms
    rm -rf "${output:?}"/* 2>/dev/null
    printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=2\n' >"$conf"
    session_start_app 120
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$conf" -print 2>/dev/null | head -n 1)
    session_first_row
    session_wait_at_rest 2 120 || fail "ceiling: the application did not settle after its start"

    # Its row removed (Delete with the pointer on it, the newest row) once its reader runs.
    ln -f "$files/ceiling.svg" "$files/removed.svg"
    session_clipboard_files "$files/removed.svg"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 reader_running "$files/removed.svg" || fail "ceiling: the drawing's reader did not start"
    xdotool mousemove --window "$window" 300 150 sleep 0.3 mousemove --window "$window" 302 152 sleep 0.3
    local start
    start=$(date +%s%3N)
    xdotool key --clearmodifiers Delete
    session_wait --every 0.01 60 gone "$reader_pid" || fail "ceiling: the reader of the removed row still runs a minute after"
    removed_ms=$(($(date +%s%3N) - start))
    session_wait_at_rest 2 120 || fail "ceiling: the application did not settle after the row went"

    paste_photos alone
    alone_ms=$photos_ms
    alone_window=$photos_window
    alone_held=$photos_held
    session_wait_at_rest 2 300 || fail "ceiling: the application did not settle after the photos"

    session_clipboard_files "$files/ceiling.svg"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 reader_running "$files/ceiling.svg" || fail "ceiling: the drawing's reader did not start"
    paste_photos after
    after_ms=$photos_ms
    after_window=$photos_window
    after_held=$photos_held
    gone "$reader_pid" && fail "ceiling: the drawing's reader ended before the photos were written"

    # Quit while the drawing is read: asked, as a row is unfinished (the question dims the window),
    # and answered with Quit.
    local before
    before=$(session_pixel 4 430)
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
    session_wait 60 session_pixel_matches 4 430 not "$before" || fail "ceiling: Ctrl+Q asked nothing while the drawing is read"
    start=$(date +%s%3N)
    xdotool key --clearmodifiers Tab Tab space
    session_wait --every 0.01 60 gone "$reader_pid" || fail "ceiling: the reader still runs a minute after the quit"
    quit_ms=$(($(date +%s%3N) - start))
    session_wait 120 session_app_ended || fail "ceiling: the application did not end"
    wait "$app_pid"
    app_pid=""
    awk -v r="$removed_ms" -v a="$alone_ms" -v aw="$alone_window" -v ah="$alone_held" -v b="$after_ms" -v bw="$after_window" \
        -v bh="$after_held" -v q="$quit_ms" 'BEGIN {
        printf "ceiling: the removed row'"'"'s reader ended in %d ms; 20 photos alone %.1f s (window %s ms, held %s ms), while the drawing is read %.1f s, %.2f times (window %s ms, held %s ms); the reader ended %d ms after the quit: %s\n",
               r, a / 1000, aw, ah, b / 1000, b / a, bw, bh, q, r <= 1000 && q <= 1000 && b <= 1.3 * a && bh < 100 ? "ok" : "OVER"
        exit !(r <= 1000 && q <= 1000 && b <= 1.3 * a && bh < 100) }' || fail "ceiling: past its figures"
}

# The photos pasted after the drawings: the corpus's, or photo-like pictures of their sizes.
gives_way_photos() {
    [ -f "$files/gives-way-large.jpg" ] && return 0
    local corpus=${VELMORA_IMAGE_CORPUS:-}
    if [ -n "$corpus" ] && [ -f "$corpus/pdf/made-photos-img2pdf.pdf" ] && [ -f "$corpus/jpeg/photo-ladybird.jpg" ]; then
        pdfimages -f 1 -l 1 -j "$corpus/pdf/made-photos-img2pdf.pdf" "$work/page" && mv "$work/page-000.jpg" "$files/gives-way-large.jpg" &&
            cp "$corpus/jpeg/photo-ladybird.jpg" "$files/gives-way-small.jpg" || fail "the corpus's photos were not taken"
    else
        make gives-way-large.jpg=photo:6000:4000 gives-way-small.jpg=photo:3000:2000
    fi
}
# gives_way_case NAME DRAWING TOOLBAR PHOTO CGROUP_MIB: a fresh run (in a memory cgroup of CGROUP_MIB
# where that is not 0) with the toolbar's format TOOLBAR; three copies of PHOTO pasted alone, then
# the drawing DRAWING and, 2 s later, three more copies; the times from each paste of the photos to
# their last output, and how the drawing ended.
three_written() { [ "$(compgen -G "$output/$1 "'[1-3].*' | wc -l)" -eq 3 ]; }
gives_way_drawing_ended() { compgen -G "$output/$1.*" >/dev/null || session_end_lines "$files/$1.svg" <"$log_file" | grep -q .; }
gives_way_case() {
    local name=$1 drawing=$2 toolbar=$3 photo=$4 cgroup_mib=$5 i start alone_ms after_ms ended_first=no outcome
    gives_way_photos
    if [ "$cgroup_mib" -gt 0 ]; then
        session_memory_cgroup $((cgroup_mib << 20)) || fail "$name: no memory cgroup for the application: $cgroup_why"
    fi
    ln -f "$files/$drawing" "$files/$name.svg" || fail "$name: the drawing was not linked"
    for i in 1 2 3; do
        ln -f "$files/$photo" "$files/$name alone $i.jpg" && ln -f "$files/$photo" "$files/$name after $i.jpg" ||
            fail "$name: the photos were not linked"
    done
    rm -rf "${output:?}"/* 2>/dev/null
    printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=%s\n' "$toolbar" >"$conf"
    session_start_app 120
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$conf" -print 2>/dev/null | head -n 1)
    session_first_row
    session_wait_at_rest 2 120 || fail "$name: the application did not settle after its start"
    session_clipboard_files "$files/$name alone "[1-3].jpg
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    start=$(date +%s%3N)
    session_wait --every 0.1 1800 three_written "$name alone" || fail "$name: the photos alone were not written"
    alone_ms=$(($(date +%s%3N) - start))
    session_wait_at_rest 2 300 || fail "$name: the application did not settle after the photos"
    session_clipboard_files "$files/$name.svg"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    sleep 2
    session_clipboard_files "$files/$name after "[1-3].jpg
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    start=$(date +%s%3N)
    session_wait --every 0.1 1800 three_written "$name after" || fail "$name: the photos after the drawing were not written"
    after_ms=$(($(date +%s%3N) - start))
    gives_way_drawing_ended "$name" && ended_first=yes
    session_wait --every 0.5 3600 gives_way_drawing_ended "$name" || fail "$name: the drawing did not end within an hour"
    if compgen -G "$output/$name.*" >/dev/null; then
        outcome="written $([ "$ended_first" = yes ] && echo before || echo after) the photos"
    else
        outcome="failed: $(session_end_lines "$files/$name.svg" <"$log_file" | sed 's/^.*\] //; s/^.*: the drawing/the drawing/')"
    fi
    local gave_way
    gave_way=$(grep -cF "$files/$name.svg: its reader gave way" "$log_file")
    # Its row's end reaches the list a moment after its output: a quit asked before asks first.
    session_wait_at_rest 2 600 || fail "$name: the application did not settle after the drawing"
    session_quit_app 600
    if [ -n "$session_cgroup" ]; then
        session_wait 10 rmdir "$session_cgroup" 2>/dev/null
        session_cgroup=""
    fi
    awk -v n="$name" -v a="$alone_ms" -v b="$after_ms" -v o="$outcome" -v g="$gave_way" 'BEGIN {
        ok = b <= 1.3 * a && (o ~ /^written after/ || o ~ /too large/)
        printf "%s: 3 photos alone %.1f s, 2 s after the drawing %.1f s, %.2f times; the drawing gave way %d time(s) and was %s: %s\n",
               n, a / 1000, b / 1000, b / a, g, o, ok ? "ok" : "OVER"
        exit !ok }' || fail "$name: past its figures"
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
        town-map-* | illustration-* | poster-* | page-* | photo-poster-*)
            width=${case##*-}
            make_drawing "$case.svg=${case%-*}:$width:$((width * 7 / 10))" &&
                run_case "$case" 1 files "$files/$case.svg"
            check_drawing "$files/$case.svg" ;;
        collage-4 | collage-8 | contact-sheet | mockup)
            case $case in
                collage-*) kind=collage:1920:1080:${case#collage-} ;;
                contact-sheet) kind=collage:1920:1080:12 ;;
                mockup) kind=mockup:1920:1080 ;;
            esac
            make_drawing "$case.svg=$kind" && run_case "$case" 1 files "$files/$case.svg"
            check_drawing "$files/$case.svg" ;;
        hostile-prologs)
            make prolog-comment.svg=svg-prolog:comment:400 prolog-comment.svgz=svg-prolog:comment:1024 \
                prolog-markup.svg=svg-prolog:markup-comment:200 prolog-markup.svgz=svg-prolog:markup-comment:512 \
                prolog-instruction.svg=svg-prolog:instruction:200 prolog-instruction.svgz=svg-prolog:instruction:512 \
                prolog-entities.svg=svg-prolog:entities:100 prolog-entities.svgz=svg-prolog:entities:100 \
                prolog-doctype-open.svg=svg-prolog:doctype-open:100 prolog-laughs.svg=svg-laughs:10 \
                photo.jpg=photo:6000:4000
            LET_THROUGH_OF=$files/photo.jpg run_case "$case" 2 files "$files"/prolog-* "$files/photo.jpg"
            rm -f "$files"/prolog-*
            [ "$let_through_ms" -le 2000 ] || fail "hostile-prologs: the photo was let through $let_through_ms ms after the paste" ;;
        ceiling) ceiling_case ;;
        gives-way-ceiling)
            make gives-way-uses.svg=svg-uses:16000:12000:12 && gives_way_case "$case" gives-way-uses.svg 3 gives-way-large.jpg 0 ;;
        gives-way-ceiling-4gib)
            make gives-way-uses.svg=svg-uses:16000:12000:12 && gives_way_case "$case" gives-way-uses.svg 3 gives-way-small.jpg 4096 ;;
        gives-way-unsized)
            make gives-way-fan.svg=svg-fan:12000:384 && gives_way_case "$case" gives-way-fan.svg 2 gives-way-small.jpg 0 ;;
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
        svg-as-jpg) make svg-as-jpg.jpg=svg-canvas:22000:22000 && run_case "$case" 0 files "$files/svg-as-jpg.jpg" ;;
        svg-as-jpg-x4)
            make svg-as-jpg-1.jpg=svg-canvas:22000:22000 svg-as-jpg-2.jpg=svg-canvas:22000:22000 \
                svg-as-jpg-3.jpg=svg-canvas:22000:22000 svg-as-jpg-4.jpg=svg-canvas:22000:22000
            run_case "$case" 0 files "$files"/svg-as-jpg-[1-4].jpg ;;
        svg-circles) make svg-circles.jpg=svg-circles:22000:22000:200 && run_case "$case" 0 files "$files/svg-circles.jpg" ;;
        svg-many-circles)
            make svg-many-circles.svg=svg-circles:6000:6000:3000 && run_case "$case" 1 files "$files/svg-many-circles.svg" ;;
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
# raster picture:
#   case                readers  allowance  ratio
#   png-250mp            11.5 s      73 s    6.3
#   tiff-200mp            6.5 s      61 s    9.4
#   png16-100mp           7.9 s      60 s    7.6
#   webp-lossless        13.8 s      78 s    5.7
#   heic-48mp            15.9 s      68 s    4.3
#   jpeg-frame-30000      0.0 s       -        -  (JPEG: decoded in the application, no reader)
# A drawing is given 610 s whatever it declares, and its reader gives way to the other rows
# (PictureCost.h). Its readers took (earlier runs, idle at load 1.5-38 and beside busy-machine.sh
# with its defaults at load 13-45), as the drawing was read: map-2000 1.1 / 1.2 s, map-3000 1.4 /
# 1.4 s, drawing-6000 2.6 / 2.8 s, drawing-20000 9.3 / 7.8 s, drawing-40000 17.1 / 17.6 s,
# drawing-40000-svgz 17.4 / 15.4 s, town-map-3000 6.0 / 4.2 s, town-map-8000 29.6 / 24.4 s,
# town-map-16000 74.0 / 59.9 s (the slowest real drawing), illustration-3000 5.4 / 4.5 s,
# illustration-8000 17.0 / 14.8 s, illustration-16000 45.5 / 42.5 s, poster-3000 4.9 / 3.1 s,
# poster-8000 9.9 / 7.8 s, page-3000 6.0 / 4.8 s, page-8000 21.7 / 17.7 s, svg-19000 20.4 / 22.3 s.
#
# Real exports with the ceiling and the giving way, with other sessions' work on the machine ("idle",
# load average 7-47) and beside busy-machine.sh with its defaults ("busy", load average 56-99 with
# those sessions): every one compressed, read again alone once where the photos it embeds did not
# fit its share ("reads 2"), its output the drawing itself ("pictures" 0.00):
#   case                 took idle  took busy  ratio  readers idle / busy  reads
#   photo-poster-3000        6.2 s     36.6 s    5.9       3.1 / 3.6 s       2
#   collage-4                4.2 s     22.1 s    5.3       2.2 / 3.0 s       2
#   collage-8                6.5 s     45.5 s    7.0       4.4 / 4.6 s       2
#   contact-sheet            9.3 s     74.3 s    8.0       6.8 / 7.2 s       2
#   mockup                   1.4 s      3.3 s    2.4       0.2 / 0.2 s       2
#   town-map-3000           20.0 s    103.2 s    5.2       2.5 / 3.7 s       1
#   town-map-8000          167.9 s    652.0 s    3.9      12.8 / 13.9 s      1
#   town-map-16000         285.5 s    869.9 s    3.0      31.5 / 34.5 s      1
# Beside busy-machine.sh at that load, three times is more than any program is let: Qt's renderer by
# itself, a program of its own at the default priority, took 4.0 s idle and 22.6 s busy for the
# contact sheet (5.6 times) and 2.7 s and 11.7 s for the town map at 3000 (4.3 times), at load 56-73.
# The readers' processor time is the same busy as idle; the town maps' time is the application's
# own lossless PNG of the canvas (at 16000: 177 s of the 212 s of processor time, the readers 35 s).
# The same, on a machine with no other sessions' work: idle (load 5-26, falling after other work)
# and beside busy-machine.sh with its defaults (load 5-17), every output the drawing itself:
#   case                 took idle  took busy  ratio  readers idle / busy  reads
#   photo-poster-3000        5.3 s     11.8 s    2.2       3.2 / 3.1 s       2
#   collage-4                3.5 s      7.1 s    2.0       2.3 / 2.2 s       2
#   collage-8                5.3 s      9.9 s    1.9       4.5 / 4.5 s       2
#   contact-sheet            7.6 s     17.3 s    2.3       6.5 / 7.5 s       2
#   mockup                   0.6 s      1.7 s    2.8       0.3 / 0.3 s       2
#   town-map-3000           12.4 s     29.0 s    2.3       2.9 / 2.2 s       1
#   town-map-8000           72.7 s    146.2 s    2.0      15.8 / 8.0 s       1
#   town-map-16000         178.7 s    390.4 s    2.2      25.9 / 20.1 s      1
# hostile-prologs: the photo let through 14 ms after the paste idle, 236 ms busy; eight of the ten
# drawings compressed (their roots after the prologs), the one of laughs and the one of a document
# type that never ends fail as files that cannot be read; the readers' 38.1 / 41.5 s.
# ceiling (the same 20 photos of 4000 x 3000 each time):
#   idle:  the removed row's reader ended in 25-47 ms; the photos took 3.8-5.9 s alone and 1.04-1.10
#          times that while the drawing was read, the window's thread held 34-50 ms (its longest
#          answer 29-117 ms); the reader ended 60-68 ms after the quit
#   busy:  the removed row's reader ended in 100-220 ms; the photos took 17.6-23.4 s alone and
#          0.55-0.79 times that while the drawing was read, held 34 ms (its longest answer 112-455
#          ms: the window's threads waiting for a processor); the reader ended 68-99 ms after the quit
#   without the readers stopped (the hold not wired in): 1.22 times idle; with every process of the
#   run on two cores (taskset -c 2,3) 1.12 times with the hold and 1.06 without, within the noise of
#   the machine's other work.
# gives-way-* (the corpus's photos: 3 x 6028 x 3391 to lossless WebP after the ceiling, 3 x 2560 x
# 1600 after the others), the photos 2 s after the drawing against their time alone:
#   case                     quiet (load 3-8)      other sessions' work (load 31-34)      busy (beside busy-machine.sh)
#   gives-way-ceiling        35.3 -> 29.0 s, 0.82   40.6 -> 49.5 s 1.22; 56.8 -> 55.7 s 0.98;   -
#                                                   37.9 -> 60.3 s 1.59 (once, load 32)
#   gives-way-ceiling-4gib   6.5 -> 6.4 s, 0.99     6.5 -> 6.1 s, 0.93                      20.0 -> 16.3 s, 0.81
#   gives-way-unsized        0.4 -> 0.4 s, 0.99     0.9 -> 0.5 s                            -
# The ceiling drawing gave way once and was written after the photos (its share of 7324 MiB filled a
# budget of 8115 MiB, or it ran alone where the machine had less to give); in the cgroup it failed
# as too large before it was drawn (7324 MiB against a whole limit of 2982-2984 MiB); the drawing of
# no size gave way once and was written after the photos. Before, photos pasted after such drawings
# waited for them (36-108 s), and the cgroup's drawing was read 33 s to fail. Beside busy-machine.sh
# the ceiling and the drawing of no size ran in the end-to-end run only (app.drawing_gives_way_end_to_end).
# Before the ceiling, svg-many-circles was stopped by its allowance (15-31 s) and svg-comment-400mb
# was refused as too large to read. Now, idle at load 46-70: svg-comment-400mb 4.8 s by the clock, both
# compressed (the application's own peak 328 MiB, the photo's work); svg-many-circles 77.9 s (its
# reader 21.7 s), svg-circles 47.3 s (14.0 s), svg-as-jpg 13.8 s (2.6 s), each compressed.
