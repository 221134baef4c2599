#!/bin/bash
# Drawings and the pictures they reference, in the real program under Xvfb with JPEG as the output
# format. In the user's Downloads, beside a green picture (beside.png) and a named pipe (pipe.png),
# drawings of 120 x 120 (a blue ground, a picture over the middle 40 x 40, padded to 20 KB so that
# their outputs are smaller, the compressed one with what does not compress):
#   beside.svg        the picture beside it                      drawn, no warning
#   embedded.svg      a green picture embedded (base64)          drawn, no warning
#   compressed.svgz   "beside.png" inside a compressed drawing   drawn, no warning
#   zero.svg          the picture beside it at width 0           not drawn, no warning
#   plain href.svg    href="beside.png" (SVG 2, no xlink:)       left out: a form not drawn
#   data.svg          a data address that is not base64          left out: a form not drawn
#   no size.svg       the picture beside it with no size         left out: a form not drawn
#   itself.svg        a reference to itself                      left out: a form not drawn
#   missing.svg       a file that is not there                   left out: not a file
#   pipe.svg          the named pipe                             left out: not a file
#   absolute.svg      the absolute path of ~/Pictures/private.png (red)   left out: outside
#   parent.svg        ../Pictures/private.png                    left out: outside
#   three.svg         the private picture, the pipe and itself   three left out, for each reason
# then, pasted after those (the list shows the newest first, and the probe sees the rows in view):
#   members.svgz      a drawing like compressed.svgz stored as two gzip members, cut
#                     within the document                        drawn, no warning
#   referenced.svg    a compressed drawing in sub/ whose picture lies beside it   drawn, no warning
#   pattern.svg       a design tool's export of the picture beside it placed in a shape: a pattern
#                     that <use>s an image element of the definitions      left out: a form not drawn
# then the drawing of absolute.svg pasted as data (image/svg+xml), which has no folder: left out;
# then four large photos, a PNG and a drawing, the PNG replaced by a named pipe while the photos
# compress: its row fails with "Unsupported input format" within seconds of its turn, the others
# are written.
# Each is written; a row whose pictures were left out says how many and why ("1 picture of the
# drawing was left out: outside the drawing's folder"), in fixed words, and nothing of the drawing's
# references; the others show their savings; where the picture goes each output shows it (green) or
# the ground (blue), never the private picture (red); the log names each reference left out, and
# why. The rows' texts are read through the probe loaded into the program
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
mkfifo "$inputs/pipe.png" || fail "mkfifo"
# drawing ATTRIBUTES [SIZE]: the drawing whose image element names its picture by ATTRIBUTES, of the
# size attributes SIZE (those of the middle 40 x 40 when not given); more image elements after it by
# the attributes of each further argument.
drawing() {
    local more
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="120">'
    printf '<!-- %s -->' "$(head -c 20000 /dev/zero | tr '\0' 'x')"
    printf '<rect width="120" height="120" fill="#0000ff"/>'
    printf '<image x="40" y="40" %s preserveAspectRatio="none" %s/>' "${2-width=\"40\" height=\"40\"}" "$1"
    for more in "${@:3}"; do printf '<image x="40" y="40" width="40" height="40" %s/>' "$more"; done
    printf '</svg>\n'
}
drawing 'xlink:href="beside.png"' >"$inputs/beside.svg"
drawing "xlink:href=\"data:image/png;base64,$(base64 -w0 "$inputs/beside.png")\"" >"$inputs/embedded.svg"
# Padded with what does not compress, so that its output is smaller too.
{ drawing 'xlink:href="beside.png"'; printf '<!-- %s -->\n' "$(head -c 15000 /dev/urandom | base64 -w0)"; } |
    gzip >"$inputs/compressed.svgz"
drawing 'xlink:href="beside.png"' 'width="0" height="40"' >"$inputs/zero.svg"
drawing 'href="beside.png"' >"$inputs/plain href.svg"
drawing 'xlink:href="data:image/png,%89PNG%0D%0A"' >"$inputs/data.svg"
drawing 'xlink:href="beside.png"' '' >"$inputs/no size.svg"
drawing 'xlink:href="itself.svg"' >"$inputs/itself.svg"
drawing 'xlink:href="missing.png"' >"$inputs/missing.svg"
drawing 'xlink:href="pipe.png"' >"$inputs/pipe.svg"
drawing "xlink:href=\"$HOME/Pictures/private.png\"" >"$inputs/absolute.svg"
drawing 'xlink:href="../Pictures/private.png"' >"$inputs/parent.svg"
drawing 'xlink:href="../Pictures/private.png"' 'width="40" height="40"' 'xlink:href="pipe.png"' 'xlink:href="three.svg"' \
    >"$inputs/three.svg"
