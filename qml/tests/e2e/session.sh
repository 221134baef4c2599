# The shared set-up of runs of the application under Xvfb, sourced by the end-to-end test and the
# big-batch benchmark: a temporary work folder, a display of its own, a temporary home in which the
# agreement was accepted in an earlier run, the application started and its main window found,
# files put on the clipboard as a URI list, and everything stopped at exit. The sourcing script sets
# `app` (the application binary) and may define fail() before sourcing; the one here also lists the
# output folder, once there is one, shows the end of the application's log (the script's
# `log_file`, else what the application printed) and, with SCREENSHOTS=<folder>, saves a picture of
# the display there. Every wait goes by the clock, through session_wait.
if ! declare -F fail >/dev/null; then
    fail() {
        echo "FAIL: $*" >&2
        [ -n "${output:-}" ] && ls "$output" >&2
        local log=${log_file:-$work/app.out}
        if [ -f "$log" ]; then
            echo "--- application log ---" >&2
            tail -n 40 "$log" >&2
        fi
        if [ -n "${SCREENSHOTS:-}" ] && [ -n "${xvfb_pid:-}" ]; then
            mkdir -p "$SCREENSHOTS"
            import -window root "$SCREENSHOTS/failure-$(basename "$0" .sh)-$$.png" 2>/dev/null &&
                echo "the display at the failure: $SCREENSHOTS/failure-$(basename "$0" .sh)-$$.png" >&2
        fi
        exit 1
    }
fi
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
window=""
xclip_pids=()
row_files=()
app_name="Zelto Image Compressor"
# A memory cgroup the application is started in (session_memory_cgroup), when there is one.
session_cgroup=""
# The arguments session_start_app gives the application: none unless the sourcing script sets them.
app_args=()

# The cleanup runs in the shell that sourced this file only. A job started in the background
# (`command &`) is a copy of this shell until it has expanded its words and become the command,
# and that copy keeps this trap: a job stopped in between, say while `$(...)` in its arguments
# still runs on a busy machine, would end the whole session under the feet of the test.
session_shell=$BASHPID
session_cleanup() {
    [ "$BASHPID" = "$session_shell" ] || return 0
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    # The clipboard's servers on this display, not the processes `$!` named: those ended as soon
    # as xclip went into the background, and their numbers may be other programs' by now.
    [ -n "$xvfb_pid" ] && for pid in $(session_clipboard_servers); do kill "$pid" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    # The reader program's starter goes with the application, a moment later.
    [ -n "$session_cgroup" ] && session_wait 10 rmdir "$session_cgroup" 2>/dev/null
    rm -rf "$work"
}
trap session_cleanup EXIT

# session_wait [--every PAUSE] SECONDS COMMAND [ARG...]: runs COMMAND until it succeeds, PAUSE
# seconds apart (a tenth unless given); false once SECONDS have passed by the clock. The command
# runs in this shell, so it may keep what it saw in variables or fail the run. A wait never counts
# tries: on a busy machine a single try (a screen grab, a tool started) can take seconds. With
# twice as many spinning loops as cores beside a run, the window's answer to one input took up to
# 14 s, a start 17 s and a paste of forty files 92 s: the runs give an answer a minute, a start two
# and a batch five.
session_wait() {
    local wait_pause=0.1 wait_deadline
    if [ "$1" = --every ]; then
        wait_pause=$2
        shift 2
    fi
    wait_deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift
    while :; do
        "$@" && return 0
        [ "${EPOCHREALTIME//[!0-9]/}" -lt "$wait_deadline" ] || return 1
        sleep "$wait_pause"
    done
}

# session_app_ended: the application started last is no longer running.
session_app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# session_reader_pids: the pictures' processes the application runs now: the children of its
# reader program's starter (its own child). session_readers: how many.
session_reader_pids() {
    local starter
    for starter in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
        cat /proc/"$starter"/task/*/children 2>/dev/null
    done
}
session_readers() { session_reader_pids | wc -w; }

# session_pss_kib: the memory the application and its readers hold now, each shared page counted
# once (the pictures' processes share the starter's pages), in KiB.
session_pss_kib() {
    local total=0 pid pss
    for pid in "$app_pid" $(cat /proc/"$app_pid"/task/*/children 2>/dev/null) $(session_reader_pids); do
        pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null)
        total=$((total + ${pss:-0}))
    done
    echo "$total"
}

