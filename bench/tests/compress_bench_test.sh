#!/usr/bin/env bash
# compress-bench tells the truth: one CSV line per input with a code that says what happened, an
# exit status that says whether everything went well, output names unique across the batch, no
# input ever replaced, clear refusals of settings and folders it cannot use.
#
#   compress_bench_test.sh path/to/compress-bench
set -uo pipefail
bench=${1:?path of compress-bench}
for tool in cjpeg qpdf md5sum python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A JPEG of w x h from the bytes of a source (flat grey unless "noise").
make_jpeg() {
  local path=$1 width=$2 height=$3 source=${4:-flat}
  mkdir -p "$(dirname "$path")"
  { printf 'P6\n%d %d\n255\n' "$width" "$height"
    if [ "$source" = noise ]; then head -c $((width * height * 3)) /dev/urandom
    else head -c $((width * height * 3)) /dev/zero | tr '\0' '\200'; fi
  } | cjpeg -quality 90 > "$path"
}

# Runs the bench; its CSV lines land in $out_csv, its messages in $err, its status in $status.
run_bench() {
  "$bench" "$@" > "$work/stdout" 2> "$work/stderr"
  status=$?
  out_csv=$(grep -v -e '^summary,' -e '^batch,' -e '^file,' "$work/stdout")
  err=$(cat "$work/stderr")
}

# The CSV line of one input (its path as given to the bench).
line_of() { printf '%s\n' "$out_csv" | grep -F -- "$1,"; }
field() { printf '%s\n' "$1" | cut -d, -f"$2"; }

# --- output names are unique across the batch; a clean run exits 0
make_jpeg "$work/in/a/x.jpg" 32 32
make_jpeg "$work/in/b/x.jpg" 32 32
make_jpeg "$work/in/c/x_1.jpg" 32 32
run_bench --format png --out "$work/out1" "$work/in/a" "$work/in/b" "$work/in/c"
[ "$status" -eq 0 ] || fail "clean batch exits $status: $err"
names=$(cd "$work/out1" && ls *.png | sort | tr '\n' ' ')
[ "$names" = "x.png x_1.png x_1_1.png " ] || fail "output names: '$names'"
[ "$(printf '%s\n' "$out_csv" | grep -c ',ok$')" -eq 3 ] || fail "three ok lines expected: $out_csv"

# --- every input has a line; a failure of any makes the exit status 1
head -c 3000 /dev/urandom > "$work/in/broken.jpg"
# A 40000 x 40000 claim in the frame header of a small JPEG: refused by the decoder, nothing written.
make_jpeg "$work/in/bomb.jpg" 8 8
sof=$(LC_ALL=C grep -obUaP '\xFF\xC0' "$work/in/bomb.jpg" | head -1 | cut -d: -f1)
printf '\x9C\x40\x9C\x40' | dd of="$work/in/bomb.jpg" bs=1 seek=$((sof + 5)) conv=notrunc status=none
printf 'not an image' > "$work/in/notes.txt"
run_bench --format jpeg --out "$work/out2" "$work/in/a/x.jpg" "$work/in/broken.jpg" "$work/in/bomb.jpg" \
  "$work/in/missing.jpg" "$work/in/notes.txt"
[ "$status" -eq 1 ] || fail "a batch with failures exits $status"
[ "$(printf '%s\n' "$out_csv" | grep -c .)" -eq 5 ] || fail "one line per input expected: $out_csv"
[ "$(field "$(line_of "$work/in/a/x.jpg")" 8)" = ok ] || fail "good input: $(line_of "$work/in/a/x.jpg")"
[ "$(field "$(line_of "$work/in/broken.jpg")" 8)" = "decode failed" ] || fail "broken input: $(line_of "$work/in/broken.jpg")"
[ "$(field "$(line_of "$work/in/bomb.jpg")" 8)" = "decode failed" ] || fail "bomb: $(line_of "$work/in/bomb.jpg")"
printf '%s\n' "$err" | grep -q "picture too large: 40000 x 40000" || fail "bomb refusal not reported: $err"
[ "$(field "$(line_of "$work/in/missing.jpg")" 8)" = "not found" ] || fail "missing input: $out_csv"
[ "$(field "$(line_of "$work/in/notes.txt")" 8)" = "unsupported input" ] || fail "unsupported input: $out_csv"
[ ! -e "$work/out2/broken.jpg" ] && [ ! -e "$work/out2/bomb.jpg" ] || fail "output written for an input that failed"

# --- an --out folder that holds an input is refused and the input stays as it was
before=$(md5sum < "$work/in/a/x.jpg")
run_bench --format jpeg --out "$work/in/a" "$work/in/a/x.jpg"
[ "$status" -eq 2 ] || fail "--out holding an input exits $status"
printf '%s\n' "$err" | grep -q "holds the input" || fail "in-place refusal message: $err"
[ "$(md5sum < "$work/in/a/x.jpg")" = "$before" ] || fail "an input was replaced"
run_bench --format jpeg --out "$work/in" "$work/in/a/.."
[ "$status" -eq 2 ] || fail "--out equal to an input folder exits $status"

