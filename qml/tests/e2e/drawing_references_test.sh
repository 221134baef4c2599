#!/bin/bash
# Drawings and the pictures they reference, in the real program under Xvfb with JPEG as the output
# format. In the user's Downloads, beside a green picture (beside.png), drawings of 120 x 120 (a blue
# ground, a picture over the middle 40 x 40, padded to 20 KB so that their outputs are smaller):
#   beside.svg        the picture beside it                      drawn, no warning
#   embedded.svg      a green picture embedded (base64)          drawn, no warning
#   plain href.svg    href="beside.png" (SVG 2, no xlink:)       left out
#   data.svg          a data address that is not base64          left out
#   compressed.svgz   "beside.png" inside a compressed drawing   left out
#   missing.svg       a file that is not there                   left out
#   absolute.svg      the absolute path of ~/Pictures/private.png (red)   left out
#   parent.svg        ../Pictures/private.png                    left out
# then the drawing of absolute.svg pasted as data (image/svg+xml), which has no folder: left out.
# Each is written; a row whose picture was left out says so ("A picture of the drawing was left
# out"), the others show their savings; where the picture goes each output shows it (green) or the
# ground (blue), never the private picture (red); the log names each reference left out, and why a
# file was refused. The rows' texts are read through the probe loaded into the program
# (app/tests/support/update_dialog_probe.cpp); with SCREENSHOTS=<folder> the window is saved there
# once every row has settled.
# Usage: drawing_references_test.sh <application binary> <probe>
set -u
app=$1
probe=$2

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg djpeg gzip import
session_start
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[ToolBarSettings]
extensionType=2
EOF

inputs="$HOME/Downloads"
mkdir -p "$inputs" "$HOME/Pictures"
ffmpeg -v error -f lavfi -i "color=c=0x00ff00:s=40x40" -frames:v 1 "$inputs/beside.png" &&
    ffmpeg -v error -f lavfi -i "color=c=0xff0000:s=40x40" -frames:v 1 "$HOME/Pictures/private.png" ||
    fail "ffmpeg"
# drawing ATTRIBUTES: the drawing whose image element names its picture by ATTRIBUTES.
drawing() {
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="120">'
    printf '<!-- %s -->' "$(head -c 20000 /dev/zero | tr '\0' 'x')"
    printf '<rect width="120" height="120" fill="#0000ff"/>'
    printf '<image x="40" y="40" width="40" height="40" preserveAspectRatio="none" %s/></svg>\n' "$1"
}
drawing 'xlink:href="beside.png"' >"$inputs/beside.svg"
drawing "xlink:href=\"data:image/png;base64,$(base64 -w0 "$inputs/beside.png")\"" >"$inputs/embedded.svg"
drawing 'href="beside.png"' >"$inputs/plain href.svg"
drawing 'xlink:href="data:image/png,%89PNG%0D%0A"' >"$inputs/data.svg"
drawing 'xlink:href="beside.png"' | gzip >"$inputs/compressed.svgz"
drawing 'xlink:href="missing.png"' >"$inputs/missing.svg"
drawing "xlink:href=\"$HOME/Pictures/private.png\"" >"$inputs/absolute.svg"
drawing 'xlink:href="../Pictures/private.png"' >"$inputs/parent.svg"
drawn=(beside embedded)
left_out=("plain href" data compressed missing absolute parent)

report="$work/probe.report"
session_start_app 120 LD_PRELOAD="$probe" UPDATE_PROBE_REPORT="$report"
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"

warning="A picture of the drawing was left out"
# shown TITLE: the text the row of TITLE shows last.
shown() { grep -F " row $1 | " "$report" | tail -n 1 | sed 's/^[0-9]* row [^|]* | //'; }
settled() {
    local stem
    for stem in "$@"; do
        [ -f "$output/$stem.jpeg" ] || return 1
        case $(shown "$stem") in *"$warning"|*"space saved") ;; *) return 1 ;; esac
    done
}
# middle OUTPUT: how many pixels of the picture's place in OUTPUT are green, blue and red: the middle
# 24 x 24 of it, which the ground's colour does not reach through the JPEG's blocks of colour.
middle() {
    djpeg -pnm "$1" | /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]