# session_cpu_ticks: the processor time of the application, of its reader program's starter and of
# the pictures' processes that have ended, in clock ticks.
session_cpu_ticks() {
    local pid files=("/proc/$app_pid/stat")
    for pid in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do files+=("/proc/$pid/stat"); done
    cat "${files[@]}" 2>/dev/null | awk '{ sub(/^.*\) /, ""); total += $12 + $13 + $14 + $15 } END { print total + 0 }'
}

# session_end_lines PATH: of the log on standard input, the lines that end the way of the input
# PATH (a failure); the lines of its way there (the whole limit it was let through, read and
# worked on under, a read again alone, a drawing's giving way to the rows after it) are left out.
session_end_lines() {
    grep -F "$1: " |
        grep -vE ": (let through \(|read by a picture reader under |the work on the decoded picture of |its reader gave way to the rows after it)|; read again alone$"
}

# session_wait_at_rest IDLE SECONDS: waits until the application has run no reader and used no
# processor time (a tick at most between two looks; where something the run does costs it
# processor time at rest, `rest_rate` ticks a second more, counted over the time between the looks,
# which a busy machine stretches) for IDLE seconds by the clock; false once SECONDS have passed.
# `rest_ticks` holds its processor time at the end.
session_at_rest() {
    session_app_ended && { tail -n 20 "$work/app.out" >&2; fail "the application ended"; }
    local now now_ms allowed
    now=$(session_cpu_ticks)
    now_ms=$(date +%s%3N)
    allowed=$((1 + (${rest_rate:-0} * (now_ms - ${rest_look_ms:-$now_ms}) + 999) / 1000))
    if [ $((now - rest_ticks)) -gt "$allowed" ] || [ "$(session_readers)" -gt 0 ]; then rest_since=$(date +%s); fi
    rest_ticks=$now
    rest_look_ms=$now_ms
    [ $(($(date +%s) - rest_since)) -ge "$1" ]
}
session_wait_at_rest() {
    rest_ticks=$(session_cpu_ticks)
    rest_look_ms=$(date +%s%3N)
    rest_since=$(date +%s)
    session_wait --every 0.5 "$2" session_at_rest "$1"
}

# session_require TOOL...: every tool is installed.
session_require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh test installs it)"
    done
}

# session_start_display: an X display of our own (Xvfb writes the number it took) in DISPLAY.
session_start_display() {
    local display_fd display_number
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1280x860x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 -u "$display_fd" display_number || fail "Xvfb did not start"
    exec {display_fd}<&-
    export DISPLAY=":$display_number"
}

# A display of our own and a temporary home. The output folder is
# the user's Pictures folder with the application name; the application does not create it.
session_start() {
    session_start_display

    export HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$work/runtime"
    # The single-instance segment is named after a file in the temporary folder: a folder of its own
    # keeps it apart from the runs of other tests.
    export TMPDIR="$work/tmp"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
    unset DBUS_SESSION_BUS_ADDRESS
    output="$HOME/Pictures/$app_name"
    mkdir -p "$output"
    mkdir -p "$XDG_CONFIG_HOME/zelto.app"
    printf '[Agreement]\neula_v1=true\n' >"$XDG_CONFIG_HOME/zelto.app/$app_name.conf"
}

# session_ping_threads: the --thread arguments of window-ping for the threads that pass a ping to
# the application's window and back: its window's thread, the thread that reads its display
# connection, its scene's render thread (the window's thread waits for it) and the display server.
session_ping_threads() {
    local task name
    printf -- '--thread %s --thread %s' "$app_pid" "$xvfb_pid"
    for task in /proc/"$app_pid"/task/*; do
        read -r name 2>/dev/null <"$task/comm" || continue
        case "$name" in
            QXcbEventQueue|QSGRenderThread) printf -- ' --thread %s' "${task##*/}" ;;
        esac
    done
}

# session_ping_start [--thread TID]...: window-ping (the program in `ping`) on the main window for an
# hour, watching the threads of session_ping_threads and those given, its output in
# $work/ping.out, its process in `ping_pid`; returns once it pings. The threads are listed here,
# before the job starts, so that the job becomes window-ping at once.
session_pinging() {
    grep -q '^pinging ' "$work/ping.out" 2>/dev/null && return 0
    kill -0 "$ping_pid" 2>/dev/null || { cat "$work/ping.out" >&2; fail "window-ping ended at its start"; }
    return 1
}
session_ping_start() {
    local threads
    threads=$(session_ping_threads)
    # shellcheck disable=SC2086
    "$ping" "$window" 3600 $threads "$@" >"$work/ping.out" 2>&1 &
    ping_pid=$!
    session_wait 60 session_pinging || fail "window-ping did not start pinging"
}

