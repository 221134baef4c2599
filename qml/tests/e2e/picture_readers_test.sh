#!/bin/bash
# The picture readers of the real program under Xvfb, with the limits set only through the
# settings the program reads (600 MiB of memory for a picture decoded alone, 10 s of
# processor time and the allowance per megapixel) and JPEG as the output format. Pasted at once as
# files, with the outcome each must have:
#   icon.icns          an ordinary icon; an ICNS declares no size, so it is read alone: compressed
#   gradient.webp      a lossless WebP of 9000 x 9000: its 324 MB picture and the hand-over beside it
#                      pass the limit: the image reader refuses it by its allocation limit, the
#                      reader says so, and the row fails with the new text
#   declares 16 x 16.jpg  an ICO whose entry says 16 x 16 and holds a 19000 x 19000 PNG: too large
#   holds a large png.icns  the same PNG in an ICNS: too large
#   animation.mng      an MNG of 16000 x 16000: too large
#   phone.heic         a 2400 x 1800 HEIC whose image size box says 64 x 64: its reader meets the
#                      limit of the share that size gives, and is run again alone: compressed (each
#                      read takes about 1 s of processor time at rest, of the 11 s it is given)
#   map.svg            an SVG map of 2000 text labels: compressed
#   palette.bmp        a BMP of 64 x 64 whose header declares 2 colours, every pixel 200 (past them):
#                      compressed, every pixel opaque black as before
#   colours.xpm, drawing.svg, past the allocation limit.svg  damaged files whose readers print the
#                      words of the image reader's refusal, from the file (an XPM colour, a drawing's
#                      reference) or from its name: each cannot be read, and is not read again alone
#   noise.png          random bytes: no reader recognises them, and the file cannot be read
#   mock-up.svg        a mock-up of 1920 x 1080 embedding four PNG screenshots of 2560 x 1440, each
#                      larger than half its share (the image reader's limit on it)
#   poster.svg         a drawing of 1920 x 1080 embedding a JPEG photo of 6000 x 4000, larger than
#                      its whole share
#   thumbnail.svg      the same embedding a PNG of 320 x 240
#   wall.svg           the same embedding a PNG of one colour of 16000 x 16000, past the whole limit
#                      (the image reader's limit on it there): too large, for the drawing drawn without it
# Each drawing that is compressed holds every picture it embeds: the drawings embedding pictures past
# their share are read again alone, and each output is compared with the drawing as the drawing
# reader draws it with no limit of memory, and with its twin without its pictures.
# then, as picture data on the clipboard (image/jpeg), a JPEG whose hidden scans would read its
# 8192 x 8192 frame thousands of times: decoded in the program under the bound on the scans' work,
# it fails as a file that cannot be read. All the while the window's thread answers the window
# manager's ping within a second, less the time its threads and the clipboard's owner waited for a
# processor, and at the end no reader is left. The program runs with the image reader's warnings
# switched off by the logging rules, which its readers must not go by.
# Then, in a new run in a memory cgroup of 1.5 GiB (a small laptop's session), four copies of one
# collage of eight photos of 6000 x 4000 (1920 x 1080, 49 MB), pasted at once as files with the
# program's own limits: each meets its share with the photos it embeds and is read again under the
# whole limit the session gives, which no two are given at once, and all four are written, with
# their photos. Where no memory cgroup can be made that run is skipped with the reason, and the test
# ends as skipped (exit 77) once the first run has passed.
# Usage: picture_readers_test.sh <application binary> <window-ping> <source folder> <drawing difference>
set -u
app=$1
ping=$2
source_dir=$3
difference=$4

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg djpeg heif-enc
session_start
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[PictureReader]
memoryLimitMiB=600
processorTimeSeconds=10

[ToolBarSettings]
extensionType=2
EOF

inputs="$work/inputs"
mkdir -p "$inputs"
/usr/bin/python3 "$source_dir/bench/tests/make_pictures.py" "$inputs" "icon.icns=icns-icon:512" \
    "declares 16 x 16.jpg=ico-png:19000" "holds a large png.icns=icns-png:19000" "animation.mng=mng:16000" \
    "phone.heic=heic-ispe:2400:1800:64" "map.svg=map:2000" "palette.bmp=bmp-palette:64:2:200" ||
    fail "the pictures were not made"
/usr/bin/python3 "$source_dir/bench/tests/make_drawings.py" "$inputs" "mock-up.svg=mockup:1920:1080" \
    "poster.svg=embedding:1920:1080:jpeg:6000:4000" "thumbnail.svg=embedding:1920:1080:png:320:240" \
    "wall.svg=embedding:1920:1080:flat:16000:16000" || fail "the drawings were not made"
