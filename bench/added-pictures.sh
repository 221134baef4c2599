#!/bin/bash
# What small files that declare huge pictures cost the running application: each case below is
# made here, put on the clipboard as a URI list and pasted into the main window under Xvfb (default
# toolbar: same format, Auto) in a fresh run of the application. Once the application has been idle
# for IDLE seconds (no processor time used), the case prints the processor time the application
# spent on the paste, its peak resident memory during it (VmHWM, reset before the paste), and
# whether each pasted file was compressed. The cases:
#   svg-as-jpg       a 137-byte SVG of 22000 x 22000 named photo.jpg (the reader is chosen by content)
#   svg-as-jpg-x4    four copies of it pasted at once
#   gif-screen       a 35-byte GIF whose screen is 16000 x 16000 (named .jpg: the reader is chosen by content)
#   webp-lossless    a 34-byte lossless WebP of 16383 x 16383
#   bmp-rle8         a 64-byte RLE8 BMP of 16000 x 16000 named .jpg
#   svg-circles      200 half-transparent circles on a 22000 x 22000 canvas (12.7 KB), named .jpg
#   tiff-jpeg-scans  a TIFF of one 8192 x 8192 strip of progressive JPEG data whose last scan comes
#                    300 more times, named .jpg
#   photo            control: an ordinary 6000 x 4000 photo (JPEG)
#
# Usage: added-pictures.sh <application binary> [CASE...]   (all cases when none is named)
# With MAX_CPU_S=<s> and/or MAX_RSS_MIB=<n> set, the run fails when a case passes either.
set -u
app=$1
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(svg-as-jpg svg-as-jpg-x4 gif-screen webp-lossless bmp-rle8 svg-circles tiff-jpeg-scans photo)
idle_seconds=${IDLE:-3}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg
python=/usr/bin/python3
[ -x "$python" ] || fail "Debian's python3 is not installed"

files="$work/files"
mkdir -p "$files"
"$python" - "$files" <<'EOF'
import os, random, struct, sys
out = sys.argv[1]

def write(name, data):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)

svg = (b'<svg xmlns="http://www.w3.org/2000/svg" width="22000" height="22000">'
       b'<rect x="0" y="0" width="22000" height="22000" fill="#33aa66"/></svg>\n')
write('svg-as-jpg.jpg', svg)

# Screen of 16000 x 16000, a table of two colours, one image of 1 x 1.
gif = (b'GIF89a' + struct.pack('<HHBBB', 16000, 16000, 0x80, 0, 0) + b'\0\0\0\xff\xff\xff'
       + b'\x2c' + struct.pack('<HHHHB', 0, 0, 1, 1, 0) + b'\x02\x02\x44\x01\x00\x3b')
write('gif-screen.jpg', gif)

# Lossless WebP of one colour: every prefix code has a single symbol, so the pixels take no bits.
bits, count = 0, 0
def put(value, width):
    global bits, count
    bits |= value << count
    count += width
put(16383 - 1, 14); put(16383 - 1, 14); put(0, 1); put(0, 3)
put(0, 1); put(0, 1); put(0, 1)  # no transform, no colour cache, no meta prefix codes
for symbol in (0x80, 0x40, 0x20, 0xff):  # green, red, blue, alpha: one 8-bit symbol each
    put(1, 1); put(0, 1); put(1, 1); put(symbol, 8)
put(1, 1); put(0, 1); put(0, 1); put(0, 1)  # distance: one 1-bit symbol
data = b'\x2f' + bits.to_bytes((count + 7) // 8, 'little')
chunk = b'VP8L' + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
write('webp-lossless.webp', b'RIFF' + struct.pack('<I', 4 + len(chunk)) + b'WEBP' + chunk)

# RLE8 BMP: a palette of one colour and an end-of-bitmap code.
palette, rle = b'\x20\x40\x80\x00', b'\x00\x01'
offset = 14 + 40 + len(palette)
info = struct.pack('<IiiHHIIiiII', 40, 16000, 16000, 1, 8, 1, len(rle), 2835, 2835, 1, 0)
bmp = b'BM' + struct.pack('<IHHI', offset + len(rle), 0, 0, offset) + info + palette + rle
write('bmp-rle8.jpg', bmp + b'\0' * (64 - len(bmp)))

rand = random.Random(5)
circles = ['<svg xmlns="http://www.w3.org/2000/svg" width="22000" height="22000">']
for _ in range(200):
    circles.append('<circle cx="%d" cy="%d" r="%d" fill="#%06x" fill-opacity=".5"/>'
                   % (rand.randrange(22000), rand.randrange(22000), rand.randrange(4000, 9000), rand.randrange(1 << 24)))
circles.append('</svg>\n')
write('svg-circles.jpg', '\n'.join(circles).encode())
EOF
[ -f "$files/svg-circles.jpg" ] || fail "the crafted files were not made"
for i in 1 2 3 4; do cp "$files/svg-as-jpg.jpg" "$files/svg-as-jpg-x4-$i.jpg"; done

# A TIFF of one strip of progressive JPEG data (8192 x 8192, flat colour) whose last scan, with
# the tables in front of it, comes 300 more times.
ffmpeg -v error -f lavfi -i "color=c=0x3366aa:size=8192x8192" -frames:v 1 -pix_fmt rgb24 -f image2pipe \
    -vcodec ppm - | cjpeg -progressive -quality 75 >"$work/strip.jpg" || fail "cjpeg"
"$python" - "$work/strip.jpg" "$files/tiff-jpeg-scans.jpg" <<'EOF'
import struct, sys
jpeg = open(sys.argv[1], 'rb').read()
end = jpeg.rfind(b'\xff\xd9')
last = jpeg.rfind(b'\xff\xda')
tables = jpeg.rfind(b'\xff\xc4', 0, last)
start = tables if tables > jpeg.rfind(b'\xff\xda', 0, last) else last
jpeg = jpeg[:end] + jpeg[start:end] * 300 + b'\xff\xd9'
frame = jpeg.find(b'\xff\xc2')
height, width = struct.unpack('>HH', jpeg[frame + 5:frame + 9])
entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, None), (259, 3, 1, 7), (262, 3, 1, 6),
           (273, 4, 1, None), (277, 3, 1, 3), (278, 4, 1, height), (279, 4, 1, len(jpeg)), (284, 3, 1, 1),
           (530, 3, 2, 2 | (2 << 16))]
