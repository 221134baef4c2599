#!/bin/bash
# End-to-end run of the Delete keys in a scrolled file list, on the application under Xvfb in a
# temporary home: sixteen files "row0" to "row15" are pasted and compressed; the list, newest first,
# is scrolled with real wheel notches and the pointer put on a row. Shift+Delete, answered with
# "Remove", deletes the file of the row under the pointer and no other output; Delete takes the
# row under the pointer out of the list and keeps its file; a key pressed right after another acts
# on the row that moved under the pointer. The whole table runs once per renderer the application
# may draw with: its own choice (here the software renderer, as OpenGL is drawn by the processor),
# the software renderer named, and OpenGL named. With SCREENSHOTS=<folder>, screenshots of the
# scrolled list with the hovered row and of the list at its end are saved there for each renderer.
# Usage: delete_keys_test.sh <application binary>
set -u
app=$1
count=16

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe import
session_start
session_row_files "$count"

# The window keeps its first size (no window manager). Its list starts 110 pixels below the top:
# a 16-pixel spacer, then rows of 64 pixels, each but the last with a 1-pixel separator line as its
# bottom line; a 34-pixel spacer ends the list. A wheel notch moves the list by 120 pixels.
list_top=110
# row_top INDEX SCROLLED: the window y of a row's top edge, the list scrolled by SCROLLED pixels.
row_top() { echo $((list_top + 16 + 64 * $1 - $2)); }

pixel() { import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'; }

# row_at TOP: waits until a row's top edge is at window y TOP: the separator line of the row above
# lies right above it. This is how the test knows where the list has scrolled to.
row_starts_at() { [ "$(pixel 200 $(($1 - 1)))" = "#E8E8E8" ] && [ "$(pixel 200 "$1")" = "#FFFFFF" ]; }
row_at() {
    session_wait 60 row_starts_at "$1" ||
        fail "$renderer: no row starts at y $1 of the window: the list did not scroll by whole wheel notches of 120 pixels"
}

shot() {
    [ -n "${SCREENSHOTS:-}" ] || return 0
    mkdir -p "$SCREENSHOTS"
    ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$SCREENSHOTS/$renderer-$1" || fail "screenshot"
}

# gone NAME: waits until that output is gone, then requires every other output not yet named to stay.
gone() {
    deleted+=("$1")
    session_wait 30 test ! -e "$output/$1"
    local want have
    want=$(for i in $(seq 0 $((count - 1))); do
               [[ " ${deleted[*]} " == *" row$i.jpg "* ]] || echo "row$i.jpg"
           done | sort)
    have=$(ls "$output" | sort)
    [ "$have" = "$want" ] || fail "$renderer: outputs left: $(echo $have); expected: $(echo $want)"
}

# hover X Y: the pointer on the list at window point (X, Y).
hover() { xdotool mousemove --window "$window" "$1" "$2"; }

# drawn_by: what Qt's scene graph said it draws with (QSG_INFO), from the application's output.
drawn_by() {
    if grep -q "Using QRhi with backend OpenGL" "$work/app.out"; then echo OpenGL
    elif grep -q "Loading backend software" "$work/app.out"; then echo software
    else echo "an unknown renderer"; fi
}

# keys_table RENDERER EXPECTED [NAME=VALUE...]: the sixteen files pasted into the application
# started with the given variables (and no other choice of renderer from the environment), which
# must make Qt Quick draw with EXPECTED ("" for whatever the application chooses itself), then the
# keys' table, then a clean quit.
keys_table() {
    renderer=$1
    local expected=$2
    shift 2
    rm -f "$output"/*
    deleted=()
    session_paste_rows "$count" -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND QSG_INFO=1 "$@"
    local drawn
    drawn=$(drawn_by)
    [ -z "$expected" ] || [ "$drawn" = "$expected" ] ||
        { cat "$work/app.out" >&2; fail "$renderer: the window was drawn by $drawn, not by $expected"; }
    eval "$(xdotool getwindowgeometry --shell "$window")"

    # One notch down: "row12", the fourth row, sits 120 pixels higher; the pointer rests 20 pixels
    # below its top edge. Shift+Delete deletes its file; then Delete takes "row11", which moved up
    # under the pointer, out of the list and keeps its file, and Shift+Delete, pressed right after
    # it, deletes the file of "row10", which moved up next.
    hover 300 300
    xdotool click 5
    top=$(row_top 3 120)
    row_at "$top"
    hover 300 $((top + 20))
    shot scrolled-hovered-row.png
    session_remove_file_answered
    gone row12.jpg
    hover 300 $((top + 20))
    session_remove_file_answered Delete
    gone row10.jpg

    # Thirteen rows left, rows 15, 14, 13, then 9 down to 0. Five notches down the list is at its
    # end, scrolled by 16 + 13 x 64 + 34 minus the list's height (the window's height - 110) pixels,
    # its footer spacer right above the window's bottom. The first row shown whole there, "row6",
    # goes with its file; the list, one row shorter, stays at its end, and the last row, "row0",
    # goes too.
    hover 300 300
    xdotool click --repeat 5 --delay 50 5
    end=$((16 + 13 * 64 + 34 - (HEIGHT - list_top)))
    first=$(((end - 16 + 63) / 64))
    top=$(row_top "$first" "$end")
    row_at "$top"
    hover 300 $((top + 20))
    shot end-hovered-first-row.png
    session_remove_file_answered
    gone row6.jpg
    top=$((HEIGHT - 34 - 64))
    row_at "$top"
    hover 300 $((top + 20))
    shot end-hovered-last-row.png
    session_remove_file_answered
    gone row0.jpg

    session_quit_app 60
    echo "$renderer (drawn by $drawn): the Delete keys acted on the rows under the pointer, scrolled one notch and to the end"
}

# The renderers: the application's own choice (the software renderer where OpenGL is drawn by the
# processor, as under Xvfb), then each named in the environment.
keys_table default ""
keys_table software software QT_QUICK_BACKEND=software
keys_table OpenGL OpenGL QSG_RHI_BACKEND=opengl
echo "PASS: the Delete keys acted on the rows under the pointer under every renderer"
