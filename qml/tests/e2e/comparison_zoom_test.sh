#!/bin/bash
# End-to-end run of the comparison window's zoom on the application under Xvfb, with the software
# renderer and with OpenGL in turn: two pictures, 1000 x 500 and 3200 x 800, each a black frame
# around four quadrants (red and blue above, yellow and magenta below), are pasted and compressed,
# and the comparison window of each is opened. In each of the three views (the large picture's side
# by side and in the slider view), reached with its button after the pictures loaded, the
# screenshots must show: the scale menu offering the presets above
# the fitted scale the picture shows at; at 100 % (chosen in the menu) and after Ctrl++ the
# quadrants meeting at the centre of each picture's box; at 100 % the picture at its pixel size;
# and, dragged with the pointer as far as it goes, the picture's frame at each edge of its box.
# Then drawings, each pasted as a file and compared in each view (the input alone with "Original"
# on), a drawing's input shown as a picture reader draws it:
#   sub/A.svg          references ../B.svg, which references itself: B lies outside A's folder
#   self/S.svg         references itself (written so once its row was compressed)
#   outside/sub/C.svg  references ../red.png, outside its folder
# The program lives through each view, the input's box shows the drawing (A's and C's), and never
# the picture outside its folder.
# With SCREENSHOTS=<folder>, screenshots of each step are saved there.
# Usage: comparison_zoom_test.sh <application binary>
set -u
app=$1

source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/comparison.sh"
session_require Xvfb xdotool xclip ffprobe import convert
session_start

# quadrants WIDTH HEIGHT FILE: the picture, its frame 4 % of its smaller side thick.
quadrants() {
    local w=$1 h=$2 f=$(( ($1 < $2 ? $1 : $2) * 4 / 100 ))
    convert -size "${w}x$h" xc:black \
        -fill red -draw "rectangle $f,$f $((w / 2 - 1)),$((h / 2 - 1))" \
        -fill blue -draw "rectangle $((w / 2)),$f $((w - f - 1)),$((h / 2 - 1))" \
        -fill yellow -draw "rectangle $f,$((h / 2)) $((w / 2 - 1)),$((h - f - 1))" \
        -fill magenta -draw "rectangle $((w / 2)),$((h / 2)) $((w - f - 1)),$((h - f - 1))" \
        "$3" || fail "convert"
}
inputs="$work/inputs"
mkdir -p "$inputs"
quadrants 1000 500 "$inputs/wide.png"
quadrants 3200 800 "$inputs/large.png"

# Drawings of 400 x 240: a ground of one colour and, over the middle 200 x 120, the picture their
# image element names. Compressed to PNG, as the quadrants are.
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[ToolBarSettings]
extensionType=1
EOF
# drawing GROUND [REFERENCE]: the drawing on a ground of GROUND, with an image element naming
# REFERENCE when one is given.
drawing() {
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" height="240">'
    printf '<rect width="400" height="240" fill="%s"/>' "$1"
    [ -z "${2:-}" ] ||
        printf '<image x="100" y="60" width="200" height="120" preserveAspectRatio="none" xlink:href="%s"/>' "$2"
    printf '</svg>\n'
}
drawings="$work/drawings"
mkdir -p "$drawings/sub" "$drawings/self" "$drawings/outside/sub"
drawing "#0000ff" "../B.svg" >"$drawings/sub/A.svg"
drawing "#ffff00" "B.svg" >"$drawings/B.svg"
drawing "#ff00ff" >"$drawings/self/S.svg"
convert -size 200x120 xc:red "$drawings/outside/red.png" || fail "convert"
drawing "#0000ff" "../red.png" >"$drawings/outside/sub/C.svg"

# edge FROM TO: of the colour names on standard input, where the part FROM (a pattern) gives way to
# TO after it: the edge between the last pixel of the one and the first of the other, in pixels
# from the first; "none" if it does not.
edge() {
    awk -v from="^($1)\$" -v to="^($2)\$" '
        $0 ~ from { last = NR - 1; next }
        $0 ~ to && last != "" { printf "%.1f\n", (last + NR - 1) / 2 + 0.5; found = 1; exit }
        END { if (!found) print "none" }'
}
# extent: of the colour names on standard input, how many lie from the first that is not the
# area's grey to the last.
extent() { awk '$0 != "grey" { if (first == "") first = NR; last = NR } END { print (first == "" ? 0 : last - first + 1) }'; }
# near A B TOLERANCE: |A - B| <= TOLERANCE.
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "none" && d <= t) }'; }

