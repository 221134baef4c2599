#!/bin/bash
# End-to-end run under Xvfb: quitting while compressions run. Two large pictures are pasted and
# compressed losslessly to PNG; once both jobs run, Ctrl+Q asks whether to quit and the question's
# Quit button is pressed from the keyboard. The main window must go away at once, while the jobs
# go on; the application keeps its single instance until they end and then exits with 0. Every job
# that ran left a whole output with the input's pixels, none left a half-written file, and neither
# the log nor the output of the process has an error or a warning from the teardown.
# Usage: quit_running_test.sh <application binary>
set -u
app=$1

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg pngcheck convert
session_start

# Two 20-megapixel pictures, one for each of the engine's workers; re-encoding them losslessly
# takes seconds.
inputs="$work/inputs"
mkdir -p "$inputs"
for seed in 1 2; do
    ffmpeg -v error -f lavfi -i "cellauto=size=5472x3648:rule=110:seed=$seed" -frames:v 1 -pix_fmt rgb24 \
        "$inputs/picture-$seed.png" || fail "ffmpeg"
done

session_start_app 120
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
lock_file=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name "single-instance-*.lock" -print | head -n 1)
[ -n "$lock_file" ] || fail "the application holds no single-instance lock in $XDG_RUNTIME_DIR"

# The default preset compresses a PNG losslessly to PNG.
session_clipboard_files "$inputs/picture-1.png" "$inputs/picture-2.png"
xdotool windowfocus --sync "$window" || fail "could not focus the main window"
xdotool key --clearmodifiers ctrl+v

# The engine logs the start of every job on its worker: wait until both run.
started() { grep -c '\[ImageCompressor\] .*perform: lossless' "$log_file"; }
both_started() { [ "$(started)" -ge 2 ]; }
outputs() { find "$output" -maxdepth 1 -name "*.png" | wc -l; }
session_wait 120 both_started || fail "the two jobs did not start"

# The pixel at the middle of the window's left edge, seen on the screen.
pixel() {
    ffmpeg -v error -y -f x11grab -video_size 1280x860 -i "$DISPLAY" -frames:v 1 "$work/screen.png" || fail "screenshot"
    convert "$work/screen.png" -format "%[pixel:p{$((X + 4)),$((Y + HEIGHT / 2))}]" info:
}
eval "$(xdotool getwindowgeometry --shell "$window")"
before=$(pixel)
[ -n "$before" ] || fail "no screenshot of the display"

# Quit: the question covers the window with its dimmed layer; Tab reaches the message, then its
# Quit button, which the space bar presses.
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
asked() { [ "$(pixel)" != "$before" ]; }
session_wait 60 asked || fail "Ctrl+Q asked nothing while compressions run"
outputs_at_quit=$(outputs)
xdotool key --clearmodifiers Tab Tab space
confirmed=$(date +%s%N)

# The window goes at once: while both jobs still run. They take seconds, and as much longer as
# everything else on a loaded machine.
shown() { xdotool search --onlyvisible --name "^$app_name\$" 2>/dev/null | grep -qx "$window"; }
hidden_or_ended() {
    shown || return 0
    [ "$(outputs)" -eq 0 ] || fail "a job ended while the main window was still shown after Quit was confirmed"
    session_app_ended
}
session_wait 60 hidden_or_ended
shown && fail "the main window is still shown 60 s after Quit was confirmed"
hidden_after_ms=$((($(date +%s%N) - confirmed) / 1000000))
[ "$outputs_at_quit" -eq 0 ] || fail "a job ended before Quit was confirmed: nothing shows that the quit waits"
kill -0 "$app_pid" 2>/dev/null || fail "the application ended with its window, before the running jobs"
[ "$(outputs)" -eq 0 ] || fail "a job ended before the window went away"
# Until the jobs end, the application keeps its single instance: a relaunch after an update starts
# only after the wait.
[ -f "$lock_file" ] || fail "the single-instance lock went before the running jobs ended"

# The run ends when the jobs do: soon after the last output is in place.
outputs_done=""
ended_noting_outputs() {
    session_app_ended && return 0
    if [ -z "$outputs_done" ] && [ "$(outputs)" -ge 2 ]; then
        outputs_done=$(date +%s%N)
    fi
    return 1
}
session_wait 180 ended_noting_outputs
session_app_ended || fail "the application did not end within 3 minutes of the quit"
ended=$(date +%s%N)
wait "$app_pid"
status=$?
app_pid=""
waited_ms=$(((ended - confirmed) / 1000000))
if [ -n "$outputs_done" ] && [ $(((ended - outputs_done) / 1000000)) -gt 15000 ]; then
    fail "the application ended $(((ended - outputs_done) / 1000000)) ms after the last output, not with the jobs"
fi
[ "$status" -eq 0 ] || { cat "$work/app.out" >&2; fail "the application exited with $status"; }
[ -e "$lock_file" ] && fail "the single-instance lock outlived the application"

# Every job that started wrote its whole output, with the input's pixels; nothing half-written.
ls -la "$output"
ran=$(started)
[ "$(outputs)" -eq "$ran" ] || fail "$ran jobs ran, but the outputs differ"
leftovers=$(find "$output" -mindepth 1 -maxdepth 1 -name ".*")
[ -z "$leftovers" ] || fail "half-written files were left: $leftovers"
pixels() { ffmpeg -v error -i "$1" -frames:v 1 -pix_fmt rgb24 -f md5 - 2>&1; }
for input in "$inputs"/*.png; do
    result="$output/$(basename "$input")"
    [ -f "$result" ] || fail "no output for $(basename "$input")"
    pngcheck -q "$result" || fail "$result is not a whole PNG file"
    [ "$(pixels "$result")" = "$(pixels "$input")" ] || fail "$result does not hold the input's pixels"
done

# Nothing reached a torn-down view model: the teardown (from "about-to-quit" on) logged no warning
# and no error, and the process printed none; the whole log has no error.
if sed -n '/about-to-quit/,$p' "$log_file" | grep -E '\[(warning|error|fatal)\]'; then
    fail "the teardown logged warnings or errors"
fi
if grep -E '\[(error|fatal)\]' "$log_file"; then
    fail "the log has errors"
fi
if sed -n '/about-to-quit/,$p' "$work/app.out" | grep -E -i 'warning|error|fatal|destroyed|QObject|TypeError'; then
    fail "the application printed warnings while it ended"
fi
echo "PASS: the window went $hidden_after_ms ms after Quit; the application ended $waited_ms ms after it, with $ran whole outputs"
