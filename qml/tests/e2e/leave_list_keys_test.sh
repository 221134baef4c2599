#!/bin/bash
# End-to-end run of the Delete keys after the pointer has left the list, on the application under
# Xvfb in a temporary home: seven files "row0" to "row6", each a picture of one colour of its own,
# are pasted and compressed. A row is clicked, and the pointer leaves the list through a part where
# no row is drawn: through the left margin out of the window, or through the header spacer into the
# toolbar. Delete, or Shift+Delete answered with "Remove", then acts on the clicked row at once (the
# row leaves the list; Shift+Delete deletes its file and no other); after that, with the pointer
# resting on another row for a second, nothing more happens. The rows are told apart by the colour
# of their thumbnails.
# Usage: leave_list_keys_test.sh <application binary>
set -u
app=$1
count=7
colours=(0xD02020 0x20A040 0x2040D0 0xE0C020 0xA020C0 0x20B0C0 0xE07010)

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe import
session_start

inputs="$work/inputs"
mkdir -p "$inputs"
files=()
for i in $(seq 0 $((count - 1))); do
    ffmpeg -v error -f lavfi -i "color=c=${colours[$i]}:s=320x240" -frames:v 1 -q:v 2 "$inputs/row$i.jpg" || fail "ffmpeg"
    files+=("$inputs/row$i.jpg")
done
session_start_app 120
session_clipboard_files "${files[@]}"
session_paste_and_wait "$count"
[ "$valid" -eq "$count" ] || fail "expected $count valid outputs, found $valid"

# The window keeps its first size (no window manager) and lies away from the screen's left edge.
# Its list starts 110 pixels below the top: a 16-pixel spacer, then rows of 64 pixels, 866 pixels
# wide from x 17, each with its 40-pixel thumbnail 16 pixels from the row's left edge (a mark in
# its middle: its colour is read beside the mark). The toolbar has empty space 120 pixels from the
# window's right edge, 78 below its top.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -ge 40 ] || fail "the window lies at the screen's left edge"
list_top=110
row_y() { echo $((list_top + 16 + 64 * $1 + 32)); }

# colours_shown: the colour of each row's thumbnail, in list order, read from one picture of the
# column of pixels through the thumbnails.
rows=$count
colours_shown() {
    import -window root -crop "1x$((64 * rows))+$((X + 40))+$((Y + list_top + 16))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,\([0-9]*\):.*\(#[0-9A-F]\{6\}\).*/\1 \2/p' |
        awk '$1 % 64 == 44 { printf "%s ", $2 }'
}
# settled: what colours_shown gives once two reads 0.3 seconds apart agree.
read_agrees() {
    now=$(colours_shown)
    [ "$now" = "$before" ] && return 0
    before=$now
    return 1
}
settled() {
    local before="(not read)" now
    session_wait --every 0.3 60 read_agrees || fail "the list did not settle"
    echo "$now"
}
# list_is LIST: colours_shown gives LIST; what it gave is kept in `now`.
list_is() {
    now=$(colours_shown)
    [ "$now" = "$1" ]
}
# without LIST INDEX: the list with its INDEX-th word left out.
without() { echo "$1" | awk -v n="$2" '{ for (i = 1; i <= NF; ++i) if (i != n + 1) printf "%s ", $i }'; }
# outputs_are NAME...: the output folder holds exactly these files.
outputs_are() {
    local want have
    want=$(printf '%s.jpg\n' "$@" | sort)
    have=$(ls "$output" | sort)
    [ "$have" = "$want" ] || fail "$case_name: outputs $(echo $have); expected $(echo $want)"
}
# question_shown: the question's primary button is drawn below the window's centre.
question_shown() { [ "$(session_pixel $((WIDTH / 2 - 100)) $((HEIGHT / 2 + 68)))" = "#3F66FF" ]; }

# Every row's thumbnail drawn, each in a colour of its own: on a busy machine they come some time
# after the outputs.
colours_at_start=""
told_apart() {
    colours_at_start=$(colours_shown)
    [ "$(echo $colours_at_start | tr ' ' '\n' | sort -u | grep -c .)" -eq "$count" ]
}
session_wait 60 told_apart || fail "the rows' thumbnails cannot be told apart: $colours_at_start"

# The list shows the newest files first.
shown=()
for i in $(seq $((count - 1)) -1 0); do shown+=("row$i"); done
kept=("${shown[@]}")

# leave_and_press PATH KEY SLOT: the row at SLOT clicked, the pointer out of the list along PATH,
# KEY pressed; the row acts at once, and nothing more happens while the pointer rests on another row.
leave_and_press() {
    local path=$1 key=$2 slot=$3
    case_name="$path, $key"
    local before
    before=$(settled)
    local y
    y=$(row_y "$slot")
    xdotool mousemove --window "$window" 300 "$y" click 1
    sleep 0.3
    if [ "$path" = "through the margin" ]; then
        xdotool mousemove --window "$window" 8 "$y" sleep 1 mousemove $((X - 30)) $((Y + y))
    else
        xdotool mousemove --window "$window" 300 $((list_top + 8)) sleep 1 \
            mousemove --window "$window" $((WIDTH - 120)) 78
    fi
    sleep 1
    local gone=${shown[$slot]}
    local expected
    expected=$(without "$before" "$slot")
    rows=$((rows - 1))
    if [ "$key" = "Delete" ]; then
        xdotool key --clearmodifiers Delete
        local now=""
        session_wait 60 list_is "$expected" ||
            fail "$case_name: the clicked row $gone did not leave the list at once ($now, expected $expected)"
    else
        xdotool key --clearmodifiers shift+Delete
        session_wait 60 question_shown || fail "$case_name: no question about the clicked row $gone at once"
        xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2 + 68)) click 1
        local rest=() name
        for name in "${kept[@]}"; do [ "$name" = "$gone" ] || rest+=("$name"); done
        kept=("${rest[@]}")
        session_wait 30 test ! -e "$output/$gone.jpg"
        outputs_are "${kept[@]}"
        local now=""
        session_wait 60 list_is "$expected" || fail "$case_name: the list does not show the rows left ($now, expected $expected)"
    fi
    shown=("${shown[@]:0:$slot}" "${shown[@]:$((slot + 1))}")

    # The pointer rests on another row for a second: nothing more happens.
    xdotool mousemove --window "$window" 300 "$(row_y 0)"
    sleep 1
    [ "$(settled)" = "$expected" ] || fail "$case_name: a row went after the pointer came to rest on another one"
    question_shown && fail "$case_name: a question came after the pointer came to rest on another row"
    outputs_are "${kept[@]}"
    echo "ok: $case_name"
}

leave_and_press "through the margin" Delete 2
leave_and_press "through the margin" Shift+Delete 2
leave_and_press "through the header to the toolbar" Delete 3
leave_and_press "through the header to the toolbar" Shift+Delete 1

session_quit_app 60
echo "PASS: the Delete keys acted at once on the clicked row after the pointer left the list"