# The boxes the pictures are fitted into, as "left width" in screen pixels: the area, or side by
# side its halves beside a 2-pixel line.
boxes() {
    if [ "$view" = two ]; then
        echo "$area_left 375"
        echo "$((area_left + 377)) 375"
    else
        echo "$area_left $area_width"
    fi
}

# The scale menu: opened with a click above its box, past the comparison window's right edge,
# its entries 36 pixels apart; it is found where its white shows on the dimmed window behind.
menu_entries=0
menu_top=0
menu_open() {
    take_shot
    local names first last
    names=$(colours 1060 350 0 1 350)
    first=$(echo "$names" | awk '$0 == "white" { print NR - 1; exit }')
    last=$(echo "$names" | awk '$0 == "white" { last = NR - 1 } END { print last }')
    [ -n "$first" ] || return 1
    menu_top=$((350 + first))
    menu_entries=$(( (last - first + 1 + 18) / 36 ))
}
menu_closed() { take_shot; [ "$(colours 1060 600 1 0 1)" != white ]; }
# choose ENTRY: the menu's entry ENTRY (counted from the top, 0 is "Fit"), with the pointer.
choose() {
    xdotool mousemove --window "$window" "$scale_menu_x" "$controls_y" sleep 0.2 click 1
    session_wait 60 menu_open || fail "$what: the scale menu did not open"
    local y=$((menu_top + 18 + 36 * $1))
    xdotool mousemove --window "$window" 1000 $((y + 10)) sleep 0.2 mousemove --window "$window" 1000 "$y" sleep 0.2 click 1
    session_wait 60 menu_closed || fail "$what: the scale menu did not close"
    xdotool mousemove --window "$window" 640 800
}

# shown_extents: the picture's extent in the first box along the row 30 pixels above the middle
# (off the slider's handle) and along the column 30 pixels left of it, as "ACROSS DOWN".
shown_extents() {
    local box_left box_width
    read -r box_left box_width < <(boxes | head -n 1)
    echo "$(colours "$box_left" $((area_top + area_height / 2 - 30)) 1 0 "$box_width" | extent)" \
         "$(colours $((box_left + box_width / 2 - 30)) "$area_top" 0 1 "$area_height" | extent)"
}
# fitted_percent: the scale the picture shows at, from the longer of its extents.
fitted_percent() {
    local across down
    read -r across down < <(shown_extents)
    awk -v a="$across" -v d="$down" -v w="$picture_width" -v h="$picture_height" \
        'BEGIN { printf "%.1f\n", (a >= d ? a / w : d / h) * 100 }'
}

# centred: in each box, the left and right parts meet at its centre (on the rows 30 pixels above
# and below its middle), and the top and bottom parts at its middle (on the columns 30 pixels left
# and right of its centre); else `why` says where they meet.
centred() {
    why=""
    take_shot
    local box_left box_width cx cy at offset
    cy=$((area_top + area_height / 2))
    while read -r box_left box_width; do
        cx=$((box_left + box_width / 2))
        for offset in -30 30; do
            at=$(colours $((cx - 50)) $((cy + offset)) 1 0 101 | edge "red|yellow" "blue|magenta")
            near "$at" "$(awk -v l="$box_left" -v w="$box_width" -v s=$((cx - 50)) 'BEGIN { print l + w / 2 - s }')" 2.5 ||
                { why="left and right meet $at pixels right of x $((cx - 50)), not at the centre of the box at $box_left"; return 1; }
            at=$(colours $((cx + offset)) $((cy - 50)) 0 1 101 | edge "red|blue" "yellow|magenta")
            near "$at" "$(awk -v h="$area_height" 'BEGIN { print h / 2 - int(h / 2) + 50 }')" 2.5 ||
                { why="top and bottom meet $at pixels below y $((cy - 50)), not at the box's middle"; return 1; }
        done
    done < <(boxes)
}

