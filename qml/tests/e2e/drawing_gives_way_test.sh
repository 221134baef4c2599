#!/bin/bash
# Drawings never hold the rows pasted after them, on the real program under Xvfb: each row of the
# table below is a fresh run of the program, in which a drawing is pasted and three photos 2 s after
# it, and requires how the drawing ends beside them:
#   ceiling      the 1 KB drawing that draws for minutes (a shape over 16000 x 12000 placed 1728
#                times, the benchmark's ceiling), to WebP: its work fills the budget of this machine,
#                or passes the whole limit where the machine has less memory to give. The photos
#                are written while it is read, and the drawing after them, or it fails as too large
#                before it is drawn
#   ceiling-4gib the same in a memory cgroup of 4 GiB: its compression needs more than the session
#                can give, so it fails as too large before it is drawn, and the photos are written
#   unsized      a fan of gradients whose document declares no width, height or view box (its extent
#                padded by a <symbol> to 12000 x 12000), which runs alone, to JPEG: it gives way to
#                the photos and is read again, in its row, once they are written
# A drawing written is written once, in its own row. The photos are the real photos of the shared
# corpus (VELMORA_IMAGE_CORPUS: the 20 MP photo of its PDF after the ceiling, the 4 MP one after the
# others), or photo-like pictures of those sizes where there is none. Nothing here is timed beyond
# waits with room for a machine at load 30: what the photos take beside the drawings, against their
# time alone, is bench/added-pictures.sh's (cases gives-way-*). Where no memory cgroup can be made
# the cgroup's row is skipped with the reason, and the test ends as skipped (exit 77) after the others.
# Usage: drawing_gives_way_test.sh <application binary> <source folder>
set -u
app=$1
source_dir=$2

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg pdfimages
session_start
conf="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"

inputs="$work/inputs"
mkdir -p "$inputs"
/usr/bin/python3 "$source_dir/bench/tests/make_pictures.py" "$inputs" uses.svg=svg-uses:16000:12000:12 \
    fan.svg=svg-fan:12000:384 || fail "the drawings were not made"
corpus=${VELMORA_IMAGE_CORPUS:-}
if [ -n "$corpus" ] && [ -f "$corpus/pdf/made-photos-img2pdf.pdf" ] && [ -f "$corpus/jpeg/photo-ladybird.jpg" ]; then
    pdfimages -f 1 -l 1 -j "$corpus/pdf/made-photos-img2pdf.pdf" "$work/page" && mv "$work/page-000.jpg" "$inputs/large.jpg" ||
        fail "the 20 MP photo was not taken out of the corpus's PDF"
    cp "$corpus/jpeg/photo-ladybird.jpg" "$inputs/small.jpg"
    echo "the photos are the corpus's: $corpus"
else
    /usr/bin/python3 "$source_dir/bench/tests/make_pictures.py" "$inputs" large.jpg=photo:6028:3391 small.jpg=photo:2560:1600 ||
        fail "the photos were not made"
    echo "no corpus of real photos (VELMORA_IMAGE_CORPUS): photo-like pictures of their sizes"
fi

skipped=()
# The drawing of the row has ended: written, or its way ended in the log.
drawing_ended() { compgen -G "$output/$row.*" >/dev/null || session_end_lines "$inputs/$row.svg" <"$log_file" | grep -q .; }
photos_written() { [ "$(compgen -G "$output/$row photo "'[1-3].*' | wc -l)" -eq 3 ]; }
lines_of() { grep -F "$inputs/$1: " "$log_file"; }