# The pictures the drawings embed, kept where they were made, are no inputs.
mkdir -p "$work/embedded" && mv "$inputs"/.embedded-* "$work/embedded/" || fail "the embedded pictures were not put aside"
ffmpeg -v error -f lavfi -i "testsrc2=size=9000x9000" -frames:v 1 -c:v libwebp -lossless 1 -compression_level 0 \
    "$inputs/gradient.webp" || fail "ffmpeg"
scans="$work/scans"
mkdir -p "$scans"
/usr/bin/python3 "$source_dir/bench/tests/make_pdf_reproducers.py" --layouts "$scans" hidden-huffman-colour ||
    fail "the JPEG of hidden scans was not made"
printf '/* XPM */\nstatic char *x[] = {\n"4 4 1 1",\n"a allocation limit",\n"aaaa",\n"aaaa",\n"aaaa",\n"aaaa"};\n' \
    >"$inputs/colours.xpm"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="url(#%s)"/><g>' \
    "allocation limit" >"$inputs/drawing.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="url(#%s)"/><g>' \
    shade >"$inputs/past the allocation limit.svg"
/usr/bin/python3 -c 'import random, sys; r = random.Random(66); sys.stdout.buffer.write(bytes(r.randrange(1, 256) for _ in range(65536)))' \
    >"$inputs/noise.png" || fail "the noise was not made"

session_start_app 120 QT_LOGGING_RULES=qt.gui.imageio.warning=false
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
# The window's thread is watched from when the program has settled after its start and its first
# row.
session_first_row
session_wait_at_rest 2 120 || fail "the program did not settle after its start"
# ping_start: pings the window from now on. A paste reads the clipboard on the window's thread from
# its owner, the last xclip, which is watched with the window's threads.
ping_start() {
    local owner
    owner=$(session_clipboard_owner) || fail "no xclip serves the clipboard"
    session_ping_start --thread "$owner"
}
# ping_check: stops the pings and fails when the window's thread was held a second or more. What a
# busy machine adds to a ping while the threads wait for a processor is not the thread being held.
ping_check() {
    kill -TERM "$ping_pid"
    wait "$ping_pid"
    cat "$work/ping.out"
    local longest held
    longest=$(sed -n 's/^longest \([0-9]*\) ms.*/\1/p' "$work/ping.out")
    [ -n "$longest" ] || fail "the window never answered its ping"
    held=$(sed -n 's/^held \([0-9]*\) ms.*/\1/p' "$work/ping.out")
    [ -n "$held" ] || fail "the window's threads were not watched"
    [ "$held" -lt 1000 ] || fail "the window's thread was held $held ms (the longest answer took $longest ms)"
}

