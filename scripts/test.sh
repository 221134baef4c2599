#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
# A fresh clone in another folder reuses the compiler cache of an earlier build on this machine.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build_dir=${BUILD_DIR:-build}
start=$(date +%s)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build "$build_dir"
built=$(date +%s)
# The shared corpus of real photos, when it lies beside the checkout, feeds the decoder tests.
if [ -z "${VELMORA_IMAGE_CORPUS:-}" ] && [ -d ../shared/corpus/jpeg ]; then
  export VELMORA_IMAGE_CORPUS="$(cd ../shared/corpus && pwd)"
fi
status=0
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)") || status=$?
done_at=$(date +%s)
echo "build: $((built - start)) s, tests: $((done_at - built)) s"
exit $status