# run_row NAME DRAWING TOOLBAR PHOTO CGROUP_MIB EXPECTED: a fresh run of the program (in a memory
# cgroup of CGROUP_MIB where that is not 0) with the toolbar's format TOOLBAR (2 JPEG, 3 WebP); the
# drawing DRAWING pasted as NAME.svg, and 2 s later three copies of PHOTO; then what EXPECTED says:
#   after             the drawing is written after the photos
#   after-or-unread   that, or it fails as too large for the whole limit before a reader is started
#   unread            it fails as too large for the whole limit before a reader is started
run_row() {
    local name=$1 drawing=$2 toolbar=$3 photo=$4 cgroup_mib=$5 expected=$6
    row=$name
    echo "--- $name"
    if [ "$cgroup_mib" -gt 0 ] && ! session_memory_cgroup $((cgroup_mib << 20)); then
        echo "SKIPPED $name: no memory cgroup for the program: $cgroup_why"
        skipped+=("$name")
        return
    fi
    printf '[Agreement]\neula_v1=true\n\n[ToolBarSettings]\nextensionType=%s\n' "$toolbar" >"$conf"
    ln -f "$inputs/$drawing" "$inputs/$name.svg" || fail "the drawing of $name was not linked"
    local i
    for i in 1 2 3; do ln -f "$inputs/$photo" "$inputs/$name photo $i.jpg" || fail "the photos of $name were not linked"; done
    session_start_app 120
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$conf" -print 2>/dev/null | head -n 1)
    [ -f "$log_file" ] || fail "no log file of $name under $XDG_DATA_HOME"

    session_clipboard_files "$inputs/$name.svg"
    session_view_drawn
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    sleep 2
    session_clipboard_files "$inputs/$name photo "[1-3].jpg
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait --every 0.2 900 photos_written || fail "$name: the photos were not written within 15 minutes"
    local ended_first=no
    drawing_ended && ended_first=yes
    session_wait --every 0.5 3600 drawing_ended || fail "$name: the drawing did not end within an hour"
    lines_of "$name.svg" | sed 's/^.*\] //'
    local outputs reads gave_way
    outputs=$(compgen -G "$output/$name"'*' | grep -v " photo " | wc -l)
    reads=$(lines_of "$name.svg" | grep -c ": read by a picture reader")
    gave_way=$(lines_of "$name.svg" | grep -c ": its reader gave way to the rows after it")
    echo "$name: the drawing ended $([ "$ended_first" = yes ] && echo before || echo after) the photos were written;" \
        "$outputs output(s), $reads reader(s), gave way $gave_way time(s)"
    local unread=no
    if session_end_lines "$inputs/$name.svg" <"$log_file" | grep -q "too large to read: it needs .* more than the whole limit" &&
        [ "$reads" -eq 0 ] && [ "$outputs" -eq 0 ]; then
        unread=yes
    fi
    case $expected in
        after-or-unread) [ "$unread" = yes ] || expected=after ;;
    esac
    case $expected in
        after)
            [ "$ended_first" = no ] || fail "$name: the drawing ended before the photos pasted after it were written"
            [ "$outputs" -eq 1 ] || fail "$name: the drawing was written $outputs times: $(ls "$output")"
            ! session_end_lines "$inputs/$name.svg" <"$log_file" | grep -q . ||
                fail "$name: the drawing's way ended with a failure beside its output"
            ;;
        unread) [ "$unread" = yes ] || fail "$name: the drawing did not fail as too large before it was read" ;;
    esac
    # The one read again was read in its row: a reader for each time it was let through.
    [ "$reads" -le $((gave_way + 1)) ] || fail "$name: $reads readers for $gave_way times it gave way"
    # Its row's end reaches the list a moment after its output: a quit asked before asks first.
    session_wait_at_rest 2 600 || fail "$name: the program did not settle after the drawing"
    session_quit_app 120
    if [ -n "$session_cgroup" ]; then
        session_wait 10 rmdir "$session_cgroup" 2>/dev/null || fail "the cgroup $session_cgroup was not removed"
        session_cgroup=""
    fi
    rm -f "$output"/*
}

run_row ceiling uses.svg 3 large.jpg 0 after-or-unread
run_row ceiling-4gib uses.svg 3 small.jpg 4096 unread
run_row unsized fan.svg 2 small.jpg 0 after
# The drawing that runs alone gave way to the photos pasted after it.
grep -qF "$inputs/unsized.svg: its reader gave way to the rows after it" "$log_file" ||
    fail "unsized: the drawing did not give way to the photos"

if [ "${#skipped[@]}" -gt 0 ]; then
    echo "SKIPPED: ${skipped[*]} (no memory cgroup); the other rows passed"
    exit 77
fi
echo "PASS"
