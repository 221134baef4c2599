#!/bin/bash
# End-to-end runs of the comparison window's pictures on the application under Xvfb, with the
# software renderer and with OpenGL in turn, each in two runs of the program (rows compressed to
# PNG, the rows' texts and the list read through the probe of the installed application's tests):
#   original   what the user opened is drawn first. Two copies of a drawing of 400 x 240 (its top
#              half blue, its bottom half transparent), compressed, then six large photos pasted:
#              the first drawing compared while the photos compress shows its input within 15 s of
#              the click (the bound beside busy-machine.sh; about two seconds at rest), before the
#              photos are all written, and a tour of the views and of "Original" starts no second
#              reader of it. Then the other's output, replaced by solid red, is compared while the
#              reader program's starter is stopped (so that the drawing cannot be drawn yet; a
#              drawing of its own, as Qt keeps a picture it read for a while after its window
#              closed): the output's side of the slider shows red, the input's side that its
#              picture is coming and no red, nor once the drawing is drawn, where it is transparent.
#   files      every file the window opens is opened as a file and read as its row knows it: a
#              named pipe, a link to /dev/zero, a drawing referencing itself and the file cut short,
#              each put at the input path of one written row and at the output path of another;
#              each row compared and toured through the views: the window shows at once, the other
#              side's picture shows, the file's side shows no picture and no spinner but why, and
#              the window closes with Escape. A named pipe pasted beside a PNG ends its own row with
#              "Unsupported input format" while the PNG is written, and Quit ends the program.
# Every wait keeps room for a machine at load 30; what the window took is printed.
# With SCREENSHOTS=<folder>, screenshots of each step are saved there.
# Usage: comparison_files_test.sh <application binary> <probe> <source folder>
set -u
app=$1
probe=$2
source_dir=$3

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/comparison.sh"
session_require Xvfb xdotool xclip ffprobe import convert pdfimages
[ -f "$probe" ] || fail "no probe at $probe"
session_start
report="$work/probe.report"
conf="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
# PNG outputs; the reader program's starter kept for the whole run, so that it can be stopped.
cat >>"$conf" <<'EOF'

[ToolBarSettings]
extensionType=1

[PictureReader]
starterIdleSeconds=3600
EOF

inputs="$work/inputs"
mkdir -p "$inputs"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="240"><rect width="400" height="120" fill="#0000ff"/></svg>\n' \
    >"$inputs/drawing.svg"
cp "$inputs/drawing.svg" "$inputs/changed.svg"
# The large photos: the 20 MP photo of the corpus's PDF, or a photo-like picture of its size.
corpus=${VELMORA_IMAGE_CORPUS:-}
if [ -n "$corpus" ] && [ -f "$corpus/pdf/made-photos-img2pdf.pdf" ]; then
    pdfimages -f 1 -l 1 -j "$corpus/pdf/made-photos-img2pdf.pdf" "$work/page" && mv "$work/page-000.jpg" "$work/large.jpg" ||
        fail "the 20 MP photo was not taken out of the corpus's PDF"
else
    /usr/bin/python3 "$source_dir/bench/tests/make_pictures.py" "$work" large.jpg=photo:6028:3391 || fail "the photo was not made"
fi
for i in 1 2 3 4 5 6; do ln -f "$work/large.jpg" "$inputs/photo $i.jpg" || fail "the photos were not linked"; done
# The table's pictures: red fading to blue.
convert -size 300x200 gradient:red-blue "$work/small.png" || fail "convert"

