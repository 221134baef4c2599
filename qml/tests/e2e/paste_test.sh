#!/bin/bash
# End-to-end run of the application under Xvfb, in a temporary home: three image files are put on
# the clipboard as a URI list, pasted into the main window with Ctrl+V, and compressed into the
# output folder; the outputs are checked with ffprobe, the application is quit with Ctrl+Q and its
# log is checked for errors. Then a start whose main window fails to load must show a message and
# end with a failure code. With SCREENSHOTS=<folder>, screenshots of the main window with the
# finished list, the settings window, the comparison window (also in full screen) and the message
# of the failed start are saved there.
# Usage: paste_test.sh <application binary>
set -u
app=$1

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe import
session_start

# Three inputs made by an independent tool.
inputs="$work/inputs"
mkdir -p "$inputs"
ffmpeg -v error -f lavfi -i "testsrc2=size=1280x960" -frames:v 1 -q:v 2 "$inputs/first photo.jpg" || fail "ffmpeg"
ffmpeg -v error -f lavfi -i "mandelbrot=size=800x600" -frames:v 1 "$inputs/second.png" || fail "ffmpeg"
ffmpeg -v error -f lavfi -i "testsrc=size=1024x768" -frames:v 1 -q:v 2 "$inputs/third.jpg" || fail "ffmpeg"

# The desktop's opener is a stand-in that notes what it was asked to open.
opener="$work/opener"
mkdir -p "$opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$opener" >"$opener/xdg-open"
chmod +x "$opener/xdg-open"

session_start_app 120 PATH="$opener:$PATH"
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)

# The three files as a URI list on the clipboard.
session_clipboard_files "$inputs/first photo.jpg" "$inputs/second.png" "$inputs/third.jpg"

