#!/bin/bash
# How a pasted batch flows through the running application: each case below is made here
# (bench/tests/make_pictures.py), pasted as a URI list into the main window under Xvfb in a fresh run
# of the application (the Medium preset, the same format as the input), and followed until every
# file is written or has failed. Each case prints what the application's log and the output folder
# say, with the times from the paste:
#
#   pngs-640        COUNT (100) copies of a 640 x 480 PNG photo, each with its own tail after the
#                   picture data: how many picture readers each file was given (one each when its
#                   reader's limit leaves room for its own mappings beside the picture)
#   large-photos    a 100-megapixel PNG (10000 x 10000) and a 48-megapixel HEIC (8000 x 6000), then
#                   20 photos of 1600 x 1200 (JPEG), in one paste: when the 20th photo was written and
#                   whether the large ones were still working then (their rows not ended), and when
#                   the last file ended
#   tiff-200mp      a 16330 x 12250 TIFF, to JPEG: compressed, or too large to read (and why)
#
# For every case: whether the application lived, whether the kernel killed a process of it (the
# memory cgroup's count of processes the out-of-memory killer ended, with CGROUP_MIB; the log's
# readers "killed by the system" in any case), and the peak of the cgroup.
#
# Usage: batch-flow.sh <application binary> [CASE...]   (all cases when none is named)
# With CGROUP_MIB=<n> the application runs in a memory cgroup of its own limited to n MiB (made
# below this shell's, as root or where one is delegated). COUNT=<n> sets the number of PNGs. With
# PRELOAD=<library> the application, and so its picture readers, start with the library preloaded
# (LD_PRELOAD), as some sessions start programs: readers that map more of their own. With
# PICTURES=<folder> the pictures are made there once and kept for later runs.
# With LIMITS=1 each file's lines of the way it was let through, read and worked on are printed.
set -u
app=$1
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(pngs-640 large-photos tiff-200mp)
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$here/../qml/tests/e2e/session.sh"
session_require Xvfb xdotool xclip ffmpeg cjpeg heif-enc
if [ -n "${CGROUP_MIB:-}" ]; then
    session_memory_cgroup $((CGROUP_MIB << 20)) || fail "no memory cgroup for the application: $cgroup_why"
    echo "the application runs in $session_cgroup, limited to $CGROUP_MIB MiB"
fi
python=/usr/bin/python3
[ -x "$python" ] || fail "Debian's python3 is not installed"