# The program with the probe, on the renderer of the run; its log in `log_file`.
start_program() {
    rm -f "$report"
    if [ "$renderer" = software ]; then
        session_start_app 120 LD_PRELOAD="$probe" UPDATE_PROBE_REPORT="$report" QT_QUICK_BACKEND=software
    else
        session_start_app 120 LD_PRELOAD="$probe" UPDATE_PROBE_REPORT="$report" QSG_RHI_BACKEND=opengl
    fi
    comparison_moved
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -n 1 | cut -d' ' -f2-)
    [ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
}
# reported KIND: what the probe in the program started last reported last of that kind.
reported() { sed -n "s/^$app_pid $1\( \(.*\)\)\?\$/\2/p" "$report" 2>/dev/null | tail -n 1; }
# listed COUNT: the probe reported a list of COUNT rows, their titles in `rows`, the first at the top.
listed() { mapfile -t rows < <(reported list | sed 's/ | /\n/g'); [ "${#rows[@]}" -eq "$1" ]; }
# row_y TITLE: the middle of the row TITLE in the main window, with the list at its top.
row_y() {
    local i
    for i in "${!rows[@]}"; do [ "${rows[$i]}" = "$1" ] && { echo $((150 + 64 * i)); return; }; done
    fail "no row $1 in the list: ${rows[*]}"
}
now_ms() { echo $((${EPOCHREALTIME//[!0-9]/} / 1000)); }
app_lives() { kill -0 "$app_pid" 2>/dev/null || fail "$what: the program ended"; }
written() { compgen -G "$output/$1" | wc -l; }

# The boxes of the sides of the views, as "left width" in screen pixels: the slider view's beside
# the round handle on its line in the middle, side by side the halves, one picture the whole area.
side_box() {
    case $1-$2 in
        split-input) echo "$((area_left + 2)) 346" ;;
        split-output) echo "$((area_left + 404)) 346" ;;
        two-input) echo "$((area_left + 2)) 371" ;;
        two-output) echo "$((area_left + 379)) 371" ;;
        *) echo "$((area_left + 2)) $((area_width - 4))" ;;
    esac
}
# names VIEW SIDE DY: the colour names along the row DY pixels below the middle of the image area,
# across that side's box in the last screenshot.
names() {
    local left width
    read -r left width < <(side_box "$1" "$2")
    colours "$left" $((area_top + area_height / 2 + $3)) 1 0 "$width"
}
# count NAME: how many of the names on standard input are NAME.
count() { grep -cx "$1"; }
# middle VIEW SIDE: the screen x of the middle of the side (the slider's sides meet at the area's
# middle, side by side the halves lie either side of a 2-pixel line).
middle() {
    case $1-$2 in
        split-input) echo $((area_left + 188)) ;;
        split-output|two-output) echo $((area_left + 564)) ;;
        two-input) echo $((area_left + 187)) ;;
        *) echo $((area_left + 376)) ;;
    esac
}
# spinning VIEW SIDE: the spinner (white, turned and smoothed on the ground) turns in the middle of
# the side in the last screenshot.
spinning() {
    convert "$work/shot.png" -crop "48x48+$(($(middle "$1" "$2") - 24))+$((area_top + area_height / 2 - 24))" +repage \
        -depth 8 txt:- | awk 'NR > 1 { rgb = $2; gsub(/[()]/, "", rgb); split(rgb, v, ","); if (v[1] > 235 && v[2] > 235 && v[3] > 235) found = 1 }
                                END { exit !found }'
}
# marked VIEW SIDE: something other than the area's ground shows across the side's middle, within
# 12 pixels above and below it (the side's text).
marked() {
    local dy
    for dy in -12 -6 0 6 12; do
        [ "$(names "$1" "$2" "$dy" | grep -cvx grey)" -gt 0 ] && return 0
    done
    return 1
}