# drag DX DY DISTANCE: the pointer pressed on the image area off the slider's handle and moved by
# DISTANCE pixels towards (DX, DY), two pixels a step, as a hand moves it.
drag() {
    local x=$((area_left + area_width / 2)) y=$((area_top + area_height / 2)) i moves=()
    [ "$1" -gt 0 ] && x=$((area_left + 10))
    [ "$1" -lt 0 ] && x=$((area_left + area_width - 10))
    [ "$2" -gt 0 ] && y=$((area_top + 10))
    [ "$2" -lt 0 ] && y=$((area_top + area_height - 10))
    [ "$1" -eq 0 ] && x=$((area_left + 60))
    [ "$2" -eq 0 ] && y=$((area_top + 60))
    for ((i = 0; i < $3; i += 2)); do moves+=(mousemove_relative -- $(($1 * 2)) $(($2 * 2)) sleep 0.004); done
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1 "${moves[@]}" mouseup 1
}
# frame_at DX DY THICKNESS: each box shows the picture's frame at its edge towards (DX, DY), at
# least THICKNESS pixels of it from within 3 pixels of that edge; the colours from that edge inwards
# of the last box are kept in `frame_names`.
frame_at() {
    local box_left box_width names
    take_shot
    while read -r box_left box_width; do
        if [ "$1" -ne 0 ]; then
            names=$(colours $(($1 > 0 ? box_left : box_left + box_width - 1)) $((area_top + area_height / 2 - 30)) "$1" 0 "$box_width")
        else
            names=$(colours $((box_left + box_width / 2 - 30)) $(($2 > 0 ? area_top : area_top + area_height - 1)) 0 "$2" "$area_height")
        fi
        echo "$names" | awk -v t="$3" '
            $0 == "black" { if (start == "") start = NR; if (NR - start + 1 >= t) { found = 1; exit } next }
            start != "" || NR > 4 { exit }
            END { exit !found }' || return 1
    done < <(boxes)
    frame_names=$names
}
# at_edge DX DY OVERFLOW THICKNESS: the picture, OVERFLOW pixels beyond its box on each side, dragged
# towards (DX, DY) as a user drags it, until its frame shows THICKNESS pixels thick at the box's edge
# there. A move that would carry it past the end is not taken: a stroke goes on past the end in
# 2-pixel steps, so that it stops at most a step short, but steps that come together on a busy
# machine make one larger step; another stroke follows then, as it does where the display's edge
# stopped the pointer first.
dragged_to_frame() {
    drag "$edge_dx" "$edge_dy" $((edge_overflow + 60))
    frame_at "$edge_dx" "$edge_dy" "$edge_thickness"
}
at_edge() {
    edge_dx=$1 edge_dy=$2 edge_overflow=$3 edge_thickness=$4
    session_wait 120 dragged_to_frame ||
        fail "$what: dragged towards ($1, $2), the picture's frame does not reach its box's edge"
}

# zoomed_by_keys: centred, and `fitted_down` pixels high at the fit, 1.3 times as high now, as far
# as the box has room.
zoomed_by_keys() {
    centred || return 1
    read -r _ zoomed_down < <(shown_extents)
    near "$zoomed_down" "$(awk -v d="$fitted_down" -v h="$area_height" 'BEGIN { d *= 1.3; print (d < h ? d : h) }')" 2.5
}