drawn=(beside embedded compressed)
nothing=(zero)
# Each row whose pictures were left out, with what it says of them after its output's size.
outside="1 picture of the drawing was left out: outside the drawing's folder"
not_a_file="1 picture of the drawing was left out: not a file"
not_drawn="1 picture of the drawing was left out: in a form the program does not draw"
declare -A left_out=(
    ["plain href"]=$not_drawn [data]=$not_drawn ["no size"]=$not_drawn [itself]=$not_drawn
    [missing]=$not_a_file [pipe]=$not_a_file [absolute]=$outside [parent]=$outside
    [three]="3 pictures of the drawing were left out: outside the drawing's folder, not a file, in a form the program does not draw"
)

report="$work/probe.report"
session_start_app 120 LD_PRELOAD="$probe" UPDATE_PROBE_REPORT="$report"
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"

warning=" of the drawing w"
# shown TITLE: the text the row of TITLE shows last.
shown() { grep -F " row $1 | " "$report" | tail -n 1 | sed 's/^[0-9]* row [^|]* | //'; }
settled() {
    local stem
    for stem in "$@"; do
        [ -f "$output/$stem.jpeg" ] || return 1
        case $(shown "$stem") in *"$warning"*|*"space saved") ;; *) return 1 ;; esac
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
session_wait 300 settled "${drawn[@]}" "${nothing[@]}" "${!left_out[@]}" ||
    { cat "$report" >&2; fail "not every drawing was written and settled within five minutes"; }
# whole STEM COLOUR: the row of STEM says nothing was left out, the log neither, and its output shows
# COLOUR where the picture goes.
whole() {
    echo "$1: $(shown "$1")"
    case $(shown "$1") in *"$warning"*) fail "$1 warns though it left out no picture" ;; esac
    grep -F "$inputs/$1." "$log_file" | grep -q ": drawn without " && fail "the log says $1 was drawn without a picture"
    check "$1" "$2"
}
# without STEM TEXT: the row of STEM ends with TEXT, its output shows the ground where the picture
# goes, and the log names what it was drawn without.
without() {
    echo "$1: $(shown "$1")"
    case $(shown "$1") in *" · $2") ;; *) fail "$1 does not say how many pictures were left out and why" ;; esac
    check "$1" blue
    grep -F "$inputs/$1." "$log_file" | grep -q ": drawn without [0-9]* pictures\? it references: " ||
        fail "the log does not name what $1 was drawn without"
}
for stem in "${drawn[@]}"; do whole "$stem" green; done
for stem in "${nothing[@]}"; do whole "$stem" blue; done
for stem in "${!left_out[@]}"; do without "$stem" "${left_out[$stem]}"; done
# No text of a drawing reaches its row: only the fixed words.
grep -E " row [^|]* \| .*(png|svg|href|QSvg|data:)" "$report" && fail "a row shows what a drawing names"
# What the log names: the reference, and why.
said() { grep -F "$inputs/$1: drawn without " "$log_file" | grep -qF "$2"; }
said "plain href.svg" '<image> "beside.png" (in a form the program does not draw: no xlink:href' || fail "the plain href is not named"
said data.svg '<image> "data:image/png,%89PNG%0D%0A" (in a form the program does not draw: damaged' ||
    fail "the data address is not named"
said "no size.svg" '<image> "beside.png" (in a form the program does not draw: no width and height greater than 0)' ||
    fail "the picture with no size is not named"
said itself.svg '<image> "itself.svg" (in a form the program does not draw: a drawing being drawn already' ||
    fail "the reference to itself is not named"
said missing.svg '<image> "missing.png" (not a file: not there)' || fail "the missing file is not named"
said pipe.svg '<image> "pipe.png" (not a file: a named pipe)' || fail "the named pipe is not named"
said absolute.svg "<image> \"$HOME/Pictures/private.png\" (outside the drawing's folder)" || fail "the absolute path is not named"
said parent.svg '<image> "../Pictures/private.png" (outside the drawing'"'"'s folder)' || fail "the ../ reference is not named"
said three.svg "drawn without 3 pictures it references: " || fail "the log does not count the three pictures left out"

# Two gzip members, the first ending within the document, as gzip writes data given in two runs.
{ drawing 'xlink:href="beside.png"'; printf '<!-- %s -->\n' "$(head -c 15000 /dev/urandom | base64 -w0)"; } >"$work/members.svg"
{ head -c 100 "$work/members.svg" | gzip; tail -c +101 "$work/members.svg" | gzip; } >"$inputs/members.svgz"
mkdir -p "$inputs/sub"
cp "$inputs/beside.png" "$inputs/sub/beside.png" || fail "cp"
printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="40"><image width="40" height="40" xlink:href="beside.png"/></svg>\n' |
    gzip >"$inputs/sub/picture.svgz"
