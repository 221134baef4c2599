# The comparison window as the end-to-end tests find it on the display of session.sh, the main window
# moved to the display's corner at 1280 x 860 (comparison_moved): where its parts lie, screenshots
# and the colours of their pixels, the "Original" switch, a row's comparison opened with the
# pointer and the window closed with Escape. Sourced after session.sh.

comparison_moved() { xdotool windowmove "$window" 0 0 windowsize "$window" 1280 860; }

# The window is moved to the display's corner at 1280 x 860; the comparison window, 800 x 537, sits
# in the middle of the space below the 30-pixel menu bar. Its image area is 752 x 413, 24 pixels in
# from the left and 66 from the top; its bottom row's controls are centred 442 pixels below the
# area's top: with the scale menu showing "Fit", the buttons of the three views and the scale menu
# itself at these x.
area_left=264
area_top=243
area_width=752
area_height=413
controls_y=685
scale_menu_x=952
declare -A view_button=([one]=830 [split]=868 [two]=906)
# The "Original" switch, shown left of them in the one-picture view: its knob, white, lies at its
# left end while it is off, on a grey track.
original_x=790
original_left=780

step_shot() {
    [ -n "${SCREENSHOTS:-}" ] || return 0
    mkdir -p "$SCREENSHOTS"
    cp "$work/shot.png" "$SCREENSHOTS/comparison-$renderer-$1.png"
}
take_shot() { import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"; }

# colours X Y DX DY COUNT: the names of the colours of COUNT pixels of the last screenshot from
# (X, Y) on, one pixel apart towards (DX, DY), one a line; "mixed" between the named ones.
colours() {
    local x=$1 y=$2 dx=$3 dy=$4 n=$5 geometry
    if [ "$dx" -ne 0 ]; then
        geometry="${n}x1+$((dx > 0 ? x : x - n + 1))+$y"
    else
        geometry="1x$n+$x+$((dy > 0 ? y : y - n + 1))"
    fi
    # The pixels as "(r,g,b)" in 8 bits.
    convert "$work/shot.png" -crop "$geometry" +repage -depth 8 txt:- | awk '
        NR == 1 { next }
        {
            rgb = $2; gsub(/[()]/, "", rgb); split(rgb, v, ",")
            r = v[1]; g = v[2]; b = v[3]
            split("red 255 0 0 blue 0 0 255 yellow 255 255 0 magenta 255 0 255 black 0 0 0 white 255 255 255 grey 196 196 196", c, " ")
            best = "mixed"; nearest = 2000
            for (i = 1; i < 28; i += 4) {
                d = (r - c[i + 1]) ^ 2 + (g - c[i + 2]) ^ 2 + (b - c[i + 3]) ^ 2
                if (d < nearest) { nearest = d; best = c[i] }
            }
            print best
        }' | if [ "$dx" -lt 0 ] || [ "$dy" -lt 0 ]; then tac; else cat; fi
}

# original_on: the "Original" switch of the one-picture view is on (its knob has left the white of
# its left end).
original_on() {
    take_shot
    local shown
    shown=$(convert "$work/shot.png" -crop "1x1+$original_left+$controls_y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    [ -n "$shown" ] && [ "$shown" != "#FFFFFF" ] && [ "$shown" != "#D0D0D0" ]
}

# comparison_open Y: the comparison window of the row whose middle is Y pixels below the main
# window's top, opened with the row's compare button, which shows while the pointer is over the row.
comparison_open() {
    xdotool mousemove --window "$window" 400 "$1" sleep 0.5 mousemove --window "$window" 1058 "$1" sleep 0.3 click 1
}
# comparison_showing, comparison_closed: the comparison window's dimming covers the main window's
# own background beside the list, or no longer does.
comparison_showing() { session_pixel_matches 5 300 not "#F6F6F6"; }
comparison_closed() { session_pixel_matches 5 300 is "#F6F6F6"; }