# ---- original: the drawing's input shows at once beside the rows, on its own side.
reads() { tail -n +"$log_from" "$log_file" | grep -cF "$inputs/drawing.svg: read for comparison by a picture reader"; }
# input_blue VIEW: the input's side shows the drawing's blue half above the middle and no red.
input_blue() {
    app_lives
    take_shot
    local top
    top=$(names "$1" input -100)
    [ "$(echo "$top" | count blue)" -gt 200 ] && [ "$(echo "$top" | count red)" -eq 0 ]
}
# starter: the reader program's starter, the child of the program that was started with --parent.
starter() {
    local pid
    for pid in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- ' --parent ' && echo "$pid"
    done
}
photos_written() { [ "$(written 'photo [1-6].png')" -eq 6 ]; }
coming() { app_lives; take_shot; spinning split input; }
red_output() {
    app_lives
    take_shot
    [ "$(names split output -100 | count red)" -gt 200 ]
}
original_row() {
    start_program
    session_clipboard_files "$inputs/drawing.svg" "$inputs/changed.svg"
    session_paste_and_wait 2
    [ "$valid" -eq 2 ] || fail "the drawings were not written"
    session_clipboard_files "$inputs/photo "[1-6].jpg
    session_view_drawn
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 listed 8 || fail "the photos' rows did not come: $(reported list)"
    what="original"
    log_from=$(($(wc -l <"$log_file") + 1))
    local clicked shown photos
    clicked=$(now_ms)
    comparison_open "$(row_y drawing)"
    session_wait 300 input_blue split || fail "$what: the drawing's input did not show"
    shown=$(($(now_ms) - clicked))
    photos=$(written 'photo [1-6].png')
    step_shot original-shown
    echo "original ($renderer): the drawing's input showed $shown ms after the click, with $photos of 6 photos written"
    [ "$shown" -le 15000 ] || fail "$what: the drawing's input showed $shown ms after the click, past 15 s"
    [ "$photos" -lt 6 ] || fail "$what: the photos were all written before the input showed; the row tells nothing"
    # A tour of the views: the input shows in each, read once.
    xdotool mousemove --window "$window" "${view_button[two]}" "$controls_y" sleep 0.3 click 1
    session_wait 60 input_blue two || fail "$what: side by side, the input did not show"
    xdotool mousemove --window "$window" "${view_button[one]}" "$controls_y" sleep 0.3 click 1 \
        mousemove --window "$window" "$original_x" "$controls_y" sleep 0.5 click 1
    session_wait 60 original_on || fail "$what: the switch did not turn on"
    session_wait 60 input_blue one || fail "$what: the input alone did not show"
    xdotool mousemove --window "$window" "${view_button[split]}" "$controls_y" sleep 0.3 click 1
    session_wait 60 input_blue split || fail "$what: back in the slider view, the input did not show"
    [ "$(reads)" -eq 1 ] || fail "$what: the drawing was read $(reads) times for the window"
    xdotool key Escape
    session_wait 60 comparison_closed || fail "$what: the comparison window did not close"
    session_wait 900 photos_written || fail "$what: the photos were not written"

    # Its output replaced by red, compared while nothing can draw the drawing.
    what="red output"
    convert -size 400x240 xc:red "$work/red.png" && mv "$work/red.png" "$output/changed.png" || fail "convert"
    local held
    held=$(starter)
    [ "$(echo "$held" | wc -w)" -eq 1 ] || fail "$what: not one reader program's starter runs: ${held:-none}"
    kill -STOP "$held" || fail "$what: the starter could not be stopped"
    stopped() { [ "$(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$held/stat" 2>/dev/null)" = T ]; }
    session_wait 10 stopped || fail "$what: the starter did not stop"
    comparison_open "$(row_y changed)"
    session_wait 60 red_output || fail "$what: the output's side did not show the red output"
    session_wait 60 coming || { step_shot red-not-coming; kill -CONT "$held"; fail "$what: the input's side did not show that it is coming"; }
    step_shot red-coming
    local side
    for side in -100 100; do
        [ "$(names split input "$side" | count red)" -eq 0 ] || { kill -CONT "$held"; fail "$what: the input's side shows the output"; }
    done
    kill -CONT "$held"
    session_wait 60 input_blue split || fail "$what: the input did not show once the starter went on"
    step_shot red-drawn
    # Where the drawing is transparent the input's side shows the area's ground, not the output.
    [ "$(names split input 100 | count grey)" -gt 300 ] || fail "$what: the transparent half shows $(names split input 100 | sort | uniq -c)"
    xdotool key Escape
    session_wait 60 comparison_closed || fail "$what: the comparison window did not close"
    session_quit_app 60
}

# ---- files: whatever lies at a row's paths, the window answers and reads only files.
# settled VIEW HOSTILE GOOD: the side HOSTILE shows no picture and no spinner, but why (its text,
# across its middle), and the side GOOD (none in the one-picture view) shows the row's picture.
settled() {
    app_lives
    take_shot
    [ "$(names "$1" "$2" -30 | grep -cvx grey)" -eq 0 ] && ! spinning "$1" "$2" && marked "$1" "$2" &&
        { [ -z "$3" ] || shows "$1" "$3"; }
}
# shows VIEW SIDE: the side shows a picture across most of it, 30 pixels above its middle.
shows() { [ "$(names "$1" "$2" -30 | grep -cvx grey)" -gt 100 ]; }
shows_alone() { app_lives; take_shot; shows one input; }
# tour TITLE WHERE: the row TITLE, whose file at WHERE (input or output) was replaced, compared in
# each view; the longest a view took to settle in `longest`.
tour() {
    local title=$1 where=$2 other step view hostile good started took
    other=$([ "$where" = input ] && echo output || echo input)
    comparison_open "$(row_y "$title")"
    session_wait 60 comparison_showing || fail "$title: the comparison window did not show"
    for step in opened two one original split; do
        what="$title, $step"
        view=$step
        case $step in
            opened) view=split ;;
            original)
                view=one
                xdotool mousemove --window "$window" "$original_x" "$controls_y" sleep 0.5 click 1
                session_wait 60 original_on || fail "$what: the switch did not turn on" ;;
            *) xdotool mousemove --window "$window" "${view_button[$view]}" "$controls_y" sleep 0.3 click 1 ;;
        esac
        hostile=$where good=$other
        # Alone: the output, or with "Original" on the input; the file's side, or the other's picture.
        if [ "$view" = one ]; then
            good=""
            [ "$([ "$step" = original ] && echo input || echo output)" = "$where" ] || hostile=""
        fi
        started=$(now_ms)
        xdotool mousemove --window "$window" 640 800
        if [ -n "$hostile" ]; then
            session_wait 60 settled "$view" "$hostile" "$good" ||
                fail "$what: the $where's side shows $(names "$view" "$hostile" -30 | sort | uniq -c | tr '\n' ' ')"
        else
            session_wait 60 shows_alone || fail "$what: the $other's picture did not show alone"
        fi
        took=$(($(now_ms) - started))
        [ "$took" -le "$longest" ] || longest=$took
        step_shot "$title-$step"
    done
    xdotool key Escape
    session_wait 60 comparison_closed || fail "$title: the comparison window did not close with Escape"
}
# replace KIND PATH: what KIND puts at PATH, a written picture file of the row.
replace() {
    local kind=$1 path=$2 name
    name=$(basename "$path")
    case $kind in
        pipe) rm -f "$path" && mkfifo "$path" ;;
        zero) ln -sfn /dev/zero "$path" ;;
        self)
            printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" height="240">%s</svg>\n' \
                "<image width=\"400\" height=\"240\" xlink:href=\"$name\"/>" >"$path.new" && mv "$path.new" "$path" ;;
        short) head -c "$(($(stat -c %s "$path") / 3))" "$path" >"$path.new" && mv "$path.new" "$path" ;;
    esac || fail "$kind could not be put at $path"
}
files_table() {
    start_program
    local kind where files=()
    for kind in pipe zero self short; do
        for where in input output; do
            cp "$work/small.png" "$inputs/$kind-$where.png"
            files+=("$inputs/$kind-$where.png")
        done
    done
    session_clipboard_files "${files[@]}"
    session_paste_and_wait 8
    [ "$valid" -eq 8 ] || fail "expected 8 outputs, found $valid"
    session_wait 60 listed 8 || fail "the list of eight rows was not reported: $(reported list)"
    for kind in pipe zero self short; do
        replace "$kind" "$inputs/$kind-input.png"
        replace "$kind" "$output/$kind-output.png"
    done
    longest=0
    for kind in pipe zero self short; do
        for where in input output; do
            tour "$kind-$where" "$where"
        done
    done
    echo "files ($renderer): each view settled within $longest ms at most"

    # A named pipe pasted beside a PNG.
    what="a pasted pipe"
    mkfifo "$inputs/pasted pipe.png" || fail "mkfifo"
    cp "$work/small.png" "$inputs/beside.png"
    session_clipboard_files "$inputs/pasted pipe.png" "$inputs/beside.png"
    session_view_drawn
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 test -f "$output/beside.png" || fail "$what: the PNG pasted beside it was not written"
    session_wait 60 grep -q "^$app_pid row pasted pipe | .*Unsupported input format" "$report" ||
        fail "$what: its row does not say so: $(grep "^$app_pid row pasted pipe" "$report" | tail -n 1)"
    take_shot
    step_shot files-list
    rm -f "$inputs/pasted pipe.png"
    session_quit_app 60
}

for renderer in software opengl; do
    rm -f "$output"/*
    original_row
    echo "PASS: original ($renderer)"
    rm -f "$output"/* "$inputs"/*-input.png "$inputs"/*-output.png
    files_table
    echo "PASS: files ($renderer)"
done
echo "PASS"
