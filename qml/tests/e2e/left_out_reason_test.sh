#!/bin/bash
# The reason a drawing's pictures were left out, in the real program under Xvfb at its window's
# default size, in English, Japanese, Korean and Russian, with the software renderer and with
# OpenGL. A drawing in the user's Downloads refers to a picture outside its folder, to a named pipe
# and to itself: its row says, after its output's size, that three pictures were left out and why
# (each reason), in the language chosen ("-l"). The row's description shows cut (elided) at that
# width; with the pointer on it the window's tooltip shows the whole reason, nothing of it cut,
# inside the window and off the description, the row's buttons still shown; with the pointer off the
# description the tooltip goes. The row, its description and the tooltip are read through the probe
# loaded into the program (app/tests/support/update_dialog_probe.cpp); with SCREENSHOTS=<folder> the
# window with the tooltip shown is saved there for each language and renderer.
# Usage: left_out_reason_test.sh <application binary> <probe>
set -u
app=$1
probe=$2

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg import
[ -f "$probe" ] || fail "no probe at $probe"
session_start
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[ToolBarSettings]
extensionType=2
EOF

inputs="$HOME/Downloads"
mkdir -p "$inputs" "$HOME/Pictures"
ffmpeg -v error -f lavfi -i "color=c=0xff0000:s=40x40" -frames:v 1 "$HOME/Pictures/private.png" || fail "ffmpeg"
mkfifo "$inputs/pipe.png" || fail "mkfifo"
{
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="120">'
    printf '<rect width="120" height="120" fill="#0000ff"/>'
    for reference in ../Pictures/private.png pipe.png three.svg; do
        printf '<image x="40" y="40" width="40" height="40" xlink:href="%s"/>' "$reference"
    done
    printf '</svg>\n'
} >"$inputs/three.svg"
title=three
english="3 pictures of the drawing were left out: outside the drawing's folder, not a file, in a form the program does not draw"

report="$work/probe.report"
# reported KIND [TITLE]: what the program started last reported last of that kind (of that row).
reported() {
    local prefix="$app_pid $1 "
    [ $# -gt 1 ] && prefix+="$2 | "
    grep -F -- "$prefix" "$report" 2>/dev/null | tail -n 1 | cut -c $((${#prefix} + 1))-
}
# reason: what the row says of the pictures left out, once it says it: what follows the output's
# size ("SVG 1 KB → JPEG 2 KB · <reason>"); empty while the row compresses ("SVG 1 KB → JPEG · ...").
reason() { reported row "$title" | sed -n 's/^[^·]* → [^ ·]\+ [^·]\+ · //p'; }
said() { [ -n "$(reason)" ] && compgen -G "$output/$title.jpeg" >/dev/null; }
# tooltip_shows TEXT: the tooltip shows TEXT whole; its rectangle in `tip`.
tooltip_shows() {
    local line
    line=$(reported tooltip) || return 1
    [ "${line#* | }" = "$1" ] || return 1
    read -r -a tip <<<"${line%% | *}"
}
tooltip_gone() { [ "$(grep -F "$app_pid tooltip" "$report" | tail -n 1)" = "$app_pid tooltip none" ]; }
drawn_by() {
    if grep -q "Using QRhi with backend OpenGL" "$work/app.out"; then echo OpenGL
    elif grep -q "Loading backend software" "$work/app.out"; then echo software
    else echo "an unknown renderer"; fi
}

# row LANGUAGE RENDERER NAME=VALUE...: the drawing pasted into the program started in LANGUAGE with
# the variables that choose RENDERER, its row's reason read and hovered, then a clean quit.
row() {
    local language=$1 renderer=$2 at="$1, $2"
    shift 2
    rm -f "$output"/*
    app_args=(-l "$language")
    session_start_app 120 -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND QSG_INFO=1 LD_PRELOAD="$probe" \
        UPDATE_PROBE_REPORT="$report" "$@"
    [ "$(drawn_by)" = "$renderer" ] || { cat "$work/app.out" >&2; fail "$at: the window was drawn by $(drawn_by)"; }
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 620 ] || fail "$at: the window is $WIDTH x $HEIGHT, not its default 900 x 620"

    session_clipboard_files "$inputs/$title.svg"
    session_view_drawn
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
    session_wait 120 said || { cat "$report" >&2; fail "$at: the drawing's row did not say why its pictures were left out"; }
    local shown
    shown=$(reason)
    echo "$at: $(reported row "$title")"
    if [ "$language" = en ]; then
        [ "$shown" = "$english" ] || fail "$at: the row says \"$shown\""
    else
        # In the language's own letters.
        LC_ALL=C.UTF-8 grep -q '[^ -~]' <<<"$shown" || fail "$at: the row says \"$shown\", in English"
    fi
    local place
    read -r -a place <<<"$(reported description "$title")"
    [ "${place[5]}" = 1 ] || fail "$at: the description shows whole at the default width: $(reported description "$title")"

    # The pointer on the description's text, near its start.
    xdotool mousemove --window "$window" $((place[0] + 40)) $((place[1] + place[3] / 2))
    session_wait 60 tooltip_shows "$shown" ||
        { grep -F "$app_pid tooltip" "$report" >&2; fail "$at: no tooltip shows the whole reason"; }
    read -r -a place <<<"$(reported description "$title")"
    echo "$at: the tooltip at ${tip[*]:0:4}, the description at ${place[*]:0:4} (cut ${place[5]})"
    [ "${tip[5]}" = 0 ] || fail "$at: the tooltip's text shows cut"
    [ "${place[5]}" = 1 ] || fail "$at: the description shows whole beside the row's buttons"
    [ "${tip[0]}" -ge 0 ] && [ $((tip[0] + tip[2])) -le "$WIDTH" ] && [ "${tip[1]}" -ge 0 ] &&
        [ $((tip[1] + tip[3])) -le "$HEIGHT" ] || fail "$at: the tooltip (${tip[*]:0:4}) leaves the window"
    [ "${tip[1]}" -ge $((place[1] + place[3])) ] || [ $((tip[1] + tip[3])) -le "${place[1]}" ] ||
        fail "$at: the tooltip (${tip[*]:0:4}) covers the description (${place[*]:0:4})"
    if [ -n "${SCREENSHOTS:-}" ]; then
        mkdir -p "$SCREENSHOTS"
        import -window root "$SCREENSHOTS/left-out-reason-$language-$renderer.png" &&
            echo "$at: the window: $SCREENSHOTS/left-out-reason-$language-$renderer.png"
    fi
    # Off the description, on the list's ground below the row.
    xdotool mousemove --window "$window" 450 $((place[1] + 200))
    session_wait 60 tooltip_gone || fail "$at: the tooltip stays with the pointer off the description"
    session_quit_app 60
}

for language in en ja ko ru; do
    row "$language" software QT_QUICK_BACKEND=software
    row "$language" OpenGL QSG_RHI_BACKEND=opengl
done
echo "PASS"