# --- an --out that is a file, or cannot be made, is a clear message
printf 'x' > "$work/plain-file"
run_bench --out "$work/plain-file" "$work/in/a/x.jpg"
[ "$status" -eq 2 ] && printf '%s\n' "$err" | grep -q "is not a folder" || fail "--out a file: $status $err"
run_bench --out "$work/plain-file/sub" "$work/in/a/x.jpg"
[ "$status" -eq 2 ] && printf '%s\n' "$err" | grep -q "cannot create the --out folder" || fail "--out below a file: $status $err"

# --- numbers: negative, signed, fractional or out-of-range values are refused
for args in "--quality -5" "--quality +5" "--quality 101" "--quality 5x" "--target-bytes -1" "--workers -2" "--workers 1.5"; do
  # shellcheck disable=SC2086
  run_bench $args --out "$work/out3" "$work/in/a/x.jpg"
  [ "$status" -eq 2 ] || fail "'$args' exits $status"
  [ -n "$err" ] || fail "'$args' gives no message"
done

# --- settings a PDF or a JPEG output cannot take are refused per input, with a message
qpdf --empty "$work/in/doc.pdf"
run_bench --lossless --format png --out "$work/out4" "$work/in/doc.pdf" "$work/in/a/x.jpg"
[ "$status" -eq 1 ] || fail "--lossless with a PDF exits $status"
[ "$(field "$(line_of "$work/in/doc.pdf")" 8)" = "lossless not for pdf" ] || fail "lossless PDF: $out_csv"
[ "$(field "$(line_of "$work/in/a/x.jpg")" 8)" = ok ] || fail "lossless PNG beside the PDF: $out_csv"
printf '%s\n' "$err" | grep -q -- "--lossless refused" || fail "lossless PDF message: $err"
run_bench --target-bytes 5000 --out "$work/out4" "$work/in/doc.pdf"
[ "$(field "$(line_of "$work/in/doc.pdf")" 8)" = "target size not for pdf" ] || fail "target size PDF: $out_csv"
run_bench --lossless --format jpeg --out "$work/out4" "$work/in/a/x.jpg"
[ "$status" -eq 1 ] && [ "$(field "$(line_of "$work/in/a/x.jpg")" 8)" = "lossless not for jpeg" ] || fail "lossless JPEG: $out_csv"

# --- an unreachable target that still wrote its file reports the file's size
make_jpeg "$work/in/noise.jpg" 256 256 noise
run_bench --target-bytes 1 --format jpeg --out "$work/out5" "$work/in/noise.jpg"
line=$(line_of "$work/in/noise.jpg")
[ "$(field "$line" 8)" = "Unreachable desired weight" ] || fail "unreachable target: $line"
[ "$status" -eq 1 ] || fail "unreachable target exits $status"
written=$(stat -c %s "$work/out5/noise.jpg" 2>/dev/null || echo missing)
[ "$(field "$line" 4)" = "$written" ] || fail "out_bytes $(field "$line" 4) for a written file of $written bytes"

# --- a file name with a comma stays one CSV field
make_jpeg "$work/in/d/one,two.jpg" 16 16
run_bench --out "$work/out6" "$work/in/d"
printf '%s\n' "$out_csv" | grep -qF "\"$work/in/d/one,two.jpg\",jpeg," || fail "comma in a name: $out_csv"

# --- hostile PDF files: a JPEG whose frame header asks for 4 GB of coefficients behind a declared
# 64 x 64 picture, and a 16 x 16 picture behind two FlateDecode filters that inflate to 16 GiB.
# Each ends "ok" (the first with its image kept, the second re-encoded) within 600 MB of resident
# memory and 10 s of CPU time; address space and CPU time are cut to bound a run that does not.
mkdir -p "$work/hostile"
printf 'P5\n8 8\n255\n' > "$work/hostile/grey.pgm"
head -c 64 /dev/urandom >> "$work/hostile/grey.pgm"
cjpeg -progressive -grayscale "$work/hostile/grey.pgm" > "$work/hostile/grey.jpg"
python3 "$(dirname "$0")/make_pdf_reproducers.py" "$work/hostile/grey.jpg" "$work/hostile" 16 ||
  fail "reproducers not made"
