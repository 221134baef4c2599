#!/bin/bash
# End-to-end run of the window's menu bar under Xvfb, with the real pointer and keyboard: a menu is
# opened with a click on its title and closed, with Escape or with a click beside it in the window;
# then a click on a title, the same one or another, opens that title's menu at once, and a click on
# the open menu's own title closes it. A menu is seen open where it covers the window just below
# the menu bar, at the left end of its title. SCREENSHOTS=<folder> in the environment also saves a
# picture of each menu opened again.
# Usage: menu_bar_test.sh <application binary>
set -u
app=$1

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool import
session_start
session_start_app 120
xdotool windowfocus --sync "$window" || fail "could not focus the main window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# An empty part of the window, away from the menus, the toolbar and the empty-list placeholder.
aside_x=$((WIDTH - 200))
aside_y=$((HEIGHT - 120))
xdotool mousemove --window "$window" "$aside_x" "$aside_y"
sleep 0.5

# The titles, found in the drawing of the menu bar (30 pixels high): runs of columns with dark
# pixels, those less than 8 columns apart belonging to one title. Prints "left right" per title.
titles() {
    import -window root -crop "500x20+$X+$((Y + 5))" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^\([0-9]*\),[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk '$2 + $3 + $4 < 3 * 150 { ink[$1] = 1 }
             END { left = -1
                   for (x = 0; x < 500; ++x) {
                       if (!(x in ink)) continue
                       if (left >= 0 && x - right >= 8) { print left, right; left = -1 }
                       if (left < 0) left = x
                       right = x
                   }
                   if (left >= 0) print left, right }'
}
# The window may still be drawing its first frames.
four_titles() {
    mapfile -t bar < <(titles)
    [ "${#bar[@]}" -eq 4 ]
}
session_wait --every 0.2 120 four_titles || fail "the menu bar shows ${#bar[@]} titles, expected File, Edit, Tools and Help"
read -r file_left file_right <<<"${bar[0]}"
read -r tools_left tools_right <<<"${bar[2]}"

# Where each menu is seen, and what the window shows there while no menu is open.
probe_y=40
file_x=$((file_left + 8))
tools_x=$((tools_left + 8))
closed_at_file=$(session_pixel "$file_x" "$probe_y")
closed_at_tools=$(session_pixel "$tools_x" "$probe_y")
# The Tools menu lies right of the File menu's left end: the File menu is the one open when the
# window changes there; the Tools menu when the window changes at its own left end only.
menu_shown() {
    local at_file at_tools
    at_file=$(session_pixel "$file_x" "$probe_y")
    at_tools=$(session_pixel "$tools_x" "$probe_y")
    if [ "$at_file" != "$closed_at_file" ]; then echo File
    elif [ "$at_tools" != "$closed_at_tools" ]; then echo Tools
    else echo none
    fi
}
# wait_menu WHAT: true once menu_shown gives WHAT, within a minute: on a loaded machine each look
# (two screen grabs) takes seconds, and the first menu opened takes more than ten.
menu_is() { [ "$(menu_shown)" = "$1" ]; }
wait_menu() { session_wait 60 menu_is "$1"; }
title_x() { [ "$1" = File ] && echo $(((file_left + file_right) / 2)) || echo $(((tools_left + tools_right) / 2)); }
click_title() { xdotool mousemove --window "$window" "$(title_x "$1")" 14 sleep 0.3 click 1; }
# screenshot NAME: the top of the window, into $SCREENSHOTS when it is set.
screenshot() {
    [ -n "${SCREENSHOTS:-}" ] || return 0
    mkdir -p "$SCREENSHOTS"
    import -window root -crop "${WIDTH}x200+$X+$Y" "$SCREENSHOTS/menu-bar-$1.png"
}

# reopen CLOSE TARGET: File opened with a click on its title and closed by CLOSE ("escape" or
# "click-beside"); then a click on the TARGET title opens its menu, which stays open, and a second
# click on that title closes it.
reopen() {
    local close=$1 target=$2
    local case_name="File closed by $close, then a click on $target"
    [ "$(menu_shown)" = none ] || fail "$case_name: a menu is open before the case starts"
    click_title File
    wait_menu File || fail "$case_name: File did not open at the first click"
    if [ "$close" = escape ]; then
        xdotool key --clearmodifiers Escape
    else
        xdotool mousemove --window "$window" "$aside_x" "$aside_y" sleep 0.3 click 1
    fi
    wait_menu none || fail "$case_name: File did not close"
    sleep 0.5
    click_title "$target"
    if ! wait_menu "$target"; then
        screenshot "$close-$target-failed"
        fail "$case_name: $target did not open at the first click (shown: $(menu_shown))"
    fi
    sleep 0.5
    [ "$(menu_shown)" = "$target" ] || fail "$case_name: $target closed by itself"
    screenshot "$close-$target"
    xdotool click 1
    wait_menu none || fail "$case_name: a click on the open menu's title did not close it"
    xdotool mousemove --window "$window" "$aside_x" "$aside_y"
    sleep 0.5
    echo "ok: $case_name"
}

for close in escape click-beside; do
    for target in File Tools; do
        reopen "$close" "$target"
    done
done

session_quit_app 60
echo "PASS: after a menu closed, the first click on a title opened its menu"
