#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
start=$(date +%s)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$build_dir"
built=$(date +%s)
status=0
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)") || status=$?
done_at=$(date +%s)
echo "build: $((built - start)) s, tests: $((done_at - built)) s"
exit $status