for name in frame bomb; do
  ( ulimit -v 3000000 -t 40
    exec python3 -c 'import resource, subprocess, sys
with open(sys.argv[1], "w") as report, open(sys.argv[2], "w") as out, open(sys.argv[3], "w") as err:
    status = subprocess.run(sys.argv[4:], stdout=out, stderr=err).returncode
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    report.write("%d %d %.1f\n" % (status, usage.ru_maxrss // 1024, usage.ru_utime + usage.ru_stime))' \
      "$work/usage" "$work/stdout" "$work/stderr" "$bench" --out "$work/out7" "$work/hostile/$name.pdf" )
  read -r status rss cpu < "$work/usage" || { fail "$name.pdf: the bench did not finish"; continue; }
  out_csv=$(grep -v -e '^summary,' -e '^batch,' -e '^file,' "$work/stdout")
  [ "$status" -eq 0 ] && [ "$(field "$(line_of "$work/hostile/$name.pdf")" 8)" = ok ] ||
    fail "$name.pdf: status $status, $out_csv $(cat "$work/stderr")"
  [ "$rss" -lt 600 ] || fail "$name.pdf: $rss MB resident"
  [ "${cpu%.*}" -lt 10 ] || fail "$name.pdf: $cpu s of CPU time"
done
# The kept image is not checked: qpdf --check decodes it.
qpdf --show-npages "$work/out7/frame.pdf" > /dev/null || fail "frame.pdf: the written PDF cannot be read"
qpdf --check "$work/out7/bomb.pdf" > /dev/null || fail "bomb.pdf: the written PDF fails qpdf --check"
image_data() {
  local object
  object=$(qpdf --show-pages --with-images "$1" | sed -n 's|^ *\/Im: \([0-9]*\) 0 R.*|\1|p')
  [ -n "$object" ] && qpdf --show-object="$object" --raw-stream-data "$1" | md5sum
}
[ "$(image_data "$work/out7/frame.pdf")" = "$(image_data "$work/hostile/frame.pdf")" ] ||
  fail "frame.pdf: the image was not kept"
grep -q "kept, 45000 x 45000 pixels of 1 component(s) in a progressive JPEG need 4050000000 bytes" "$work"/out7/*.log ||
  fail "frame.pdf: why the image was kept is not logged"

# --- JPEG files of thousands of scans: an unbounded decoder would go over the whole 8192 x 8192
# frame for each, minutes for every one of them. Two files of scans in plain sight (empty scans
# behind the last one, the last scan repeated) and two of scans hidden behind a marker in the data
# of an arithmetic-coded first scan, each a PDF and a JPEG file. The decoder bounds the work of the
# scans: the PDFs end "ok" with their images kept, the JPEG files with "decode failed"; an ordinary
# progressive JPEG is compressed. CPU time is cut to bound a run that does not.
{ printf 'P5\n8192 8192\n255\n'; head -c $((8192 * 8192)) /dev/zero | tr '\0' '\200'; } |
  cjpeg -progressive -grayscale > "$work/hostile/large.jpg"
{ printf 'P5\n64 64\n255\n'; head -c $((64 * 64)) /dev/urandom; } |
  cjpeg -arithmetic -progressive -grayscale -restart 1B > "$work/hostile/arithmetic.jpg"
python3 "$(dirname "$0")/make_pdf_reproducers.py" --scans "$work/hostile/large.jpg" "$work/hostile/arithmetic.jpg" \
  "$work/hostile" || fail "scan reproducers not made"
{ printf 'P6\n320 240\n255\n'; head -c $((320 * 240 * 3)) /dev/urandom; } | cjpeg -progressive > "$work/hostile/progressive.jpg"
( ulimit -t 30; exec "$bench" --out "$work/out8" "$work/hostile/scans.pdf" "$work/hostile/scans.jpg" \
    "$work/hostile/hidden.pdf" "$work/hostile/hidden.jpg" "$work/hostile/progressive.jpg" > "$work/stdout" 2> "$work/stderr" )
status=$?
out_csv=$(grep -v -e '^summary,' -e '^batch,' -e '^file,' "$work/stdout")
[ "$status" -eq 1 ] || fail "scan reproducers: status $status (1: the JPEG files fail), $(cat "$work/stderr")"
for name in scans hidden; do
  [ "$(field "$(line_of "$work/hostile/$name.pdf")" 8)" = ok ] || fail "$name.pdf: $out_csv"
  [ "$(field "$(line_of "$work/hostile/$name.jpg")" 8)" = "decode failed" ] || fail "$name.jpg: $out_csv"
  grep -q "$name.jpg: jpeg::Codec::decode: scans read more than 16 times the blocks of the frame" "$work/stderr" ||
    fail "$name.jpg: $(cat "$work/stderr")"
  [ "$(image_data "$work/out8/$name.pdf")" = "$(image_data "$work/hostile/$name.pdf")" ] ||
    fail "$name.pdf: the image was not kept"
done
[ "$(field "$(line_of "$work/hostile/progressive.jpg")" 8)" = ok ] || fail "progressive.jpg: $out_csv"
[ "$(cat "$work"/out8/*.log | grep -c "kept, the scans of its JPEG read more than 16 times the blocks of its frame")" -eq 2 ] ||
  fail "scans.pdf, hidden.pdf: why the images were kept is not logged"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all compress-bench checks passed"
