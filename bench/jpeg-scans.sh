#!/bin/bash
# What JPEGs whose scans read their frame many times over cost, on compress-bench and on the real
# application's paste: every layout of added scans (hidden behind a marker in entropy-coded data or
# in plain sight; Huffman and arithmetic; grey and colour; with and without a restart interval) over
# an 8192 x 8192 frame, made by bench/tests/make_pdf_reproducers.py --layouts, as a JPEG file and as
# the image of a PDF, each against the same frame with only its own scans. A file passes when its
# CPU time is at most 5 times its normal file's plus 3 s. One line per file: the layout, the form,
# the CPU seconds of the normal file and of the file with added scans, what it was allowed, and
# what came of it (compress-bench's code; in the application whether an output was written).
#
# Usage: jpeg-scans.sh <compress-bench> [<application binary>] [LAYOUT...]
# Without the application only compress-bench is measured. A run is cut at CAP seconds of CPU time
# (default 120): an unbounded decoder takes minutes to hours. Exits 1 when a file did not pass.
set -u
bench=$1
app=${2:-}
shift $(( $# > 1 ? 2 : 1 ))
cap=${CAP:-120}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in cjpeg python3; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done

if [ -n "$app" ]; then
    source "$here/../qml/tests/e2e/session.sh"
    session_require Xvfb xdotool xclip
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
layouts="$work/layouts"
mkdir -p "$layouts"
/usr/bin/python3 "$here/tests/make_pdf_reproducers.py" --layouts "$layouts" "$@" || fail "the layouts were not made"
names=$(cd "$layouts" && ls *-normal.jpg | sed 's/-normal\.jpg$//')

failures=0
# verdict NORMAL HOSTILE: sets `allowed` (5 x NORMAL + 3) and `result` ("ok" when HOSTILE is
# within it, else "OVER", counted).
verdict() {
    allowed=$(awk -v n="$1" 'BEGIN { printf "%.1f", 5 * n + 3 }')
    if awk -v h="$2" -v a="$allowed" 'BEGIN { exit !(h <= a) }'; then
        result=ok
    else
        failures=$((failures + 1))
        result=OVER
    fi
}

# The CPU seconds and the code of one compress-bench run, cut at $cap seconds.
bench_run() {
    rm -rf "$work/out"
    /usr/bin/python3 -c 'import resource, subprocess, sys
cap = int(sys.argv[1])
with open(sys.argv[2], "w") as out:
    subprocess.run(sys.argv[3:], stdout=out, stderr=subprocess.DEVNULL,
                   preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CPU, (cap, cap)))
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.2f" % (usage.ru_utime + usage.ru_stime))' "$cap" "$work/csv" "$bench" --out "$work/out" "$1"
    local code
    code=$(grep -v -e '^summary,' -e '^batch,' -e '^file,' "$work/csv" | awk -F, '{ print $NF }')
    echo "${code:-none (cut at $cap s)}" | tr ' ' '_'
}

echo "compress-bench: layout form normal_cpu_s cpu_s allowed_s verdict code"
for name in $names; do
    for form in jpg pdf; do
        read -r normal _ < <(bench_run "$layouts/$name-normal.$form" | paste -sd' ')
        read -r hostile code < <(bench_run "$layouts/$name.$form" | paste -sd' ')
        verdict "$normal" "$hostile"
        echo "$name $form $normal $hostile $allowed $result $code"
    done
done

if [ -n "$app" ]; then
    # The application's CPU seconds (user and system) so far.
    app_cpu() {
        awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / hz }' "/proc/$app_pid/stat"
    }
    # steady_or_cut FILE: the application's CPU time has grown by no more than its idle rate (and a
    # little) since `steady_since`, for three seconds now, or by more than $cap seconds since
    # `start`. paste_run's `last` and `last_at` keep the last look.
    steady_or_cut() {
        session_app_ended && fail "the application ended on $1"
        local at
        now=$(app_cpu)
        at=$(date +%s.%N)
        if awk -v a="$now" -v b="$last" -v idle="$idle_rate" -v t="$at" -v u="$last_at" \
            'BEGIN { exit !(a - b <= idle * (t - u) + 0.02) }'; then
            [ -n "$steady_since" ] || steady_since=$last_at
        else
            steady_since=""
        fi
        last=$now
        last_at=$at
        [ -n "$steady_since" ] && awk -v t="$at" -v s="$steady_since" 'BEGIN { exit !(t - s >= 3) }' && return 0
        awk -v a="$now" -v s="$start" -v c="$cap" 'BEGIN { exit !(a - s > c) }'
    }
    # Pastes one file into a newly started application and sets `spent` to the CPU seconds it
    # spent on it, above what it spends idle: until its CPU time has grown by no more than its idle
    # rate for three seconds, or $cap seconds of it. Each file has an application of its own, so
    # that nothing left of one file's work is counted for the next. (Not in a command
    # substitution: the clipboard's xclip stays and would hold its output open.)
    paste_run() {
        session_start_app 60
        local before start last last_at now steady_since="" idle_rate began
        before=$(app_cpu)
        sleep 3
        start=$(app_cpu)
        idle_rate=$(awk -v a="$start" -v b="$before" 'BEGIN { printf "%.3f", (a - b) / 3 }')
        session_clipboard_files "$1"
        began=$(date +%s.%N)
        xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+v
        last=$start
        last_at=$began
        session_wait --every 0.5 1800 steady_or_cut "$1" ||
            fail "the application did not come to rest within 30 minutes on $1"
        spent=$(awk -v a="$now" -v s="$start" -v idle="$idle_rate" -v t0="$began" -v t1="$(date +%s.%N)" \
            'BEGIN { d = a - s - idle * (t1 - t0); printf "%.2f", d < 0 ? 0 : d }')
        output_of=$([ -f "$output/$(basename "$1")" ] && echo written || echo none)
        # A run cut at $cap seconds may still be working: the application is ended rather than asked.
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=""
        rm -f "$output"/*
    }

    session_start
    echo "application: layout form normal_cpu_s cpu_s allowed_s verdict output"
    for name in $names; do
        for form in jpg pdf; do
            paste_run "$layouts/$name-normal.$form"
            normal=$spent
            paste_run "$layouts/$name.$form"
            hostile=$spent
            verdict "$normal" "$hostile"
            echo "$name $form $normal $hostile $allowed $result $output_of"
        done
    done
fi

[ "$failures" -eq 0 ] || fail "$failures file(s) cost more than 5 times their normal file plus 3 s"
echo "every file within 5 times its normal file plus 3 s"