# session_memory_cgroup BYTES: a memory cgroup below this shell's own, limited to BYTES, in which
# session_start_app starts the application (and so its picture readers); removed at exit. The
# memory controller is cgroup v1's where a v1 hierarchy has it, else the unified hierarchy's where
# it can be given to a new cgroup. False, with the reason in `cgroup_why`, where none can be made
# (no right to, no memory controller, a unified hierarchy that does not delegate it).
session_memory_cgroup() {
    local bytes=$1 v1 path root point folder
    cgroup_why=""
    # The folder of this shell's cgroup: its path below the root the hierarchy is mounted at.
    v1=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ { print $3; exit }' /proc/self/cgroup)
    if [ -n "$v1" ]; then
        path=$v1
        read -r root point < <(awk '{ for (i = 7; $i != "-"; i++); if ($(i + 1) == "cgroup" && $(i + 3) ~ /(^|,)memory(,|$)/) { print $4, $5; exit } }' /proc/self/mountinfo)
    else
        path=$(awk -F: '$1 == "0" && $2 == "" { print $3; exit }' /proc/self/cgroup)
        read -r root point < <(awk '{ for (i = 7; $i != "-"; i++); if ($(i + 1) == "cgroup2") { print $4, $5; exit } }' /proc/self/mountinfo)
    fi
    if [ -z "$path" ] || [ -z "$point" ]; then
        cgroup_why="no cgroup hierarchy is mounted here"
        return 1
    fi
    if [ "$root" = / ]; then folder=$point$path; else folder=$point${path#"$root"}; fi
    folder=${folder%/}
    session_cgroup="$folder/zelto-session-$$"
    if ! mkdir "$session_cgroup" 2>/dev/null; then
        cgroup_why="no cgroup can be made in $folder (as $(id -un))"
        session_cgroup=""
        return 1
    fi
    if [ -n "$v1" ]; then
        echo "$bytes" >"$session_cgroup/memory.limit_in_bytes" 2>/dev/null ||
            cgroup_why="the memory limit of $session_cgroup cannot be set"
    else
        [ -f "$session_cgroup/memory.max" ] || echo +memory >"$folder/cgroup.subtree_control" 2>/dev/null
        if [ ! -f "$session_cgroup/memory.max" ]; then
            cgroup_why="the unified hierarchy gives no memory controller to $folder's cgroups ($(cat "$folder/cgroup.controllers" 2>/dev/null))"
        elif ! echo "$bytes" >"$session_cgroup/memory.max" 2>/dev/null; then
            cgroup_why="the memory limit of $session_cgroup cannot be set"
        fi
    fi
    if [ -n "$cgroup_why" ]; then
        rmdir "$session_cgroup"
        session_cgroup=""
        return 1
    fi
}

# session_cgroup_peak_bytes: the most the application's memory cgroup has held since it was made
# or the last session_cgroup_peak_reset (v1; the unified hierarchy's memory.peak cannot be reset on
# every kernel).
session_cgroup_peak_bytes() {
    cat "$session_cgroup/memory.max_usage_in_bytes" 2>/dev/null || cat "$session_cgroup/memory.peak" 2>/dev/null
}
session_cgroup_peak_reset() { echo 0 >"$session_cgroup/memory.max_usage_in_bytes" 2>/dev/null; }

# session_start_app SECONDS [NAME=VALUE...]: starts the application on the display, with the given
# variables and the arguments in `app_args`, and waits at most SECONDS for its main window
# (`app_pid`, `window`); in the memory cgroup of session_memory_cgroup, when there is one.
session_window_or_end() {
    window=$(xdotool search --onlyvisible --name "^$app_name\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || session_app_ended
}
session_start_app() {
    local seconds=$1 attempt
    shift
    for attempt in 1 2; do
        if [ -n "$session_cgroup" ]; then
            # The shell joins the cgroup and becomes the application: one process from the start.
            env "$@" QT_QPA_PLATFORM=xcb sh -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' sh "$session_cgroup" \
                "$app" "${app_args[@]}" >"$work/app.out" 2>&1 &
        else
            env "$@" QT_QPA_PLATFORM=xcb "$app" "${app_args[@]}" >"$work/app.out" 2>&1 &
        fi
        app_pid=$!
        window=""
        session_wait --every 0.2 "$seconds" session_window_or_end
        [ -n "$window" ] && return 0
        session_app_ended || { cat "$work/app.out" >&2; fail "no main window appeared"; }
        wait "$app_pid" 2>/dev/null
        app_pid=""
        cat "$work/app.out" >&2
        # Only a display that went away is a reason to try again, once, on a new one; the
        # application's own failures end the test.
        grep -q 'could not connect to display' "$work/app.out" && [ "$attempt" -eq 1 ] ||
            fail "the application exited at start"
        echo "the display $DISPLAY did not answer (Xvfb $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone);" \
            "sockets: $(ls /tmp/.X11-unix 2>/dev/null | tr '\n' ' ')); its log:" >&2
        cat "$work/xvfb.log" >&2
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
        session_start_display
        [ "${#xclip_pids[@]}" -eq 0 ] || fail "the clipboard was served on the display that went away"
    done
}

uri() { /usr/bin/python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }

# session_clipboard_files FILE...: the files as a URI list on the clipboard; xclip stays to serve it.
# The list is read back whole: until the new xclip has taken the clipboard, the one of an earlier
# call still offers a URI list, its own, and a paste would add those files again.
session_clipboard_holds() { xclip -selection clipboard -o -t text/uri-list 2>/dev/null | cmp -s - "$1"; }
session_clipboard_files() {
    for file in "$@"; do
        printf '%s\r\n' "$(uri "$file")"
    done >"$work/uris"
    xclip -selection clipboard -t text/uri-list -i "$work/uris" &
    xclip_pids+=($!)
    session_wait 30 session_clipboard_holds "$work/uris" || fail "xclip did not take the clipboard"
}

# session_clipboard_data TYPE FILE: the file's bytes on the clipboard as data of the MIME type TYPE
# (a picture copied in another program); xclip stays to serve it. Read back whole, as above.
session_clipboard_holds_data() { xclip -selection clipboard -o -t "$1" 2>/dev/null | cmp -s - "$2"; }
session_clipboard_data() {
    xclip -selection clipboard -t "$1" -i "$2" &
    xclip_pids+=($!)
    session_wait 30 session_clipboard_holds_data "$1" "$2" || fail "xclip did not take the clipboard"
}

# session_clipboard_servers: the processes of xclip on this display that serve a selection (xclip
# goes into the background as a new process, so they are found by their display, not by `$!`).
# Other displays' servers are passed over: the listing succeeds whatever order they come in.
session_clipboard_servers() {
    local pid
    [ -n "${DISPLAY:-}" ] || return 0
    for pid in $(pgrep -x xclip); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "DISPLAY=$DISPLAY"; then
            echo "$pid"
        fi
    done
    return 0
}
# session_clipboard_owner: the process of the xclip that serves the clipboard, once it is the only
# one on this display (the one it took the clipboard from ends; process numbers that wrap around
# do not tell which came last).
session_one_clipboard_server() { [ "$(session_clipboard_servers | wc -l)" -eq 1 ]; }
session_clipboard_owner() {
    session_wait 30 session_one_clipboard_server || return 1
    session_clipboard_servers
}

# session_paste_and_wait COUNT: pastes the clipboard into the main window (there is no window
# manager: the window gets the focus first) and waits at most five minutes for COUNT outputs that an
# independent tool reads as pictures; `valid` holds how many there are. Each output is read once it
# is whole: reading them all again every round costs a busy machine more than the compression.
session_outputs_read() {
    local file
    for file in "$output"/*; do
        [ -f "$file" ] && [ -z "${read_whole[$file]:-}" ] || continue
        if ffprobe -v error -show_entries stream=width -of csv=p=0 "$file" >/dev/null 2>&1; then
            read_whole[$file]=1
            valid=$((valid + 1))
        fi
    done
    [ "$valid" -ge "$1" ]
}
session_paste_and_wait() {
    session_view_drawn
    xdotool windowfocus --sync "$window" || fail "could not focus the main window"
    xdotool key --clearmodifiers ctrl+v
    local -A read_whole=()
    valid=0
    session_wait --every 0.2 300 session_outputs_read "$1"
}

# session_row_files COUNT: files "row0.jpg" to "row<COUNT-1>.jpg" (one small picture) in
# $work/inputs (`inputs`), their paths in `row_files`.
session_row_files() {
    inputs="$work/inputs"
    mkdir -p "$inputs"
    ffmpeg -v error -f lavfi -i "testsrc2=size=320x240" -frames:v 1 -q:v 2 "$inputs/row0.jpg" || fail "ffmpeg"
    row_files=("$inputs/row0.jpg")
    local i
    for i in $(seq 1 $(($1 - 1))); do
        cp "$inputs/row0.jpg" "$inputs/row$i.jpg"
        row_files+=("$inputs/row$i.jpg")
    done
}

# session_paste_rows COUNT [NAME=VALUE...]: the files of session_row_files, the application
# started (with the given variables), the files pasted, and COUNT valid outputs required.
session_paste_rows() {
    local count=$1
    shift
    [ "${#row_files[@]}" -eq "$count" ] || session_row_files "$count"
    session_start_app 120 "$@"
    session_clipboard_files "${row_files[@]}"
    session_paste_and_wait "$count"
    [ "$valid" -eq "$count" ] || fail "expected $count valid outputs, found $valid"
}

# session_first_row: one small picture pasted and compressed, so that what the first row of a run
# costs the window's thread (its effects' shaders built, on Xvfb's software renderer) is paid before
# a measurement of the window's thread begins. Its output is "first row" in the output format.
session_first_row_written() { compgen -G "$output/first row.*" >/dev/null; }
session_first_row() {
    [ -f "$work/first row.jpg" ] ||
        ffmpeg -v error -f lavfi -i "testsrc2=size=64x48" -frames:v 1 "$work/first row.jpg" || fail "ffmpeg"
    session_clipboard_files "$work/first row.jpg"
    session_view_drawn
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
    session_wait 120 session_first_row_written || fail "the first row was not compressed"
}

# session_view_drawn: waits until the main window of a fresh start has drawn its view, the
# background beside its empty list. A key pressed before that finds nothing to take it: on a loaded
# machine the window shows some seconds before, and a paste pressed as it appeared was lost.
session_view_drawn() {
    session_wait 60 session_pixel_matches 5 300 is "#F6F6F6" || fail "the main window did not draw its view"
}

# session_pixel X Y: the colour ("#RRGGBB") shown at X, Y of the main window.
session_pixel() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'
}

# session_wait_pixel X Y is|not COLOUR: waits until the main window shows (or no longer shows)
# COLOUR at X, Y; false when that did not come within a minute.
session_pixel_matches() {
    local shown
    shown=$(session_pixel "$1" "$2")
    if [ "$3" = is ]; then [ "$shown" = "$4" ]; else [ -n "$shown" ] && [ "$shown" != "$4" ]; fi
}
session_wait_pixel() { session_wait 60 session_pixel_matches "$@"; }

# session_menu MENU_X ENTRY_X ENTRY_Y: opens the menu whose title sits at MENU_X in the menu bar
# and, once the menu is drawn over ENTRY_X, ENTRY_Y, clicks the entry there.
session_menu() {
    local before
    before=$(session_pixel "$2" "$3")
    xdotool windowfocus --sync "$window" mousemove --window "$window" "$1" 14 click 1
    session_wait_pixel "$2" "$3" not "$before" || fail "the menu at x $1 did not open"
    xdotool mousemove --window "$window" "$2" "$3" sleep 0.3 click 1
}

# session_remove_file_answered [KEY...]: the keys given, then Shift+Delete, pressed back to back,
# then "Remove" in the question once it shows: the first of its buttons, drawn in the primary
# colour below the window's centre. Returns once the question and the dimming around it have left
# the screen: a busy machine draws its closing for a while, and a question still drawn there would
# pass for the next one.
session_remove_file_answered() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool key --clearmodifiers "$@" shift+Delete
    local x=$((WIDTH / 2)) y=$((HEIGHT / 2 + 68))
    session_wait 60 session_pixel_matches $((x - 100)) "$y" is "#3F66FF" ||
        fail "the question about removing the file did not show"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    session_wait 60 session_pixel_matches 5 300 is "#F6F6F6" || fail "the question about removing the file did not close"
}

# session_quit_app SECONDS: quits with Ctrl+Q (nothing may be compressing, so no question is asked)
# and requires a clean exit within SECONDS.
session_quit_app() {
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
    session_wait "$1" session_app_ended || fail "the application did not quit"
    wait "$app_pid"
    local status=$?
    app_pid=""
    [ "$status" -eq 0 ] || { cat "$work/app.out" >&2; fail "the application exited with $status"; }
}