bits_at = 8 + 2 + 12 * len(entries) + 4
strip_at = bits_at + 6
head = b'II*\0' + struct.pack('<IH', 8, len(entries))
for tag, kind, count, value in entries:
    value = {258: bits_at, 273: strip_at}.get(tag, value)
    head += struct.pack('<HHII', tag, kind, count, value)
head += struct.pack('<I', 0) + struct.pack('<HHH', 8, 8, 8)
open(sys.argv[2], 'wb').write(head + jpeg)
EOF
ffmpeg -v error -f lavfi -i "testsrc2=size=6000x4000" -vf "noise=alls=14:allf=t" -frames:v 1 -q:v 3 \
    "$files/photo.jpg" || fail "ffmpeg"

session_start

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status"; }
ticks_per_second=$(getconf CLK_TCK)

# at_rest: the application used no processor time (a tick at most) since the last look, for
# IDLE seconds now; run_case's `last` and `last_change` keep the last look and the last work seen.
at_rest() {
    session_app_ended && { tail -n 20 "$work/app.out" >&2; fail "$name: the application ended"; }
    local now
    now=$(cpu_ticks)
    if [ $((now - last)) -gt 1 ]; then last_change=$(date +%s); fi
    last=$now
    [ $(($(date +%s) - last_change)) -ge "$idle_seconds" ]
}

# run_case NAME FILE...: one fresh run of the application, the files pasted, then idle.
run_case() {
    local name=$1
    shift
    rm -rf "${output:?}"/* "$output"/.[!.]* 2>/dev/null
    session_start_app 60
    session_clipboard_files "$@"
    local before_cpu
    before_cpu=$(cpu_ticks)
    echo 5 >"/proc/$app_pid/clear_refs"  # the peak starts from the memory used now
    xdotool windowfocus --sync "$window" || fail "could not focus the main window"
    xdotool key --clearmodifiers ctrl+v
    local last last_change
    last=$(cpu_ticks)
    last_change=$(date +%s)
    session_wait --every 0.5 1800 at_rest ||
        fail "$name: the application did not come to rest within 30 minutes"
    local used=$((last - before_cpu)) peak compressed=0 file
    peak=$(peak_kib)
    for file in "$@"; do
        stem=$(basename "${file%.*}")
        ls "$output/$stem".* >/dev/null 2>&1 && compressed=$((compressed + 1))
    done
    session_quit_app 600
    awk -v n="$name" -v t="$used" -v hz="$ticks_per_second" -v p="$peak" -v c="$compressed" -v f="$#" \
        'BEGIN { printf "%-16s cpu %6.1f s  peak %6.0f MiB  compressed %d of %d\n", n, t / hz, p / 1024, c, f }'
    if [ -n "${MAX_CPU_S:-}" ] && [ "$used" -gt $((MAX_CPU_S * ticks_per_second)) ]; then
        fail "$name: more than $MAX_CPU_S s of processor time"
    fi
    if [ -n "${MAX_RSS_MIB:-}" ] && [ "$peak" -gt $((MAX_RSS_MIB * 1024)) ]; then
        fail "$name: peak resident memory above $MAX_RSS_MIB MiB"
    fi
}

for case in "${cases[@]}"; do
    case $case in
        svg-as-jpg-x4) run_case "$case" "$files"/svg-as-jpg-x4-*.jpg ;;
        webp-lossless) run_case "$case" "$files/webp-lossless.webp" ;;
        svg-as-jpg | gif-screen | bmp-rle8 | svg-circles | tiff-jpeg-scans | photo) run_case "$case" "$files/$case.jpg" ;;
        *) fail "unknown case $case" ;;
    esac
done
