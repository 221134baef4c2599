#!/bin/bash
# The picture reader the real program opened when it started is the one it starts for every
# picture, whatever becomes of its tree while it runs. The application is installed into a prefix
# (cmake --install, as a user installs it), and each row runs a copy of that tree under Xvfb, with
# the reader's starter ending after 2 s without work (the hidden setting
# PictureReader/starterIdleSeconds). A PNG is pasted and compressed, the starter ends, the tree is
# changed, and a second PNG pasted then is compressed by a new starter, started from the file
# opened at the start, each read by one reader on its share:
#   moved      the whole tree renamed
#   replaced   another program (one that would leave a mark and fail) renamed over the reader, as
#              an update in place replaces a file
#   removed    the reader removed
# Then a program started with its reader already removed: the PNG and the WebP pasted fail with
# "The picture reader cannot be started", each with a log line naming the reader program and the
# cause, while the JPEG pasted with them is compressed. The rows' texts are read through the probe
# loaded into the program (app/tests/support/update_dialog_probe.cpp).
# Usage: reader_tree_test.sh <cmake> <build tree> <probe> <the reader program's name>
set -u
cmake=$1
build=$2
probe=$3
reader_name=$4

source "$(dirname "$0")/session.sh"
session_require Xvfb xdotool xclip ffmpeg ffprobe
session_start
cat >>"$XDG_CONFIG_HOME/zelto.app/$app_name.conf" <<'EOF'
[PictureReader]
starterIdleSeconds=2
EOF

installed="$work/installed"
"$cmake" --install "$build" --prefix "$installed" >"$work/install.out" 2>&1 ||
    { cat "$work/install.out" >&2; fail "cmake --install failed"; }
[ -x "$installed/bin/$reader_name" ] || fail "no reader program in the installed tree"

inputs="$work/inputs"
mkdir -p "$inputs"
picture() { ffmpeg -v error -f lavfi -i "testsrc2=size=320x240" -frames:v 1 "$@" || fail "ffmpeg"; }

logs() { find "$XDG_DATA_HOME" -name "*.log" -exec cat {} + 2>/dev/null; }
# An output that an independent tool reads as a picture.
compressed() { [ -f "$output/$1" ] && ffprobe -v error -show_entries stream=width -of csv=p=0 "$output/$1" >/dev/null 2>&1; }
# Compressed, or failed with a line in the log.
settled() { compressed "$1" || logs | session_end_lines "$inputs/$1" | grep -q .; }
# The application runs no reader program's starter (its only children).
no_starter() { [ -z "$(cat /proc/"$app_pid"/task/*/children 2>/dev/null)" ]; }
paste_files() {
    session_clipboard_files "$@"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v || fail "could not paste into the main window"
}

for row in moved replaced removed; do
    tree="$work/tree $row"
    cp -a "$installed" "$tree"
    app="$tree/bin/zeltoimagecompressor"
    picture "$inputs/$row first.png"
    picture "$inputs/$row second.png"
    session_start_app 120
    paste_files "$inputs/$row first.png"
    session_wait 300 settled "$row first.png" && compressed "$row first.png" ||
        fail "$row: the first PNG was not compressed: $(logs | grep -F "$row first")"
    session_wait 120 no_starter || fail "$row: the reader's starter did not end without work"

    case $row in
    moved) mv "$tree" "$tree away" ;;
    replaced)
        printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$work/$row started" >"$tree/bin/new reader"
        chmod +x "$tree/bin/new reader"
        mv "$tree/bin/new reader" "$tree/bin/$reader_name"
        ;;
    removed) rm "$tree/bin/$reader_name" ;;
    esac

    paste_files "$inputs/$row second.png"
    session_wait 300 settled "$row second.png" && compressed "$row second.png" ||
        fail "$row: the PNG pasted after the change was not compressed: $(logs | grep -F "$row second")"
    [ ! -e "$work/$row started" ] || fail "$row: the program put over the reader was started"
    # Each read once, on its share: the installed reader's own mappings are beside its picture's memory.
    for input in "$row first.png" "$row second.png"; do
        reads=$(logs | grep -cF "$inputs/$input: read by a picture reader")
        [ "$reads" -eq 1 ] || fail "$row: $input was given $reads readers: $(logs | grep -F "$inputs/$input: ")"
    done
    session_quit_app 120
    echo "PASS: $row: compressed through the reader opened at the start"
done

# A program whose reader was gone before it started.
tree="$work/tree not there"
cp -a "$installed" "$tree"
rm "$tree/bin/$reader_name"
app="$tree/bin/zeltoimagecompressor"
picture "$inputs/lone photo.png"
picture -c:v libwebp "$inputs/lone still.webp"
picture -q:v 2 "$inputs/lone scan.jpg"
report="$work/probe.report"
session_start_app 120 LD_PRELOAD="$probe" UPDATE_PROBE_REPORT="$report"
paste_files "$inputs/lone photo.png" "$inputs/lone still.webp" "$inputs/lone scan.jpg"
text="The picture reader cannot be started"
failed_rows() {
    grep -q " row lone photo | PNG .* · $text\$" "$report" && grep -q " row lone still | WEBP .* · $text\$" "$report"
}
session_wait 300 failed_rows || { cat "$report" >&2; fail "the PNG and the WebP did not fail with \"$text\""; }
session_wait 300 settled "lone scan.jpg" && compressed "lone scan.jpg" || fail "the JPEG was not compressed"
for input in "lone photo.png" "lone still.webp"; do
    line=$(logs | grep -F "$inputs/$input: the picture reader cannot be started: ")
    [ -n "$line" ] || fail "no log line for $input"
    echo "$line" | grep -qF "$tree/bin/$reader_name: could not be opened when the application started (No such file or directory)" ||
        fail "the log line of $input does not name the reader program and the cause: $line"
done
[ -z "$(ls "$output/lone photo".* "$output/lone still".* 2>/dev/null)" ] || fail "a picture without its reader was written"
session_quit_app 120
echo "PASS: without its reader the PNG and the WebP fail with \"$text\", the JPEG is compressed"