session_paste_and_wait 3
ls -l "$output"
[ "$valid" -eq 3 ] || fail "expected 3 valid outputs in '$output', found $valid"
for input in "$inputs"/*; do
    stem=$(basename "${input%.*}")
    ls "$output/$stem".* >/dev/null 2>&1 || fail "no output for '$stem'"
done

shot() {
    [ -n "${SCREENSHOTS:-}" ] || return 0
    sleep 1
    ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$SCREENSHOTS/$1" || fail "screenshot"
}
if [ -n "${SCREENSHOTS:-}" ]; then
    mkdir -p "$SCREENSHOTS"
    xdotool windowmove "$window" 0 0 windowsize "$window" 1280 860
    shot main-window.png
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The settings window, on its general page: Tools, then Preferences.
    xdotool mousemove --window "$window" 97 14 click 1 sleep 0.5
    xdotool mousemove --window "$window" 130 120 sleep 0.3 click 1
    shot settings-window.png
    xdotool key --clearmodifiers Escape
    sleep 0.5
    # The comparison window of the last row ("first photo"): hover the row, then its compare
    # button, the first of the three buttons at the right end of the 1080-pixel row.
    xdotool mousemove --window "$window" 400 286 sleep 0.5
    xdotool mousemove --window "$window" $((WIDTH / 2 + 418)) 286 sleep 0.3 click 1
    shot comparison-window.png
    # Full screen: the window fills the space below the 30-pixel menu bar and its bottom row stays
    # on screen; the button that leaves full screen sits at the right end of that row.
    xdotool mousemove --window "$window" $((WIDTH / 2 + 361)) $(((HEIGHT + 30) / 2 + 239)) sleep 0.3 click 1
    shot comparison-full-screen.png
    xdotool mousemove --window "$window" $((WIDTH - 39)) $((HEIGHT - 29)) sleep 0.3 click 1
    shot comparison-left-full-screen.png
    # Near the top-left corner: the picture area's grey in full screen, the dimmed list after.
    corner() { convert "$SCREENSHOTS/$1" -format "%[pixel:p{30,100}]" info:; }
    [ "$(corner comparison-full-screen.png)" = "srgb(196,196,196)" ] || fail "full screen does not fill the window"
    [ "$(corner comparison-left-full-screen.png)" != "srgb(196,196,196)" ] || fail "full screen was not left"
    xdotool key --clearmodifiers Escape
    sleep 0.5
fi

# The Window menu is not shown on this platform, so its shortcuts do nothing: Ctrl+W with the
# settings open and Ctrl+M leave the application running with its main window shown.
alive_and_shown() {
    kill -0 "$app_pid" 2>/dev/null || fail "the application quit after $1"
    xdotool search --onlyvisible --name "^$app_name\$" >/dev/null 2>&1 || fail "the main window went away after $1"
}
# Tools, then Preferences: the settings cover the list, below them a spot of the list's own.
list_spot=$(session_pixel 800 520)
session_menu 97 130 120
session_wait_pixel 800 520 not "$list_spot" || fail "Preferences did not open the settings"
xdotool key --clearmodifiers ctrl+w
sleep 1
alive_and_shown "Ctrl+W in the settings"
xdotool key --clearmodifiers Escape
session_wait_pixel 800 520 is "$list_spot" || fail "Escape did not close the settings"
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+m
sleep 1
alive_and_shown "Ctrl+M"

# Help, then Open Log Folder: the folder that holds the log is opened.
session_menu 143 188 120
session_wait 30 test -s "$opener/opened"
log_folder=$(dirname "$log_file")
opened=$(cat "$opener/opened" 2>/dev/null)
[ "$opened" = "$(uri "$log_folder")" ] || fail "Open Log Folder opened '$opened', not the log's folder '$log_folder'"

# Quit with the keyboard; nothing is compressing, so no question is asked.
session_quit_app 60

[ -n "$log_file" ] || log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
# Unconfigured hosts ask nobody, so any error line fails the run.
if grep -E '\[(error|fatal)\]' "$log_file"; then
    fail "the log has errors"
fi
# A renderer named in the environment is the one used; otherwise Xvfb's OpenGL is drawn by the
# processor, and the windows were drawn by the software renderer.
if [ -n "${QT_QUICK_BACKEND:-}" ]; then
    grep -qF "QT_QUICK_BACKEND=$QT_QUICK_BACKEND names the renderer" "$log_file" ||
        fail "the log does not name the renderer QT_QUICK_BACKEND chose"
elif [ -n "${QSG_RHI_BACKEND:-}" ]; then
    grep -qF "QSG_RHI_BACKEND=$QSG_RHI_BACKEND names the renderer" "$log_file" ||
        fail "the log does not name the renderer QSG_RHI_BACKEND chose"
else
    grep -q "OpenGL is drawn by the processor (.*): the software renderer draws the windows" "$log_file" ||
        fail "the log does not name the software renderer for the display's OpenGL"
fi
echo "PASS: three files pasted and compressed, quit cleanly"

# A main window that fails to load: Qt's own setting names a controls style that does not exist,
# so the window's controls cannot be imported. The application says so in a message box and ends
# with a failure code.
QT_QUICK_CONTROLS_STYLE=NoSuchStyle QT_QPA_PLATFORM=xcb "$app" >"$work/broken.out" 2>&1 &
app_pid=$!
message=""
message_or_end() {
    message=$(xdotool search --onlyvisible --name "^$app_name\$" 2>/dev/null | head -n 1)
    [ -n "$message" ] || session_app_ended
}
session_wait --every 0.2 120 message_or_end
[ -n "$message" ] || { cat "$work/broken.out" >&2; fail "no message about the main window"; }
if [ -n "${SCREENSHOTS:-}" ]; then
    sleep 1
    ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$SCREENSHOTS/main-window-failed.png" || fail "screenshot"
fi
xdotool windowfocus --sync "$message" key --clearmodifiers Return
session_wait 60 session_app_ended || fail "the application did not end after the message"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || { cat "$work/broken.out" >&2; fail "a failed start ended with $status"; }
grep -rq "ShowFailed" "$XDG_DATA_HOME" --include="*.log" || fail "the failed start is not in the log"
echo "PASS: a main window that fails to load is reported and ends the run with $status"