drawing 'xlink:href="sub/picture.svgz"' >"$inputs/referenced.svg"
{
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="120">'
    printf '<!-- %s -->' "$(head -c 20000 /dev/zero | tr '\0' 'x')"
    printf '<rect width="120" height="120" fill="#0000ff"/><defs><pattern id="pattern0" patternContentUnits="objectBoundingBox" width="1" height="1">'
    printf '<use xlink:href="#image0" transform="scale(0.025)"/></pattern><image id="image0" width="40" height="40" xlink:href="beside.png"/></defs>'
    printf '<rect x="40" y="40" width="40" height="40" fill="url(#pattern0)"/></svg>\n'
} >"$inputs/pattern.svg"
session_clipboard_files "$inputs/members.svgz" "$inputs/referenced.svg" "$inputs/pattern.svg"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
session_wait 300 settled members referenced pattern ||
    { cat "$report" >&2; fail "the drawings pasted after were not written and settled within five minutes"; }
whole members green
whole referenced green
without pattern "$not_drawn"
said pattern.svg '<image> "beside.png" (in a form the program does not draw: held by a pattern' || fail "the pattern's picture is not named"
grep -E " row [^|]* \| .*(png|svg|href|QSvg|data:)" "$report" && fail "a row shows what a drawing names"
if [ -n "${SCREENSHOTS:-}" ]; then
    mkdir -p "$SCREENSHOTS"
    import -window root "$SCREENSHOTS/drawing-references.png" && echo "the window: $SCREENSHOTS/drawing-references.png"
fi

# The drawing of absolute.svg pasted as data: it has no folder.
session_clipboard_data image/svg+xml "$inputs/absolute.svg"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
session_wait 120 settled "Pasted Image" || { cat "$report" >&2; fail "the pasted drawing was not written and settled"; }
echo "Pasted Image: $(shown "Pasted Image")"
case $(shown "Pasted Image") in *" · $outside") ;; *) fail "the pasted drawing does not say that its picture was left out and why" ;; esac
check "Pasted Image" blue
grep -F "Pasted Image: drawn without 1 picture it references: " "$log_file" |
    grep -qF "(outside the drawing's folder: a pasted drawing has no folder" ||
    fail "the log does not say why the pasted drawing's picture was refused"

# A PNG replaced by a named pipe after it was pasted, while the four photos pasted before it
# compress: at its turn its reader opens the file without waiting, and its row fails at once. The
# drawing pasted after it is let through in the drawings' own lane once every row before it was
# looked at (one after another, in the order pasted): the file is replaced only then.
for i in 1 2 3 4; do
    ffmpeg -v error -f lavfi -i "testsrc2=size=6000x4000" -frames:v 1 "$inputs/photo $i.png" || fail "ffmpeg"
done
cp "$inputs/beside.png" "$inputs/swapped.png" || fail "cp"
drawing 'xlink:href="beside.png"' >"$inputs/after.svg"
session_clipboard_files "$inputs/photo "[1-4].png "$inputs/swapped.png" "$inputs/after.svg"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
turn() { grep -qF "$inputs/$1: let through" "$log_file"; }
now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }
session_wait 120 turn after.svg || fail "the drawing pasted after the swapped file was not let through"
turn swapped.png && fail "the swapped file's turn came before it could be swapped: the photos before it were too quick"
rm -f "$inputs/swapped.png" && mkfifo "$inputs/swapped.png" || fail "mkfifo"
session_wait 300 turn swapped.png || fail "the swapped file's turn did not come"
turned=$(now_ms)
failed() { shown swapped | grep -qF "Unsupported input format"; }
session_wait 60 failed || fail "the swapped file's row does not fail: $(shown swapped)"
took=$(($(now_ms) - turned))
echo "swapped: $(shown swapped), $took ms after its turn"
grep -F "$inputs/swapped.png: " "$log_file" | grep -qF "the picture reader ended: cannot be read" ||
    fail "the swapped file's reader did not say it could not read it"
[ "$took" -le 20000 ] || fail "the swapped file's row failed $took ms after its turn"
session_wait 300 settled "photo 1" "photo 2" "photo 3" "photo 4" after ||
    { cat "$report" >&2; fail "the rows pasted beside the swapped file were not written"; }
rm -f "$inputs/swapped.png"

[ "$(session_readers)" -eq 0 ] || fail "$(session_readers) picture readers are left"
session_quit_app 120
echo "PASS"
