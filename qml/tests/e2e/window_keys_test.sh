#!/bin/bash
# End-to-end run of the main window's keys, on the application under Xvfb in a temporary home:
# forty files "row0" to "row39" are pasted and compressed with the toolbar set to a target size in
# percent, so that its size field shows. From each of five states (right after the paste, after a
# click on a row, after a click beside the rows, after typing in the size field and then a click on
# a row or on empty toolbar space) the keys must reach their target: Down scrolls the list and Up
# scrolls it back, Ctrl+V adds the file on the clipboard, Delete takes the row under the pointer
# out of the list and keeps its file, and Shift+Delete, answered with "Remove", deletes the file of
# the row under the pointer. With SCREENSHOTS=<folder>, a screenshot of the window after the last
# state is saved there.
# Usage: window_keys_test.sh <application binary>
set -u
app=$1
count=40

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe import compare
session_start
# File Size in percent: the target is 10 % below the input, which these pictures reach.
printf '[ToolBarSettings]\noptimization=2\nunitSize=3\nfileSizePercent=10\n' >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf"

session_paste_rows "$count"

# The window keeps its first size (no window manager). Its list starts 110 pixels below the top:
# a 16-pixel spacer, then rows of 64 pixels; the toolbar's controls are centred 78 pixels below the
# top. The list shows the newest files first: `shown` holds the rows' names in list order.
eval "$(xdotool getwindowgeometry --shell "$window")"
list_top=110
shown=()
for i in $(seq $((count - 1)) -1 0); do shown+=("row$i"); done

# list_shot FILE: what the list shows, saved to FILE.
list_shot() {
    import -window root -crop "${WIDTH}x$((HEIGHT - list_top))+$X+$((Y + list_top))" +repage "$1" 2>/dev/null ||
        fail "no picture of the list"
}
# same_pictures A B: the two pictures differ nowhere beyond the rounding of the drawing (a picture
# drawn again after scrolling back may differ by a step of a colour at the thumbnails' edges).
same_pictures() {
    local differing
    differing=$(compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1)
    awk -v n="$differing" 'BEGIN { exit !(n + 0 == 0) }'
}
# shot_repeated FILE: one more picture, and whether it is the third alike in a row (`same` counts
# the pictures alike before it; -1 when FILE holds none yet).
shot_repeated() {
    if [ "$same" -lt 0 ]; then
        list_shot "$1"
        same=0
        return 1
    fi
    list_shot "$work/now.png"
    if same_pictures "$1" "$work/now.png"; then
        same=$((same + 1))
        [ "$same" -eq 2 ]
    else
        same=0
        mv "$work/now.png" "$1"
        return 1
    fi
}
# settled_shot FILE: what the list shows once three pictures in a row, taken 0.2 seconds apart, are
# the same (a row whose job just ended may still be drawn anew).
settled_shot() {
    local same=-1
    session_wait --every 0.2 60 shot_repeated "$1" || fail "the list did not settle"
}
# shows is|not FILE: waits until the list shows (or no longer shows) the picture in FILE.
shows_now() {
    list_shot "$work/now.png"
    if same_pictures "$2" "$work/now.png"; then [ "$1" = is ]; else [ "$1" = not ]; fi
}
shows() { session_wait --every 0.2 60 shows_now "$@"; }
# row_y INDEX: a window y inside the row at that place of the unscrolled list.
row_y() { echo $((list_top + 16 + 64 * $1 + 24)); }
# outputs_match: the output folder holds exactly the files in `want`; what it holds is kept in `have`.
outputs_match() {
    have=$(ls "$output" | sort)
    [ "$have" = "$want" ]
}
# outputs_are: the output folder holds exactly the files of the names in `kept`.
outputs_are() {
    local want have
    want=$(printf '%s.jpg\n' "${kept[@]}" | sort)
    session_wait 60 outputs_match && return 0
    fail "$1: outputs $(echo $have); expected $(echo $want)"
}
kept=("${shown[@]}")

# check_keys STATE: Down, Up, Ctrl+V, Delete and Shift+Delete from the state just made.
extra=0
check_keys() {
    local state=$1
    settled_shot "$work/before.png"
    xdotool key Down
    shows not "$work/before.png" || fail "$state: Down did not scroll the list"
    xdotool key Up
    shows is "$work/before.png" || fail "$state: Up did not scroll the list back"

    local name="extra$extra"
    extra=$((extra + 1))
    cp "$inputs/row0.jpg" "$inputs/$name.jpg"
    session_clipboard_files "$inputs/$name.jpg"
    xdotool key --clearmodifiers ctrl+v
    shown=("$name" "${shown[@]}")
    kept+=("$name")
    outputs_are "$state: Ctrl+V"

    # The third row leaves the list with Delete and keeps its file; the row that moves up under the
    # pointer goes with its file on Shift+Delete.
    xdotool mousemove --window "$window" 300 "$(row_y 2)"
    settled_shot "$work/before.png"
    xdotool key Delete
    shows not "$work/before.png" || fail "$state: Delete did not take the row under the pointer out of the list"
    shown=("${shown[@]:0:2}" "${shown[@]:3}")
    settled_shot "$work/before.png"
    local gone=${shown[2]}
    session_remove_file_answered
    shown=("${shown[@]:0:2}" "${shown[@]:3}")
    local name_kept rest=()
    for name_kept in "${kept[@]}"; do [ "$name_kept" = "$gone" ] || rest+=("$name_kept"); done
    kept=("${rest[@]}")
    outputs_are "$state: Shift+Delete on $gone"
    echo "ok: $state"
}

check_keys "after the paste"

xdotool mousemove --window "$window" 300 "$(row_y 5)" click 1
check_keys "after a click on a row"

xdotool mousemove --window "$window" 8 "$(row_y 5)" click 1
check_keys "after a click beside the rows"

# The size field: the first stretch of its grey background across the toolbar.
field_x=""
run=0
while read -r x colour; do
    if [ "$colour" = "#E8E8E8" ]; then run=$((run + 1)); else run=0; fi
    [ "$run" -eq 40 ] && { field_x=$((x - 20)); break; }
done < <(import -window root -crop "${WIDTH}x1+$X+$((Y + 78))" -depth 8 txt:- 2>/dev/null |
         sed -n 's/^\([0-9]*\),0:.*\(#[0-9A-F]\{6\}\).*/\1 \2/p')
[ -n "$field_x" ] || fail "no size field in the toolbar"
# type_size VALUE X Y: a click into the size field, every character replaced by VALUE, then a click
# at X, Y; the value is stored once that click ends the edit.
type_size() {
    xdotool mousemove --window "$window" "$field_x" 78 click 1 sleep 0.3 key --clearmodifiers ctrl+a type "$1"
    xdotool mousemove --window "$window" "$2" "$3" click 1
    local settings="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
    session_wait 30 grep -q "^fileSizePercent=$1\$" "$settings" && return 0
    fail "the size $1 typed into the field was not stored"
}
type_size 15 300 "$(row_y 5)"
check_keys "after typing in the size field and a click on a row"
# Empty toolbar space lies between the unit's box and the control-panel button.
type_size 20 $((WIDTH - 120)) 78
check_keys "after typing in the size field and a click on empty toolbar space"

if [ -n "${SCREENSHOTS:-}" ]; then
    mkdir -p "$SCREENSHOTS"
    ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$SCREENSHOTS/window-keys.png" || fail "screenshot"
fi
session_quit_app 60
echo "PASS: the window's keys reached the list and its rows from every state"
