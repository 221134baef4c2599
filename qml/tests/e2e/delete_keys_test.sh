#!/bin/bash
# End-to-end run of the Delete keys in a scrolled file list, on the application under Xvfb in a
# temporary home: sixteen files "row0" to "row15" are pasted and compressed; the list, newest first,
# is scrolled with real wheel notches and the pointer put on a row. Shift+Delete, answered with
# "Remove", deletes the file of the row under the pointer and no other output; Delete takes the
# row under the pointer out of the list and keeps its file; a key pressed right after another acts
# on the row that moved under the pointer. Then, with the list back at its top, two messages of the
# feed show as toasts over the rows: a key acts on a row under the pointer only where that row is
# what the window shows there. With the pointer on a toast the keys act as with the pointer off the
# list, on the selected row or on none; in the gap between the toasts the row there is under the
# pointer. With a row's context menu open they act through the menu only, on the menu's row; with
# the control panel or the settings open, on no row. The whole table runs once per renderer the
# application may draw with: its own choice (here the software renderer, as OpenGL is drawn by the
# processor), the software renderer named, and OpenGL named. The list's rows and the toasts are read
# through the probe loaded into the program (app/tests/support/update_dialog_probe.cpp). With
# SCREENSHOTS=<folder>, screenshots of the scrolled list with the hovered row, of the list at its
# end and of the pointer on a toast are saved there for each renderer.
# Usage: delete_keys_test.sh <application binary> <probe>
set -u
app=$1
probe=$2
count=16

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe import
[ -f "$probe" ] || fail "no probe at $probe"
session_start
session_row_files "$count"
report="$work/probe.report"

# Two messages in a feed file, each shown in an earlier run and shown at every start (permanent):
# the program's first fetch of messages, 30 s after its start, shows both as toasts, the second
# below the first.
feed="$work/messages.xml"
cat >"$feed" <<'EOF'
<feed>
<message><id>keys-older</id><permanent>true</permanent><title>An older message</title><content>Its text.</content></message>
<message><id>keys-newest</id><permanent>true</permanent><title>The newest message</title><content>Its text.</content></message>
</feed>
EOF
printf '[MessageCenter]\nkeys-older=true\nkeys-newest=true\n' >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
app_args=(--messages "$feed")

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

# outputs_left: every output not named in `deleted` is there, and no other.
outputs_left() {
    local want have
    want=$(for i in $(seq 0 $((count - 1))); do
               [[ " ${deleted[*]} " == *" row$i.jpg "* ]] || echo "row$i.jpg"
           done | sort)
    have=$(ls "$output" | sort)
    [ "$have" = "$want" ] || fail "$renderer: outputs left: $(echo $have); expected: $(echo $want)"
}
# gone NAME: waits until that output is gone, then requires every other output not yet named to stay.
gone() {
    deleted+=("$1")
    session_wait 30 test ! -e "$output/$1"
    outputs_left
}

# hover X Y: the pointer on the list at window point (X, Y).
hover() { xdotool mousemove --window "$window" "$1" "$2"; }

# drawn_by: what Qt's scene graph said it draws with (QSG_INFO), from the application's output.
drawn_by() {
    if grep -q "Using QRhi with backend OpenGL" "$work/app.out"; then echo OpenGL
    elif grep -q "Loading backend software" "$work/app.out"; then echo software
    else echo "an unknown renderer"; fi
}