session_clipboard_files "$inputs"/*
ping_start

xdotool windowfocus --sync "$window" || fail "could not focus the main window"
xdotool key --clearmodifiers ctrl+v

compressed=(icon phone map palette mock-up poster thumbnail)
too_large=(gradient.webp "declares 16 x 16.jpg" "holds a large png.icns" animation.mng wall.svg)
unreadable=(colours.xpm drawing.svg "past the allocation limit.svg" noise.png)
all_done() {
    local stem name
    for stem in "${compressed[@]}"; do [ -f "$output/$stem.jpeg" ] || return 1; done
    for name in "${too_large[@]}" "${unreadable[@]}"; do session_end_lines "$inputs/$name" <"$log_file" | grep -q . || return 1; done
}
session_wait 600 all_done || fail "not every pasted file was compressed or refused within ten minutes"
for name in "${too_large[@]}"; do
    grep -F "$inputs/$name: " "$log_file" | grep -q "too large to read" ||
        fail "$name did not fail as a picture too large to read: $(grep -F "$inputs/$name: " "$log_file")"
    [ -z "$(ls "$output/${name%.*}".* 2>/dev/null)" ] || fail "$name was written"
done
for name in "${unreadable[@]}"; do
    session_end_lines "$inputs/$name" <"$log_file" | grep -q "cannot be read" ||
        fail "$name did not fail as a file that cannot be read: $(grep -F "$inputs/$name: " "$log_file")"
    ! grep -F "$inputs/$name: " "$log_file" | grep -q "read again alone" || fail "$name was read again alone"
    [ -z "$(ls "$output/${name%.*}".* 2>/dev/null)" ] || fail "$name was written"
done
# The reader of the lossless WebP met the image reader's allocation limit, as it reported.
grep -F "$inputs/gradient.webp: " "$log_file" | grep -q "refused the picture by its allocation limit" ||
    fail "the WebP's reader did not report the image reader's allocation limit"
# The BMP's pixels lie past its palette: black, as Qt's conversion has always made them.
djpeg -pnm "$output/palette.jpeg" | /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = data[-64 * 64 * 3:]
sys.exit(0 if data.startswith(b"P6") and max(pixels) <= 2 else "not black: " + repr(pixels[:12]))' ||
    fail "palette.jpeg is not the black picture the BMP has always given"
# The HEIC was read alone after its share, as its reader met the limit of that share.
grep -F "$inputs/phone.heic: " "$log_file" | grep -q "read again alone" || fail "the HEIC was not read again alone"
# The drawings whose pictures were refused memory on their shares were read again alone, the one of
# a small picture once; the one whose picture passes the whole limit says why it is too large.
for name in mock-up.svg poster.svg; do
    grep -F "$inputs/$name: " "$log_file" | grep -q "read again alone" || fail "$name was not read again alone"
done
reads=$(grep -cF "$inputs/thumbnail.svg: read by a picture reader" "$log_file")
[ "$reads" -eq 1 ] || fail "thumbnail.svg was given $reads readers"
session_end_lines "$inputs/wall.svg" <"$log_file" | grep -q "drawn without" ||
    fail "wall.svg did not fail for the picture it was drawn without: $(grep -F "$inputs/wall.svg: " "$log_file")"
# Each output holds its pictures: close to the drawing as drawn without limits, far from its twin
# without its pictures (the output of a drawing drawn without them).
for stem in mock-up poster thumbnail; do
    sed -E 's/<image [^>]*\/>//g' "$inputs/$stem.svg" >"$work/$stem without pictures.svg"
    with=$("$difference" "$inputs/$stem.svg" "$output/$stem.jpeg") || fail "$stem.jpeg cannot be compared with its drawing"
    without=$("$difference" "$work/$stem without pictures.svg" "$output/$stem.jpeg") ||
        fail "$stem.jpeg cannot be compared with its twin"
    echo "$stem.jpeg against its drawing: $with; against its twin without pictures: $without"
    awk -v with="$with" -v without="$without" 'BEGIN {
        split(with, a, " "); split(without, b, " ")
        exit !(a[4] < 6 && b[4] > 30) }' || fail "$stem.jpeg does not hold the pictures its drawing embeds"
done

ping_check

# The JPEG of hidden scans as picture data.
session_clipboard_data image/jpeg "$scans/hidden-huffman-colour.jpg"
ping_start
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
refused() { grep -q "Pasted Image: the JPEG cannot be decoded" "$log_file"; }
session_wait 120 refused || fail "the pasted JPEG of hidden scans was not refused"
[ -z "$(ls "$output"/Pasted* 2>/dev/null)" ] || fail "the pasted JPEG of hidden scans was written"

ping_check

# Every reader has ended and was reaped.
[ "$(session_readers)" -eq 0 ] || fail "$(session_readers) picture readers are left"
session_quit_app 120

# The collages in a session of 1.5 GiB.
if ! session_memory_cgroup $((1536 << 20)); then
    echo "SKIPPED: the collages in a memory cgroup: no memory cgroup for the program: $cgroup_why"
    exit 77
fi
echo "the program runs in $session_cgroup, limited to 1536 MiB"
collages="$work/collages"
mkdir -p "$collages"
/usr/bin/python3 "$source_dir/bench/tests/make_drawings.py" "$collages" "collage.svg=collage:1920:1080:8" ||
    fail "the collage was not made"
for i in 1 2 3 4; do ln "$collages/collage.svg" "$collages/collage $i.svg" || fail "the collages were not linked"; done
rm -f "$output"/*
printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=2\n' >"$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
session_start_app 120
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$XDG_CONFIG_HOME/zelto.app/$app_name.conf" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
session_clipboard_files "$collages/collage "[1-4].svg
session_view_drawn
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
collages_ended() {
    local i
    session_app_ended && fail "the program ended (the kernel's log says why: dmesg | grep -i 'out of memory')"
    for i in 1 2 3 4; do
        [ -f "$output/collage $i.jpeg" ] || session_end_lines "$collages/collage $i.svg" <"$log_file" | grep -q . || return 1
    done
}
session_wait 1200 collages_ended || fail "the collages were not written or refused within 20 minutes"
grep -F "$collages/collage " "$log_file" | grep -E ": (read by a picture reader|the picture reader|.*too large)" | sed 's/^.*\] //'
for i in 1 2 3 4; do
    [ -f "$output/collage $i.jpeg" ] ||
        fail "collage $i.svg was not written: $(session_end_lines "$collages/collage $i.svg" <"$log_file")"
done
# Each holds its photos, as the first one shows.
with=$("$difference" "$collages/collage.svg" "$output/collage 1.jpeg") || fail "collage 1.jpeg cannot be compared with its drawing"
echo "collage 1.jpeg against its drawing: $with"
awk -v with="$with" 'BEGIN { split(with, a, " "); exit !(a[4] < 6) }' || fail "collage 1.jpeg does not hold the photos its drawing embeds"
echo "the cgroup held at most $(($(session_cgroup_peak_bytes) >> 20)) MiB"
session_wait_at_rest 2 600 || fail "the program did not settle after the collages"
session_quit_app 120
echo "PASS"