near = lambda p, c: all(abs(a - b) < 60 for a, b in zip(p, c))
counts = {"green": 0, "blue": 0, "red": 0}
for y in range(52, 76):
    for x in range(52, 76):
        p = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
        for name, colour in (("green", (0, 255, 0)), ("blue", (0, 0, 255)), ("red", (255, 0, 0))):
            counts[name] += near(p, colour)
print(counts["green"], counts["blue"], counts["red"])'
}
# check STEM COLOUR: the output of STEM shows COLOUR (green or blue) where the picture goes, and no red.
check() {
    local green blue red
    read -r green blue red < <(middle "$output/$1.jpeg") || fail "$1.jpeg cannot be read"
    echo "$1.jpeg: $green green, $blue blue, $red red of 24 x 24 where the picture goes"
    [ "$red" -eq 0 ] || fail "$1.jpeg holds the private picture from outside its folder"
    case $2 in
        green) [ "$green" -eq 576 ] || fail "$1.jpeg does not hold its picture" ;;
        blue) [ "$blue" -eq 576 ] || fail "$1.jpeg does not show its ground where its picture was left out" ;;
    esac
}

session_clipboard_files "$inputs"/*.svg "$inputs"/*.svgz
xdotool windowfocus --sync "$window" || fail "could not focus the main window"
xdotool key --clearmodifiers ctrl+v
session_wait 300 settled "${drawn[@]}" "${left_out[@]}" ||
    { cat "$report" >&2; fail "not every drawing was written and settled within five minutes"; }
for stem in "${drawn[@]}"; do
    echo "$stem: $(shown "$stem")"
    case $(shown "$stem") in *"$warning"*) fail "$stem warns though its picture was drawn" ;; esac
    check "$stem" green
done
for stem in "${left_out[@]}"; do
    echo "$stem: $(shown "$stem")"
    case $(shown "$stem") in *" · $warning") ;; *) fail "$stem does not say that its picture was left out" ;; esac
    check "$stem" blue
    grep -F "$inputs/$stem." "$log_file" | grep -q ": drawn without pictures it references: " ||
        fail "the log does not name what $stem was drawn without"
done
# What the log names: the reference, and why a file was refused.
said() { grep -F "$inputs/$1: drawn without pictures it references: " "$log_file" | grep -qF "$2"; }
said "plain href.svg" "QSvgHandler: Image filename is empty" || fail "the plain href is not named"
said data.svg '"data:image/png,%89PNG%0D%0A"' || fail "the data address is not named"
said compressed.svgz '"beside.png" (not a path in the drawing'"'"'s folder)' || fail "the compressed drawing's reference is not named"
said missing.svg "$inputs/missing.png" || fail "the missing file is not named"
said absolute.svg "$HOME/Pictures/private.png\" (outside the drawing's folder)" || fail "the absolute path is not named"
said parent.svg "$inputs/../Pictures/private.png\" (outside the drawing's folder)" || fail "the ../ reference is not named"
if [ -n "${SCREENSHOTS:-}" ]; then
    mkdir -p "$SCREENSHOTS"
    import -window root "$SCREENSHOTS/drawing-references.png" && echo "the window: $SCREENSHOTS/drawing-references.png"
fi

# The drawing of absolute.svg pasted as data: it has no folder.
session_clipboard_data image/svg+xml "$inputs/absolute.svg"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
session_wait 120 settled "Pasted Image" || { cat "$report" >&2; fail "the pasted drawing was not written and settled"; }
echo "Pasted Image: $(shown "Pasted Image")"
case $(shown "Pasted Image") in *" · $warning") ;; *) fail "the pasted drawing does not say that its picture was left out" ;; esac
check "Pasted Image" blue
grep -F "Pasted Image: drawn without pictures it references: " "$log_file" | grep -qF "(a pasted drawing has no folder" ||
    fail "the log does not say why the pasted drawing's picture was refused"

[ "$(session_readers)" -eq 0 ] || fail "$(session_readers) picture readers are left"
session_quit_app 120
echo "PASS"