files=${PICTURES:-$work/files}
mkdir -p "$files"
# make NAME=KIND...: the pictures not made yet.
make() {
    local wanted=() picture
    for picture in "$@"; do [ -f "$files/${picture%%=*}" ] || wanted+=("$picture"); done
    [ ${#wanted[@]} -eq 0 ] || "$python" "$here/tests/make_pictures.py" "$files" "${wanted[@]}" >/dev/null ||
        fail "the pictures were not made"
}
# copies SOURCE COUNT STEM: COUNT copies of SOURCE named STEM-NNN with its extension, each with a
# tail of its own after the picture data (ignored by decoders), so that no two files are alike.
copies() {
    local source=$1 count=$2 stem=$3 i
    for i in $(seq 1 "$count"); do
        { cat "$source"; printf 'copy %d' "$i"; } >"$files/$(printf '%s-%03d' "$stem" "$i").${source##*.}"
    done
}

session_start
conf="$XDG_CONFIG_HOME/zelto.app/$app_name.conf"

# The kernel's count of processes its out-of-memory killer ended in the application's cgroup.
oom_kills() {
    [ -n "$session_cgroup" ] || { echo 0; return; }
    awk '$1 == "oom_kill" { print $2; found = 1 } END { if (!found) print 0 }' \
        "$session_cgroup/memory.oom_control" "$session_cgroup/memory.events" 2>/dev/null | tail -n 1
}

# ended FILE: the file's row has ended: its output is written, or the log has its end.
ended() {
    compgen -G "$output/$(basename "${1%.*}").*" >/dev/null && return 0
    session_end_lines "$1" <"$log_file" | grep -q .
}

# run_case NAME FILE...: a fresh run with the files pasted, followed until every row has ended;
# `ended_at[FILE]` holds the seconds from the paste to its end.
declare -A ended_at
run_case() {
    local name=$1
    shift
    rm -rf "${output:?}"/* "$output"/.[!.]* 2>/dev/null
    printf '[Agreement]\neula_v1=true\n\n[Settings]\nqualityPresetIndex=1\n\n[ToolBarSettings]\nextensionType=%s\n' \
        "${toolbar:-0}" >"$conf"
    if [ -n "${PRELOAD:-}" ]; then session_start_app 120 "LD_PRELOAD=$PRELOAD"; else session_start_app 120; fi
    log_file=$(find "$XDG_DATA_HOME" -name "*.log" -newer "$conf" -print 2>/dev/null | head -n 1)
    [ -f "$log_file" ] || fail "no log file under $XDG_DATA_HOME"
    session_clipboard_files "$@"
    local kills_before
    kills_before=$(oom_kills)
    [ -n "$session_cgroup" ] && session_cgroup_peak_reset
    ended_at=()
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    local start now file left
    start=${EPOCHREALTIME/./}
    while :; do
        session_app_ended && break
        now=${EPOCHREALTIME/./}
        left=0
        for file in "$@"; do
            [ -n "${ended_at[$file]:-}" ] && continue
            if ended "$file"; then ended_at[$file]=$(((now - start) / 100000)); else left=$((left + 1)); fi
        done
        [ "$left" -eq 0 ] && break
        [ $(((now - start) / 1000000)) -lt 3600 ] || fail "$name: not every row ended within an hour"
        sleep 0.2
    done
    lived=yes
    session_app_ended && lived=no
    kills=$(($(oom_kills) - kills_before))
    killed_readers=$(grep -c "killed by the system" "$log_file")
    cgroup_peak=""
    [ -n "$session_cgroup" ] && cgroup_peak="  cgroup peak $(($(session_cgroup_peak_bytes) >> 20)) MiB"
    if [ -n "${LIMITS:-}" ]; then
        for file in "$@"; do grep -F "$file: " "$log_file" | sed 's/^.*\] //'; done
    fi
    printf '%s: the application %s, %d processes ended by the kernel out of memory, %d readers killed by the system%s\n' \
        "$name" "$([ "$lived" = yes ] && echo lived || echo DIED)" "$kills" "$killed_readers" "$cgroup_peak"
}

# outcome FILE: compressed, too large to read (with the reason), or failed.
outcome() {
    if compgen -G "$output/$(basename "${1%.*}").*" >/dev/null; then
        echo compressed
    elif session_end_lines "$1" <"$log_file" | grep -q "too large to read"; then
        echo "too large to read: $(session_end_lines "$1" <"$log_file" | sed 's/^.*too large to read: //' | tail -n 1)"
    else
        echo "failed: $(session_end_lines "$1" <"$log_file" | sed 's/^.*\] //' | tail -n 1)"
    fi
}
# tenths SECONDS_X10: seconds with one decimal.
tenths() { printf '%d.%d' $(($1 / 10)) $(($1 % 10)); }

for case in "${cases[@]}"; do
    toolbar=0
    case $case in
        pngs-640)
            make source-640.png=photo:640:480
            count=${COUNT:-100}
            copies "$files/source-640.png" "$count" png
            inputs=("$files"/png-[0-9]*.png)
            run_case "$case" "${inputs[@]}"
            reads_one=0 reads_more=0 last=0
            for file in "${inputs[@]}"; do
                reads=$(grep -cF "$file: read by a picture reader" "$log_file")
                if [ "$reads" -eq 1 ]; then reads_one=$((reads_one + 1)); else reads_more=$((reads_more + 1)); fi
                [ "${ended_at[$file]:-0}" -gt "$last" ] && last=${ended_at[$file]:-0}
            done
            written=$(find "$output" -maxdepth 1 -type f ! -name '.*' | wc -l)
            echo "$case: $count PNGs of 640 x 480: $written written; read by one reader: $reads_one, by more: $reads_more;" \
                "the last ended $(tenths "$last") s after the paste"
            ;;
        large-photos)
            make png-100mp.png=photo:10000:10000 heic-48mp.heic=photo:8000:6000 source-photo.jpg=photo:1600:1200
            copies "$files/source-photo.jpg" 20 photo
            large=("$files/png-100mp.png" "$files/heic-48mp.heic")
            photos=("$files"/photo-[0-9]*.jpg)
            run_case "$case" "${large[@]}" "${photos[@]}"
            photos_done=0 photos_written=0
            for file in "${photos[@]}"; do
                [ "${ended_at[$file]:-0}" -gt "$photos_done" ] && photos_done=${ended_at[$file]:-0}
                [ "$(outcome "$file")" = compressed ] && photos_written=$((photos_written + 1))
            done
            last=$photos_done
            working=""
            for file in "${large[@]}"; do
                [ "${ended_at[$file]:-0}" -gt "$last" ] && last=${ended_at[$file]:-0}
                [ "${ended_at[$file]:-0}" -gt "$photos_done" ] && working="$working $(basename "$file")"
            done
            echo "$case: $photos_written of 20 photos written, the last $(tenths "$photos_done") s after the paste;" \
                "still working then:${working:- none}; the last file ended $(tenths "$last") s after the paste"
            for file in "${large[@]}"; do echo "  $(basename "$file"): $(outcome "$file") at $(tenths "${ended_at[$file]:-0}") s"; done
            ;;
        tiff-200mp)
            make tiff-200mp.tif=photo:16330:12250
            toolbar=2
            run_case "$case" "$files/tiff-200mp.tif"
            echo "$case: $(outcome "$files/tiff-200mp.tif") at $(tenths "${ended_at[$files/tiff-200mp.tif]:-0}") s"
            ;;
        *) fail "unknown case $case" ;;
    esac
    if [ "$lived" = yes ]; then session_quit_app 600; fi
done