# reported KIND: what the probe in the program started last reported last of that kind.
reported() { sed -n "s/^$app_pid $1\( \(.*\)\)\?\$/\2/p" "$report" 2>/dev/null | tail -n 1; }
# listed: the titles of the list's rows, in its order, as the probe reported them last, in `rows`.
list_reported() { grep -q "^$app_pid list " "$report" 2>/dev/null; }
listed() { mapfile -t rows < <(reported list | sed 's/ | /\n/g'); }
# list_lacks NAME: the list, as the probe reported it last, has no row NAME.
list_lacks() { [[ " $(reported list) |" != *" $1 |"* ]]; }
question_shown() { session_pixel_matches $((WIDTH / 2 - 100)) $((HEIGHT / 2 + 68)) is "#3F66FF"; }
# taken NAME WHAT: waits until the row NAME has left the list, then requires the list to hold every
# other row it held before (`rows`), in their order, and no question to be open; `rows` then holds
# the list. Keys act in the order they come: by the time NAME goes, every key pressed before the
# one that took it has acted.
taken() {
    local want=() row
    for row in "${rows[@]}"; do [ "$row" = "$1" ] || want+=("$row"); done
    session_wait 60 list_lacks "$1" ||
        fail "$renderer: $2: the row $1 did not leave the list ($(reported list))$(question_shown && echo '; a question is open')"
    listed
    [ "${rows[*]}" = "${want[*]}" ] || fail "$renderer: $2: the list holds ${rows[*]}; expected ${want[*]}"
    ! question_shown || fail "$renderer: $2: a question is open"
}
# With the list at its top: the slot of the row at window y Y, and the window y of a row's middle.
slot_at() { echo $((($1 - list_top - 16) / 64)); }
row_middle() { echo $(($(row_top "$1" 0) + 32)); }
# toasts_settled: the probe reports two toasts, the same for a second (they slide into place when
# the second comes); their rectangles (x, y, width, height in the window) in `older` and `newest`.
toasts_settled() {
    local first rects
    first=$(reported toasts)
    read -r -a rects <<<"$first"
    [ "${#rects[@]}" -eq 8 ] || return 1
    sleep 1
    [ "$(reported toasts)" = "$first" ] || return 1
    older=("${rects[@]:0:4}")
    newest=("${rects[@]:4:4}")
}
# region X Y W H: a digest of what the window shows in that rectangle.
region() { import -window root -crop "${3}x${4}+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2>/dev/null | md5sum; }
# region_is is|not DIGEST X Y W H: the window shows (or no longer shows) what DIGEST was taken of.
region_is() {
    local now
    now=$(region "$3" "$4" "$5" "$6")
    if [ "$1" = is ]; then [ "$now" = "$2" ]; else [ "$now" != "$2" ]; fi
}

# toast_table: the keys with two toasts over the list, on the program keys_table started, its list
# of eleven rows scrolled back to its top. A key that must act on no row is followed by one that
# acts on a known row: the list must then have lost that row only, and no question may be open.
toast_table() {
    hover 300 300
    xdotool click --repeat 5 --delay 50 4
    row_at "$(row_top 1 0)"
    session_wait 60 list_reported || fail "$renderer: the probe reported no list"
    listed
    [ "${#rows[@]}" -eq 11 ] || fail "$renderer: the list holds ${rows[*]}, not eleven rows"
    session_wait 180 toasts_settled || fail "$renderer: the two messages did not show as toasts ($(reported toasts))"
    local older_x=$((older[0] + older[2] / 2)) older_y=$((older[1] + older[3] / 2))
    local newest_x=$((newest[0] + newest[2] / 2)) newest_y=$((newest[1] + newest[3] / 2))
    # Beside the toasts, at x 300, the rows show: there they are under the pointer.
    [ "${older[0]}" -gt 320 ] && [ "${newest[0]}" -gt 320 ] || fail "$renderer: the toasts reach x 320: $(reported toasts)"
    [ "$(slot_at "$newest_y")" -lt "${#rows[@]}" ] || fail "$renderer: the newest toast lies below the rows"

    # No row selected: Delete and Shift+Delete on each toast act on no row and ask nothing. Then
    # Delete beside the older toast takes the row under it.
    hover "$newest_x" "$newest_y"
    xdotool key --clearmodifiers Delete shift+Delete
    hover "$older_x" "$older_y"
    xdotool key --clearmodifiers Delete shift+Delete
    shot pointer-on-toast.png
    local under=${rows[$(slot_at "$older_y")]}
    hover 300 "$older_y"
    xdotool key --clearmodifiers Delete
    taken "$under" "no row selected, the keys on the toasts"
    outputs_left

    # A row selected: Shift+Delete on the newest toast asks about it, and "Remove" deletes its file;
    # Delete there then acts on no row, the selected one gone. Another row selected, Delete on the
    # older toast takes it out of the list.
    local selected=${rows[1]}
    xdotool mousemove --window "$window" 300 "$(row_middle 1)" click 1
    hover "$newest_x" "$newest_y"
    session_remove_file_answered
    gone "$selected.jpg"
    taken "$selected" "a row selected, Shift+Delete on the newest toast"
    hover "$newest_x" "$newest_y"
    xdotool key --clearmodifiers Delete
    selected=${rows[1]}
    xdotool mousemove --window "$window" 300 "$(row_middle 1)" click 1
    hover "$older_x" "$older_y"
    xdotool key --clearmodifiers Delete
    taken "$selected" "a row selected, Delete on the older toast"
    outputs_left

    # Between the toasts the row shows, and Shift+Delete asks about it. The pointer keeps off the
    # rows' edges, where a pixel decides which row it is on.
    local gap_top=$((older[1] + older[3])) gap_bottom=${newest[1]}
    local gap_y=$(((gap_top + gap_bottom) / 2))
    local within=$(((gap_y - list_top - 16) % 64))
    [ "$within" -ge 3 ] || gap_y=$((gap_y + 3 - within))
    [ "$within" -le 60 ] || gap_y=$((gap_y + 60 - within))
    [ "$gap_y" -ge "$gap_top" ] && [ "$gap_y" -lt "$gap_bottom" ] ||
        fail "$renderer: no point between the toasts ($(reported toasts)) lies off the rows' edges"
    under=${rows[$(slot_at "$gap_y")]}
    hover "$newest_x" "$gap_y"
    session_remove_file_answered
    gone "$under.jpg"
    taken "$under" "between the toasts"

    # A row's context menu open: Delete with the pointer on another row takes the menu's row out
    # of the list; Shift+Delete with the pointer on a toast asks about the menu's row.
    local key menu_row closed
    for key in Delete shift+Delete; do
        menu_row=${rows[2]}
        hover 300 "$(row_middle 2)"
        closed=$(region 320 "$(row_middle 2)" 120 60)
        xdotool click 3
        session_wait 60 region_is not "$closed" 320 "$(row_middle 2)" 120 60 ||
            fail "$renderer: the context menu of $menu_row did not open"
        if [ "$key" = Delete ]; then
            hover 300 "$(row_middle 0)"
            xdotool key --clearmodifiers Delete
        else
            hover "$newest_x" "$newest_y"
            session_remove_file_answered
            gone "$menu_row.jpg"
        fi
        taken "$menu_row" "the context menu of $menu_row open, $key"
    done
    outputs_left

    # The control panel, then the settings, open over the list, a row selected and the pointer on
    # another one: the keys act on no row. Closed again, Delete takes the row under the pointer.
    # They are opened from the Tools menu (its second and third entries) and seen open where they
    # change the window: the panel where it covers the rows, 100 pixels left of the window's right
    # edge; the settings where they dim the window, left of their box.
    xdotool mousemove --window "$window" 300 "$(row_middle 1)" click 1
    local cover entry_y spot_x spot
    for cover in "control panel" settings; do
        if [ "$cover" = "control panel" ]; then entry_y=84 spot_x=$((WIDTH - 100)); else entry_y=120 spot_x=20; fi
        spot=$(region "$spot_x" 300 1 1)
        session_menu 97 130 "$entry_y"
        session_wait 60 region_is not "$spot" "$spot_x" 300 1 1 || fail "$renderer: the $cover did not open"
        hover 300 "$(row_middle 0)"
        xdotool key --clearmodifiers Delete shift+Delete
        shot "$cover-open.png"
        xdotool key --clearmodifiers Escape
        session_wait 60 region_is is "$spot" "$spot_x" 300 1 1 || fail "$renderer: the $cover did not close"
    done
    hover 300 "$(row_middle 0)"
    xdotool key --clearmodifiers Delete
    taken "${rows[0]}" "the control panel and the settings opened and closed"
    outputs_left
    echo "$renderer: with toasts, a row's context menu, the control panel and the settings over the list, the keys acted on no row hidden there"
}

# keys_table RENDERER EXPECTED [NAME=VALUE...]: the sixteen files pasted into the application
# started with the given variables (and no other choice of renderer from the environment), which
# must make Qt Quick draw with EXPECTED ("" for whatever the application chooses itself), with the
# probe, then the keys' table, the table with toasts over the list, and a clean quit.
keys_table() {
    renderer=$1
    local expected=$2
    shift 2
    rm -f "$output"/*
    deleted=()
    session_paste_rows "$count" -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND QSG_INFO=1 LD_PRELOAD="$probe" \
        UPDATE_PROBE_REPORT="$report" "$@"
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

    echo "$renderer (drawn by $drawn): the Delete keys acted on the rows under the pointer, scrolled one notch and to the end"

    toast_table
    session_quit_app 60
}

# The renderers: the application's own choice (the software renderer where OpenGL is drawn by the
# processor, as under Xvfb), then each named in the environment.
keys_table default ""
keys_table software software QT_QUICK_BACKEND=software
keys_table OpenGL OpenGL QSG_RHI_BACKEND=opengl
echo "PASS: the Delete keys acted on the rows under the pointer under every renderer"
