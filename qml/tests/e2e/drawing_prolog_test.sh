#!/bin/bash
# A drawing whose root element comes after a comment of 200 MB, pasted before a photo, on the real
# program under Xvfb (the whole limit lowered to 100 MiB through its settings, so that the
# drawing's reader, which takes the document in whole, is refused at once): the photo is let through
# within 2 s of the paste beyond what the same photo pasted alone took, the drawing's declaration
# finds the size its root declares, and the program's own resident memory grows by less than 64 MiB
# with the drawing's declaration. The drawing is written in the run's temporary folder, and goes
# with it.
# Usage: drawing_prolog_test.sh <application binary>
set -u
app=$1

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg yes df
session_start
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[PictureReader]
memoryLimitMiB=100

[ToolBarSettings]
extensionType=2
EOF

inputs="$work/inputs"
mkdir -p "$inputs"
ffmpeg -v error -f lavfi -i "testsrc2=size=1280x960" -frames:v 1 -q:v 2 "$inputs/alone.jpg" || fail "ffmpeg"
cp "$inputs/alone.jpg" "$inputs/after the drawing.jpg"
comment_bytes=$((200 * 1024 * 1024))
free_kib=$(df -Pk "$inputs" | awk 'NR == 2 { print $4 }')
[ "${free_kib:-0}" -gt $((comment_bytes / 1024 + 100 * 1024)) ] ||
    fail "the run's folder $inputs has ${free_kib:-no} KiB free, less than the drawing of $comment_bytes bytes needs"
drawing_file="$work/drawing.svg"
{
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<!--'
    yes 'a comment before the root element' | head -c "$comment_bytes"
    printf -- '-->\n<svg xmlns="http://www.w3.org/2000/svg" width="640" height="480"><rect width="640" height="480" fill="#3a6"/></svg>\n'
} >"$drawing_file" || fail "the drawing was not written"

session_start_app 120
log_file=$(find "$XDG_DATA_HOME" -name "*.log" -print 2>/dev/null | head -n 1)
[ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
session_first_row
session_wait_at_rest 2 120 || fail "the program did not settle after its start"

# paste_until_let_through PATH: pastes the clipboard and waits for the row of PATH to be let through
# by the queue; `waited` holds the milliseconds from the paste.
let_through() { grep -qF "$1: let through (" "$log_file"; }
paste_until_let_through() {
    xdotool windowfocus --sync "$window" || fail "could not focus the main window"
    local start
    start=$(date +%s%3N)
    xdotool key --clearmodifiers ctrl+v
    session_wait --every 0.05 120 let_through "$1" || fail "$1 was not let through within two minutes"
    waited=$(($(date +%s%3N) - start))
}
status_kib() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$app_pid/status"; }

drawing_ended() { session_end_lines "$drawing" <"$log_file" | grep -q . || compgen -G "$output/$(basename "${drawing%.*}").*" >/dev/null; }
# try_paste N: the photo pasted alone, then the drawing and the photo after it (each under names of
# their own, the drawing a link to the same file), each waited for to its end; `alone` and `after`
# hold the milliseconds from each paste to the photo's let through. The drawing's declared size and
# the program's memory are required on every try.
try_paste() {
    local photo="$inputs/alone $1.jpg" later="$inputs/after the drawing $1.jpg"
    drawing="$inputs/drawing $1.svg"
    cp "$inputs/alone.jpg" "$photo" && cp "$inputs/alone.jpg" "$later" && ln "$drawing_file" "$drawing" ||
        fail "the inputs of try $1 were not made"
    session_clipboard_files "$photo"
    paste_until_let_through "$photo"
    alone=$waited
    session_wait 120 compgen -G "$output/alone $1.*" >/dev/null || fail "the photo pasted alone was not compressed"
    session_wait_at_rest 2 120 || fail "the program did not settle after the photo"

    session_clipboard_files "$drawing" "$later"
    # The program's peak resident memory from now on.
    echo 5 >"/proc/$app_pid/clear_refs" || fail "the program's peak memory cannot be reset"
    local resident grown
    resident=$(status_kib VmRSS)
    paste_until_let_through "$later"
    after=$waited
    echo "try $1: the photo was let through $alone ms after its paste alone, $after ms after the paste behind the drawing"

    session_wait 120 let_through "$drawing" || fail "the drawing was not declared within two minutes"
    grep -F "$drawing: let through (" "$log_file" | grep -qF "(640 x 480 declared)" ||
        fail "the drawing did not declare the size of its root element: $(grep -F "$drawing: let through (" "$log_file")"
    grown=$(($(status_kib VmHWM) - resident))
    echo "try $1: the program's resident memory grew by $grown KiB at most while the drawing was declared"
    [ "$grown" -lt $((64 * 1024)) ] || fail "the program's resident memory grew by $grown KiB while the drawing was declared"

    session_wait 300 drawing_ended || fail "the drawing's row did not end"
    session_end_lines "$drawing" <"$log_file" | grep -q "too large to read" ||
        fail "the drawing's reader was not refused by the whole limit: $(grep -F "$drawing: " "$log_file")"
    session_wait 120 compgen -G "$output/after the drawing $1.*" >/dev/null || fail "the photo after the drawing was not compressed"
    session_wait_at_rest 2 120 || fail "the program did not settle after the drawing"
}

# A busy machine delays a paste by seconds now and then, the photo pasted alone as well: the photo
# after the drawing is to be let through within 2 s of its time alone in one of three tries. A
# photo that waits for the drawing's declaration waits in every try (21 s at load 30).
for try in 1 2 3; do
    try_paste "$try"
    [ "$after" -le $((alone + 2000)) ] && break
    [ "$try" -lt 3 ] || fail "the photo pasted behind the drawing was let through $after ms after the paste, against $alone ms alone"
done
readers_ended() { [ "$(session_readers)" -eq 0 ]; }
session_wait 30 readers_ended || fail "$(session_readers) picture readers are left"
session_quit_app 120
echo "PASS"