# One view of one picture: the view's button (the pictures loaded before), the menu's entries, the
# zooms, the pans.
check_view() {
    view=$1
    what="$picture_name, $view view"
    xdotool mousemove --window "$window" "${view_button[$view]}" "$controls_y" sleep 0.3 click 1
    xdotool mousemove --window "$window" 640 800
    # The fitted picture shows at once; the menu offers the presets above that scale.
    local percent
    session_wait 60 centred || fail "$what, fitted: $why"
    percent=$(fitted_percent)
    take_shot
    step_shot "$picture_name-$view-fit"
    local presets
    presets=$(awk -v p="$percent" 'BEGIN { n = 1; split("50 100 200 400", s, " "); for (i in s) if (p < s[i]) n++; print n }')
    xdotool mousemove --window "$window" "$scale_menu_x" "$controls_y" sleep 0.2 click 1
    session_wait 60 menu_open || fail "$what: the scale menu did not open"
    step_shot "$picture_name-$view-menu"
    [ "$menu_entries" -eq "$presets" ] ||
        fail "$what: shown at $percent %, the scale menu offers $menu_entries entries, not $presets"
    # Closed with Escape once the pointer has left it.
    xdotool mousemove --window "$window" 640 800 sleep 0.2 key Escape
    session_wait 60 menu_closed || fail "$what: Escape did not close the scale menu"

    # 100 %: the entry three from the bottom.
    choose $((menu_entries - 3))
    session_wait 60 centred || fail "$what, 100 %: $why"
    take_shot
    step_shot "$picture_name-$view-100"
    local box_width x_overflow y_overflow
    read -r _ box_width < <(boxes | head -n 1)
    x_overflow=$(((picture_width - box_width) / 2))
    y_overflow=$(((picture_height - area_height) / 2))
    # Panned to the start of each axis: the picture's frame as thick as in the file (a drag may stop
    # up to its 2-pixel step before the end) and, where the box has room, its inner edge as far from
    # where the picture's halves meet as in the file.
    local frame=$(( (picture_width < picture_height ? picture_width : picture_height) * 4 / 100 ))
    local measured=0 start inner at
    for axis in x y; do
        local overflow=$x_overflow dx=1 dy=0 size=$picture_width from="red|yellow" to="blue|magenta"
        [ "$axis" = y ] && { overflow=$y_overflow; dx=0; dy=1; size=$picture_height; from="red|blue"; to="yellow|magenta"; }
        [ "$overflow" -gt 0 ] || continue
        at_edge "$dx" "$dy" "$overflow" $((frame - 3))
        step_shot "$picture_name-$view-100-start-$axis"
        start=$(echo "$frame_names" | awk '$0 == "black" { print NR - 1; exit }')
        inner=$(echo "$frame_names" | awk -v s="$start" 'NR > s + 1 && $0 != "black" { print NR - 1; exit }')
        [ $((inner - start)) -ge $((frame - 3)) ] && [ $((inner - start)) -le $((frame + 1)) ] ||
            fail "$what, 100 %: the frame of $frame pixels shows as $((inner - start)) along $axis"
        at=$(echo "$frame_names" | edge "$from" "$to")
        if [ "$at" != none ]; then
            near "$at" $((inner + size / 2 - frame)) 2.5 ||
                fail "$what, 100 %: the $((size / 2 - frame)) pixels from the frame to the middle along $axis show as $at - $inner"
            measured=$((measured + 1))
        fi
        at_edge $((-dx)) $((-dy)) "$overflow" $((frame - 3))
        step_shot "$picture_name-$view-100-end-$axis"
    done
    [ "$measured" -gt 0 ] || fail "$what, 100 %: no length was measured at the pixel size"

    # Back to the fit, then Ctrl++ three times: around the centre again, and 1.3 times as high where
    # the box has room.
    choose 0
    session_wait 60 centred || fail "$what, back to Fit: $why"
    read -r _ fitted_down < <(shown_extents)
    xdotool key --clearmodifiers ctrl+plus ctrl+plus ctrl+plus
    session_wait 60 zoomed_by_keys || fail "$what, Ctrl++ thrice: ${why:-$fitted_down pixels high at the fit, $zoomed_down after}"
    step_shot "$picture_name-$view-ctrl-plus"
    # The view's buttons sit where they do with the menu showing "Fit".
    choose 0
}

# The drawings' rows. The window's readers for a drawing are counted in the program's log since
# line `log_from`: each says when it starts, and each ends drawn, not shown, met its memory (and is
# read again) or given up.
log_lines() { tail -n +"$log_from" "$log_file"; }
compare_reads() { log_lines | grep -cF "$1: read for comparison by a picture reader"; }
compare_ends() {
    log_lines | grep -F "$1: " |
        grep -cE ": (drawn for comparison|cannot be shown for comparison|its reader for comparison met|reading for comparison given up)"
}
app_lives() { kill -0 "$app_pid" 2>/dev/null || fail "$what: the program ended"; }
# settled FILE: the program lives, the window has asked a reader for FILE, and every reader it
# asked has ended.
settled() {
    app_lives
    local reads
    reads=$(compare_reads "$1")
    [ "$reads" -gt 0 ] && [ "$(compare_ends "$1")" -ge "$reads" ]
}
# input_names: the colour names along the row 30 pixels above the area's middle (off the slider's
# handle, across the middle of the drawing's picture) in the input's box: side by side the left
# half, alone the whole area, in the slider view left of the line.
input_names() {
    take_shot
    local y=$((area_top + area_height / 2 - 30))
    case $view in
        two) colours $((area_left + 2)) "$y" 1 0 370 ;;
        one) colours $((area_left + 2)) "$y" 1 0 $((area_width - 4)) ;;
        *) colours $((area_left + 2)) "$y" 1 0 $((area_width / 2 - 8)) ;;
    esac
}
# drawn_input GROUND FORBIDDEN: the input's box shows the drawing's GROUND colour and none of
# FORBIDDEN (a pattern of colour names); `why` says what it shows.
drawn_input() {
    app_lives
    local names
    names=$(input_names)
    why="$(echo "$names" | sort | uniq -c | awk '{ printf "%s%s x %s", (NR > 1 ? ", " : ""), $1, $2 }') show"
    echo "$names" | grep -qx "$1" && ! echo "$names" | grep -qxE "$2"
}
# compare_drawing NAME FILE GROUND FORBIDDEN: the window of the first row (FILE's) in the slider
# view it opens in, side by side, alone with "Original" on, and in the slider view again: in each
# the program lives and the window's readers for FILE end; where GROUND is given, the input's box
# then shows it and no colour of FORBIDDEN (the picture outside the drawing's folder).
compare_drawing() {
    local name=$1 file=$2 ground=$3 forbidden=$4 step
    log_from=$(($(wc -l <"$log_file") + 1))
    comparison_open 150
    for step in opened two one original split; do
        what="$name, $step"
        case $step in
            opened) view=split ;;
            original)
                view=one
                xdotool mousemove --window "$window" "$original_x" "$controls_y" sleep 0.3 click 1
                session_wait 60 original_on || fail "$what: the switch did not turn on" ;;
            *)
                view=$step
                xdotool mousemove --window "$window" "${view_button[$view]}" "$controls_y" sleep 0.3 click 1 ;;
        esac
        xdotool mousemove --window "$window" 640 800
        session_wait 600 settled "$file" || fail "$what: the window's reader for the drawing did not end"
        if [ -n "$ground" ]; then
            session_wait 60 drawn_input "$ground" "$forbidden" || fail "$what: the input's box: $why"
        fi
        take_shot
        step_shot "$name-$step"
    done
    xdotool key Escape
    session_wait 60 comparison_closed || fail "$name: the comparison window did not close"
    app_lives
}

for renderer in software opengl; do
    rm -f "$output"/*
    if [ "$renderer" = software ]; then
        session_start_app 120 QT_QUICK_BACKEND=software
    else
        session_start_app 120 QSG_RHI_BACKEND=opengl
    fi
    session_clipboard_files "$inputs/wide.png" "$inputs/large.png"
    session_paste_and_wait 2
    [ "$valid" -eq 2 ] || fail "expected 2 valid outputs, found $valid"
    comparison_moved
    # The list shows the newest file first: the large picture in the first row, 150 pixels from the
    # top, the wide one below it; a row's compare button shows while the pointer is over the row.
    for row in wide large; do
        picture_name=$row
        if [ "$row" = wide ]; then picture_width=1000 picture_height=500 row_y=214; else picture_width=3200 picture_height=800 row_y=150; fi
        comparison_open "$row_y"
        view=split
        session_wait 60 centred || fail "$picture_name: the comparison window did not show the picture: $why"
        # The slider view is shown first: each view's button is pressed after the pictures loaded,
        # the slider view's own again. The large picture, 1224 pixels beyond its box at 100 %, is
        # dragged across the display twice: side by side and in the slider view only.
        views="split two one split"
        [ "$row" = large ] && views="two split"
        for view in $views; do
            check_view "$view"
        done
        xdotool key Escape
        sleep 0.5
    done

    # The drawings, each pasted alone: its row is the first.
    # Each start of the program writes a log of its own: this run's is the newest.
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -n 1 | cut -d' ' -f2-)
    [ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
    count=2
    for row in chain self outside; do
        case $row in
            chain) file="$drawings/sub/A.svg" ground=blue forbidden="yellow|red" ;;
            self) file="$drawings/self/S.svg" ground="" forbidden="" ;;
            outside) file="$drawings/outside/sub/C.svg" ground=blue forbidden=red ;;
        esac
        session_clipboard_files "$file"
        count=$((count + 1))
        session_paste_and_wait "$count"
        [ "$valid" -eq "$count" ] || fail "$row: expected $count valid outputs, found $valid"
        # The window reads the file as it is when it shows: this one references itself from then.
        [ "$row" = self ] && drawing "#ff00ff" "S.svg" >"$file"
        compare_drawing "$row" "$file" "$ground" "$forbidden"
        [ "$row" = self ] && drawing "#ff00ff" >"$file"
    done
    session_quit_app 60
    echo "PASS: the comparison window's zoom and pan with the $renderer renderer"
done
